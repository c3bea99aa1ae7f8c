#pragma once

class QWidget;

// The sizes the program is used at: on a touch screen, with gloves, read
// from a few metres (the main window is designed to them).
constexpr int TouchTargetPx = 48;
constexpr int ReadingPointSize = 13;

// Gives AWidget and everything in it text of at least ReadingPointSize and
// controls (buttons, boxes, fields, tabs, menu items) at least TouchTargetPx
// each way. For windows and menus made in code, and for forms whose design
// predates these sizes.
void ApplyTouchStyle(QWidget *AWidget);
