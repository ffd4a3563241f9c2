#pragma once

#include <QDateTime>
#include <QImage>
#include <QSize>

// A picture of the demo PC's screen at a moment: a Windows-like desktop
// with a taskbar and the windows of the applications the child used at
// that hour (code editor, file explorer, word processor, browser with
// videos, music player, block game), drawn from shapes alone, since the
// stand-in has no fonts.
QImage paintDesktop(QSize size, const QDateTime &at);
