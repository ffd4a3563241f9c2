/*
 * Paints a pretend desktop for a given time: wallpaper, one or two app windows and a taskbar. The
 * local hour picks the apps, and the minute of the day seeds the random details, so the same size
 * and time of day give the same picture on any date. Each window draws its frame first and then
 * its content, with all measures taken from the sizes passed in, so the picture scales. One
 * painter is shared throughout and its pen and brush carry over from step to step, so shapes that
 * need them set their own.
 */
#include "tools/standin/desktop_picture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

namespace {

enum class App { editor, explorer, writer, browser, music, game };

// What is open at each hour, front window last, as the demo's usage report has it.
QList<App> appsAt(int hour)
{
    // The first bound above the hour wins, so the order of these checks matters: 9 gives the
    // editor in front of the explorer, 10 the explorer in front of the editor.
    if (hour < 9)
        return {App::explorer};
    if (hour < 10)
        return {App::explorer, App::editor};
    if (hour < 13)
        return {App::editor, App::explorer};
    if (hour < 15)
        return {App::browser, App::writer};
    if (hour < 16)
        return {App::writer, App::browser};
    if (hour < 17)
        return {App::browser, App::music};
    if (hour < 18)
        return {App::music, App::browser};
    if (hour < 20)
        return {App::browser, App::game};
    return {App::game, App::browser};
}

QColor accentOf(App app)
{
    // Used for both the window's round icon and its taskbar slot, which is how the two can be
    // matched in the picture. A new app needs a case here and one in paintContent.
    switch (app) {
    case App::editor: return QColor(0x00, 0x7A, 0xCC);
    case App::explorer: return QColor(0xF3, 0xC6, 0x3F);
    case App::writer: return QColor(0x2B, 0x57, 0x9A);
    case App::browser: return QColor(0xDB, 0x44, 0x37);
    case App::music: return QColor(0x1D, 0xB9, 0x54);
    case App::game: return QColor(0x5E, 0x9E, 0x3B);
    }
    return Qt::gray;
}

// Grey bars where a line of text would be.
void textLines(QPainter &p, QRectF area, int lines, qreal height, QColor colour, quint32 seed)
{
    QRandomGenerator random(seed);
    for (int i = 0; i < lines; ++i) {
        // Each bar is followed by a gap of 0.9 of its height, and the first bar that would cross
        // the area's lower edge ends the block.
        const qreal y = area.top() + i * height * 1.9;
        if (y + height > area.bottom())
            break;
        // Between 35 and 95 per cent of the width, so the right edge looks ragged like real text.
        const qreal w = area.width() * (0.35 + 0.6 * random.generateDouble());
        p.fillRect(QRectF(area.left(), y, w, height), colour);
    }
}

void paintContent(QPainter &p, App app, QRectF r, quint32 seed)
{
    // textLines gets the same seed but runs a generator of its own, so changing the number of its
    // lines does not shift the random values drawn here.
    QRandomGenerator random(seed);
    // The unit for most sizes below: the content is always 40 units high, whatever the picture's
    // size.
    const qreal u = r.height() / 40;
    switch (app) {
    case App::editor: {
        p.fillRect(r, QColor(0x1E, 0x1E, 0x1E));
        p.fillRect(QRectF(r.left(), r.top(), r.width() * 0.2, r.height()), QColor(0x25, 0x25, 0x26));
        // Ends at 18 per cent of the width, inside the side panel's 20.
        textLines(p, r.adjusted(u, u, -r.width() * 0.82, -u), 14, u * 0.7, QColor(0x70, 0x70, 0x70), seed);
        const QColor syntax[] = {QColor(0x56, 0x9C, 0xD6), QColor(0xCE, 0x91, 0x78), QColor(0x6A, 0x99, 0x55), QColor(0xDC, 0xDC, 0xAA)};
        for (int i = 0; i < 18; ++i) {
            const qreal y = r.top() + u + i * u * 1.6;
            if (y + u > r.bottom())
                break;
            // The indent steps through 0, 1.5, 3 and 4.5 units and starts again, like nested code.
            qreal x = r.left() + r.width() * 0.22 + (i % 4) * u * 1.5;
            // The limit is drawn anew before each piece: the first always passes and a fifth never
            // can, so a line has one to four pieces. Each check also uses up a random value, so a
            // change here alters everything drawn after it.
            for (int t = 0; t < 1 + int(random.bounded(4)); ++t) {
                const qreal w = u * (2 + random.bounded(7));
                p.fillRect(QRectF(x, y, w, u * 0.7), syntax[random.bounded(4)]);
                x += w + u * 0.6;
            }
        }
        break;
    }
    case App::explorer: {
        p.fillRect(r, Qt::white);
        p.fillRect(QRectF(r.left(), r.top(), r.width() * 0.22, r.height()), QColor(0xF3, 0xF3, 0xF3));
        textLines(p, r.adjusted(u, u * 1.5, -r.width() * 0.8, -u), 8, u * 0.7, QColor(0xA0, 0xA0, 0xA0), seed);
        for (int i = 0; i < 12; ++i) {
            // Four columns, with the row from whole-number division: icon 6 lands in column 2 of
            // row 1, counted from zero. Columns follow the width and rows the height.
            const QRectF icon(r.left() + r.width() * 0.26 + (i % 4) * r.width() * 0.18, r.top() + u * 2 + (i / 4) * u * 9,
                              u * 5, u * 4);
            if (icon.bottom() > r.bottom())
                break;
            p.fillRect(icon, i % 3 == 2 ? QColor(0x4A, 0x90, 0xD9) : QColor(0xF3, 0xC6, 0x3F));
            p.fillRect(QRectF(icon.left(), icon.bottom() + u, u * 6, u * 0.7), QColor(0x90, 0x90, 0x90));
        }
        break;
    }
    case App::writer: {
        p.fillRect(r, QColor(0xE6, 0xE6, 0xE6));
        p.fillRect(QRectF(r.left(), r.top(), r.width(), u * 4), QColor(0x2B, 0x57, 0x9A).lighter(170));
        const QRectF page(r.center().x() - r.width() * 0.3, r.top() + u * 6, r.width() * 0.6, r.height());
        p.fillRect(page, Qt::white);
        p.fillRect(QRectF(page.left() + u * 3, page.top() + u * 3, page.width() * 0.5, u * 1.4), QColor(0x2B, 0x57, 0x9A));
        textLines(p, page.adjusted(u * 3, u * 7, -u * 3, 0), 20, u * 0.6, QColor(0x9A, 0x9A, 0x9A), seed);
        break;
    }
    case App::browser: {
        p.fillRect(r, QColor(0xF9, 0xF9, 0xF9));
        p.fillRect(QRectF(r.left(), r.top(), r.width(), u * 3), QColor(0xDE, 0xE1, 0xE6));
        // drawRoundedRect uses the painter's brush and pen, unlike fillRect, so both are set
        // first; without NoPen the shape would get an outline.
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(r.left() + u * 4, r.top() + u * 0.5, r.width() * 0.6, u * 2), u, u);
        // A page of videos: thumbnails in a grid, each with its red play mark.
        for (int i = 0; i < 9; ++i) {
            // A column is a third of the width inside the margins and a thumbnail is two units
            // narrower, which leaves the gap. The third row ends 37 units down, so all nine fit in
            // the 40.
            const QRectF thumb(r.left() + u * 2 + (i % 3) * (r.width() - u * 4) / 3, r.top() + u * 5 + (i / 3) * u * 12,
                               (r.width() - u * 4) / 3 - u * 2, u * 8);
            if (thumb.bottom() > r.bottom())
                break;
            p.fillRect(thumb, QColor::fromHsv(int(random.bounded(360)), 80, 170));
            p.setBrush(QColor(0xFF, 0x00, 0x00));
            p.drawRoundedRect(QRectF(thumb.center().x() - u * 1.6, thumb.center().y() - u * 1.1, u * 3.2, u * 2.2), u / 2, u / 2);
            p.fillRect(QRectF(thumb.left(), thumb.bottom() + u * 0.8, thumb.width() * 0.8, u * 0.7), QColor(0x60, 0x60, 0x60));
        }
        break;
    }
    case App::music: {
        p.fillRect(r, QColor(0x12, 0x12, 0x12));
        for (int i = 0; i < 6; ++i) {
            const QRectF cover(r.left() + u * 2 + (i % 3) * r.width() / 3.2, r.top() + u * 2 + (i / 3) * u * 14, u * 10, u * 10);
            // Five units are kept free at the bottom, so that no cover reaches the four-unit
            // player strip.
            if (cover.bottom() > r.bottom() - u * 5)
                break;
            p.fillRect(cover, QColor::fromHsv(int(random.bounded(360)), 150, 200));
        }
        p.fillRect(QRectF(r.left(), r.bottom() - u * 4, r.width(), u * 4), QColor(0x18, 0x18, 0x18));
        p.fillRect(QRectF(r.left() + r.width() * 0.3, r.bottom() - u * 1.5, r.width() * 0.4, u * 0.4), QColor(0x50, 0x50, 0x50));
        // Drawn over the grey track from the same left edge: 0.15 of 0.4 shows the song a little
        // over a third played.
        p.fillRect(QRectF(r.left() + r.width() * 0.3, r.bottom() - u * 1.5, r.width() * 0.15, u * 0.4), QColor(0x1D, 0xB9, 0x54));
        break;
    }
    case App::game: {
        // Blocky hills under a sky.
        p.fillRect(r, QColor(0x87, 0xBE, 0xF0));
        const qreal block = u * 2;
        for (qreal x = r.left(); x < r.right(); x += block) {
            const int column = int((x - r.left()) / block);
            // Larger values lie lower, as y grows downwards. The wave and the small step per
            // column are cut to whole blocks, from 2 above to 4 below the 55 per cent line; column
            // 4 gives 2.9 + 1, so 3 below. No random value is used, so the hills are the same in
            // every picture.
            const qreal ground = r.top() + r.height() * 0.55 + block * int(3 * std::sin(column / 3.0) + (column * 7 % 3));
            p.fillRect(QRectF(x, ground, block, block), QColor(0x5E, 0x9E, 0x3B));
            p.fillRect(QRectF(x, ground + block, block, r.bottom() - ground - block), QColor(0x86, 0x60, 0x43));
            // A tree on columns 4, 13, 22 and so on: a trunk three blocks high, with a crown three
            // wide and two high resting on it.
            if (column % 9 == 4) {
                p.fillRect(QRectF(x, ground - block * 3, block, block * 3), QColor(0x6B, 0x4A, 0x2E));
                p.fillRect(QRectF(x - block, ground - block * 5, block * 3, block * 2), QColor(0x3C, 0x7A, 0x2A));
            }
        }
        p.fillRect(QRectF(r.center().x() - u * 6, r.bottom() - u * 2.5, u * 12, u * 1.6), QColor(0x30, 0x30, 0x30, 180));
        break;
    }
    }
}

void paintWindow(QPainter &p, App app, QRectF frame, quint32 seed)
{
    const qreal title = frame.height() / 18;
    // The shadow goes first, so the frame covers all but its right and lower edges.
    p.fillRect(frame.translated(3, 4), QColor(0, 0, 0, 50));
    p.fillRect(QRectF(frame.left(), frame.top(), frame.width(), title), QColor(0xF0, 0xF0, 0xF0));
    p.setPen(Qt::NoPen);
    p.setBrush(accentOf(app));
    p.drawEllipse(QRectF(frame.left() + title * 0.25, frame.top() + title * 0.2, title * 0.6, title * 0.6));
    p.fillRect(QRectF(frame.left() + title * 1.1, frame.top() + title * 0.4, frame.width() * 0.25, title * 0.25), QColor(0x60, 0x60, 0x60));
    // Minimise, maximise, close.
    for (int i = 0; i < 3; ++i)
        p.fillRect(QRectF(frame.right() - title * (1.2 + i * 1.3), frame.top() + title * 0.45, title * 0.5, title * 0.1),
                   QColor(0x50, 0x50, 0x50));
    // The content gets the 17/18 of the height left under the title bar.
    paintContent(p, app, QRectF(frame.left(), frame.top() + title, frame.width(), frame.height() - title), seed);
}

} // namespace

QImage paintDesktop(QSize size, const QDateTime &at)
{
    // Hours and minutes are read in local time, so a time given in UTC still shows the apps of the
    // local hour.
    const QDateTime local = at.toLocalTime();
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF screen(QPointF(0, 0), QSizeF(size));
    QLinearGradient wallpaper(screen.topLeft(), screen.bottomRight());
    wallpaper.setColorAt(0, QColor(0x0B, 0x3D, 0x91));
    wallpaper.setColorAt(1, QColor(0x4C, 0xA3, 0xDD));
    // A new QImage has undefined pixels, so this fill has to cover all of it before anything else
    // is drawn.
    p.fillRect(screen, wallpaper);
    const qreal bar = size.height() / 18.0;
    const QList<App> apps = appsAt(local.time().hour());
    // 15:20 gives 920. Each window adds its index, so the back one uses 920 and the front one 921.
    const quint32 seed = quint32(local.time().hour() * 60 + local.time().minute());
    // The back window a little up and left, the front one over it.
    for (int i = 0; i < apps.size(); ++i) {
        // The last app is the front one; before nine the only window takes the front place.
        const bool front = i == apps.size() - 1;
        // Heights are shares of the space above the taskbar: at 960 by 540 the bar takes 30, and
        // the front window runs from 64.8 to 483, clear of the bar at 510.
        const QRectF frame = front ? QRectF(size.width() * 0.16, size.height() * 0.12, size.width() * 0.74, (size.height() - bar) * 0.82)
                                   : QRectF(size.width() * 0.04, size.height() * 0.04, size.width() * 0.6, (size.height() - bar) * 0.7);
        paintWindow(p, apps.at(i), frame, seed + quint32(i));
    }
    // The taskbar: start button, the open apps, the tray.
    p.fillRect(QRectF(0, size.height() - bar, size.width(), bar), QColor(0x20, 0x20, 0x24, 235));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3A, 0x9B, 0xF0));
    const qreal icon = bar * 0.6;
    // Four squares in two rows of two, each a pixel short of its half to leave a gap between them.
    for (int q = 0; q < 4; ++q)
        p.drawRect(QRectF(bar * 0.3 + (q % 2) * icon / 2, size.height() - bar + bar * 0.2 + (q / 2) * icon / 2, icon / 2 - 1, icon / 2 - 1));
    for (int i = 0; i < apps.size(); ++i) {
        p.setBrush(accentOf(apps.at(i)));
        // Slots follow the order of the list, so the front window's app comes last.
        const QRectF slot(bar * 1.6 + i * bar * 1.1, size.height() - bar + bar * 0.2, icon, icon);
        p.drawRoundedRect(slot, 2, 2);
        p.fillRect(QRectF(slot.left(), size.height() - 2, slot.width(), 2), QColor(0x9A, 0xCF, 0xFF));
    }
    p.fillRect(QRectF(size.width() - bar * 2.6, size.height() - bar * 0.65, bar * 2, bar * 0.3), QColor(0xDD, 0xDD, 0xDD));
    // Painting ends before the image is handed back, not only when the painter goes out of scope.
    p.end();
    return image;
}
