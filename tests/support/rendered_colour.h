#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

#include <cstdlib>

namespace tlmtest {

inline int colourDistance(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// The colour a widget's text is drawn in, as rendered with the app's style
// sheet: its pixel farthest from the background (the top-left pixel).
inline QColor inkOf(QWidget *widget)
{
    const QImage image = widget->grab().toImage();
    const QColor background = image.pixelColor(0, 0);
    QColor ink = background;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (colourDistance(image.pixelColor(x, y), background) > colourDistance(ink, background))
                ink = image.pixelColor(x, y);
    return ink;
}

// Whether the widget's text is drawn nearer `expected` than `other`, and
// drawn at all.
inline bool drawnNearer(QWidget *widget, QColor expected, QColor other)
{
    if (!widget)
        return false;
    const QColor ink = inkOf(widget);
    const QColor background = widget->grab().toImage().pixelColor(0, 0);
    return colourDistance(ink, background) > 60 && colourDistance(ink, expected) < colourDistance(ink, other);
}

} // namespace tlmtest
