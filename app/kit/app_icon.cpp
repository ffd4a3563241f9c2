/*
 * Draws the shell's icons from small SVG outlines that are coloured when the icon is made. appIcon
 * takes an outline from pathOf, puts real colours in place of its two one-letter markers, wraps it
 * in an svg element and gives the text to an icon engine. The engine renders that text anew for
 * each paint or pixmap request, at the size asked for. The colours are fixed inside the text, so
 * after a theme change an icon has to be made again to take the new ones.
 */
#include "app/kit/app_icon.h"

#include "app/kit/app_theme.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace {

// 24x24 outlines in the style of the toolkit's standard icon set.
QByteArray pathOf(AppIconName name)
{
    // Coordinates have to fit the 24 by 24 view box that appIcon puts round the outline. The
    // switch has no default, which lets a compiler point out an enumerator without a case.
    switch (name) {
    case AppIconName::language:
        return "<circle cx='12' cy='12' r='9' fill='none' stroke='C' stroke-width='1.8'/>"
               "<path d='M3 12h18M12 3c2.6 2.7 3.9 5.7 3.9 9s-1.3 6.3-3.9 9c-2.6-2.7-3.9-5.7-3.9-9S9.4 5.7 12 3z'"
               " fill='none' stroke='C' stroke-width='1.8'/>";
    case AppIconName::back:
        return "<path d='M20 12H5M11 5l-7 7 7 7' fill='none' stroke='C' stroke-width='2' stroke-linecap='round'"
               " stroke-linejoin='round'/>";
    case AppIconName::close:
        return "<path d='M6 6l12 12M18 6L6 18' fill='none' stroke='C' stroke-width='2' stroke-linecap='round'/>";
    case AppIconName::check:
        // The disc takes the icon colour and the tick the second marker, because a tick in the
        // icon colour would vanish on the disc.
        return "<circle cx='12' cy='12' r='10' fill='C'/>"
               "<path d='M7.5 12.5l3 3 6-6.5' fill='none' stroke='M' stroke-width='2.2'"
               " stroke-linecap='round' stroke-linejoin='round'/>";
    case AppIconName::circle:
        return "<circle cx='12' cy='12' r='9.2' fill='none' stroke='C' stroke-width='1.8'/>";
    case AppIconName::copy:
        return "<rect x='8' y='8' width='12' height='12' rx='2' fill='none' stroke='C' stroke-width='1.8'/>"
               "<path d='M16 8V6a2 2 0 0 0-2-2H6a2 2 0 0 0-2 2v8a2 2 0 0 0 2 2h2' fill='none' stroke='C'"
               " stroke-width='1.8'/>";
    case AppIconName::download:
        return "<path d='M12 4v11M7 10l5 5 5-5M5 20h14' fill='none' stroke='C' stroke-width='2'"
               " stroke-linecap='round' stroke-linejoin='round'/>";
    case AppIconName::cloudOff:
        return "<path d='M7 18h10.5a3.5 3.5 0 0 0 .6-6.95A6 6 0 0 0 7.3 9.1 4.5 4.5 0 0 0 7 18z' fill='none'"
               " stroke='C' stroke-width='1.8' stroke-linejoin='round'/>"
               "<path d='M4 4l16 16' fill='none' stroke='C' stroke-width='1.8' stroke-linecap='round'/>";
    case AppIconName::followSystem:
        return "<rect x='3' y='4' width='18' height='12' rx='2' fill='none' stroke='C' stroke-width='1.8'/>"
               "<path d='M8 20h8M12 16v4' fill='none' stroke='C' stroke-width='1.8' stroke-linecap='round'/>";
    case AppIconName::deleteBin:
        return "<path d='M4 7h16M9 7V4.5h6V7M6.5 7l1 13h9l1-13M10 11v5.5M14 11v5.5' fill='none' stroke='C'"
               " stroke-width='1.8' stroke-linecap='round' stroke-linejoin='round'/>";
    case AppIconName::devices:
        return "<rect x='2' y='5' width='14' height='10' rx='1.5' fill='none' stroke='C' stroke-width='1.8'/>"
               "<path d='M5 19h8' fill='none' stroke='C' stroke-width='1.8' stroke-linecap='round'/>"
               "<rect x='17' y='8' width='5' height='11' rx='1.2' fill='none' stroke='C' stroke-width='1.8'/>";
    case AppIconName::phone:
        return "<path d='M6.6 10.8a15.1 15.1 0 0 0 6.6 6.6l2.2-2.2a1 1 0 0 1 1-.25 11.4 11.4 0 0 0 3.6.57 1 1 0 0 1 1 1V20"
               "a1 1 0 0 1-1 1A17 17 0 0 1 3 4a1 1 0 0 1 1-1h3.5a1 1 0 0 1 1 1c0 1.25.2 2.45.57 3.57a1 1 0 0 1-.25 1z'"
               " fill='C'/>";
    case AppIconName::videocam:
        return "<rect x='2' y='6' width='14' height='12' rx='2' fill='C'/><path d='M17 10.5l5-3.5v10l-5-3.5z' fill='C'/>";
    case AppIconName::remoteControl:
        return "<rect x='2' y='4' width='16' height='11' rx='1.5' fill='none' stroke='C' stroke-width='1.8'/>"
               "<path d='M6 19h8' fill='none' stroke='C' stroke-width='1.8' stroke-linecap='round'/>"
               "<path d='M14 9l8 3-3.4 1.2L17.5 17l-1.5.5-1.2-3.7L14 9z' fill='C'/>";
    case AppIconName::lock:
        return "<path d='M7.5 10.5V8a4.5 4.5 0 0 1 9 0v2.5' fill='none' stroke='C' stroke-width='2'/>"
               "<rect x='4.5' y='10.5' width='15' height='10' rx='2.2' fill='C'/>";
    }
    // A value outside the enumerators gets an empty outline, and so an icon that draws nothing.
    return {};
}

class VectorIconEngine : public QIconEngine
{
public:
    explicit VectorIconEngine(QByteArray svg)
        : m_svg(std::move(svg))
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        QSvgRenderer renderer(m_svg);
        // Opacity is painter state, hence the save here and the restore below: the caller's
        // painter comes back as it was. Modes other than Disabled look alike.
        painter->save();
        if (mode == QIcon::Disabled)
            painter->setOpacity(0.4);
        renderer.render(painter, rect);
        painter->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        // A new pixmap starts with undefined pixels; without this fill, noise could show round the
        // outline.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // The size is in logical pixels: 24 by 24 at scale 2 gives a pixmap of 48 by 48, and the
        // ratio of 2 makes it take up 24 by 24 again.
        QPixmap result = pixmap(size * scale, mode, state);
        result.setDevicePixelRatio(scale);
        return result;
    }

    // QIcon asks for a clone when a shared icon is about to change; the SVG text is the engine's
    // whole state, so copying it is enough.
    QIconEngine *clone() const override { return new VectorIconEngine(m_svg); }

private:
    QByteArray m_svg;
};

} // namespace

QIcon appIcon(AppIconName name, const QColor &color)
{
    QByteArray body = pathOf(name);
    // The quotes are part of the search text: path data uses a bare M as its move command, and
    // replacing that would break the outline. With #0e6b5c, stroke='C' becomes stroke='#0e6b5c'.
    // HexRgb drops the alpha, so a translucent colour is drawn opaque.
    body.replace("'C'", "'" + color.name(QColor::HexRgb).toLatin1() + "'");
    // The mark drawn on a filled shape takes the colour for text on fills.
    body.replace("'M'", "'" + currentTheme().onTint.name(QColor::HexRgb).toLatin1() + "'");
    const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24'>" + body + "</svg>";
    // The icon takes ownership of the engine.
    return QIcon(new VectorIconEngine(svg));
}
