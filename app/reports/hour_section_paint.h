#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QSize>
#include <QString>

class QPainter;
class QStyleOptionViewItem;

// Painting shared by the report lists drawn by delegates (apps by hour,
// sites by hour).

// A glyph drawn once into a pixmap: a colour glyph costs much more to draw
// row after row. Kept for the program's run (a handful: glyph, font,
// colour, pixel ratio); touched on the UI thread only.
const QPixmap &glyphPixmap(const QString &glyph, const QFont &font, const QColor &colour, qreal ratio);

// An hour's section header: a clock and the hour label in the accent
// colour, the summary on the right, over a line in the brand colour.
QSize hourHeaderSizeHint(const QStyleOptionViewItem &option);
void paintHourHeader(QPainter *painter, const QStyleOptionViewItem &option, const QString &label, const QString &title);
