#pragma once

#include <QIcon>
#include <QString>

// The program's own icons: SVG files drawn in one line style (24 × 24,
// 2 px round strokes, one dark colour), kept in the program's resources
// and drawn by Qt's SVG icon engine, so they stay sharp at any size and
// scale factor. AName is the file's base name ("gear", "start", …);
// "quorvel02" is the application icon.
QIcon AppIcon(const QString &AName);

// The resource path of an icon (":/icons/<AName>.svg").
QString AppIconPath(const QString &AName);

// Registers the icon resources, which sit in a static library; a form that
// names them must be built after this. Safe to call more than once.
void RegisterAppIcons();
