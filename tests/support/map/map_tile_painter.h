#pragma once

#include <QColor>
#include <QImage>

// Paints a 256-pixel map-like tile for tile z/x/y: blocks of houses between
// streets, wider main roads, parks and a river, on `land`. Everything is
// laid out in the zoom level's world pixels from the coordinates alone, so
// neighbouring tiles join; no font or display is needed.
QImage paintMapTile(const QColor &land, int z, int x, int y);
// Any width x height window of the same drawing, from world pixel (left, top).
QImage paintMapArea(const QColor &land, int z, qint64 left, qint64 top, int width, int height);
