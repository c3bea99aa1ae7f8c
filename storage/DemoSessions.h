#pragma once

#include <QString>
#include <QStringList>

// The demo sessions installed with the program (three skis with their
// conditions), which a first start offers to copy into the data folder.
namespace DemoSessions {

// Their folder, from the program's folder: "demo-sessions" beside the
// program in the build tree, else the installed one in the program's data
// folder. Empty when neither is there.
QString InstalledPath(const QString &AProgramDir);
QString InstalledPath();

// Copies every session folder of ASource into ADataPath whose name is not
// taken there yet, each first into a hidden folder and then renamed, so a
// session appears whole or not at all. Returns the names copied, sorted.
// Raises EFileError when a copy fails (what was copied stays).
QStringList CopyInto(const QString &ASource, const QString &ADataPath);

} // namespace DemoSessions
