#pragma once

#include <QColor>
#include <QImage>
#include <QString>

// Paints a 256-pixel test tile: a background colour, a darker frame and up
// to a few lines of text in a small block font of its own (digits, "/",
// "-", blanks and the letters A-Z), so no font or display is needed.
QImage paintTestTile(const QColor &background, const QStringList &lines);
