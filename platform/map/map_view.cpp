/*
 * Paints a tiled map in a widget, with lines, circles and markers above the tiles. Changes of
 * camera, layer or size lead to updateTiles(), which cancels downloads that left the view and
 * starts the missing ones; a loaded tile enters a cache and triggers a repaint. paintEvent() draws
 * cached tiles, or coarser ones in their place, then copies the overlays from a layer larger than
 * the view. That layer is redrawn only when its content, the zoom or the pixel ratio changes, or
 * when the view leaves it. No download starts before the widget is first shown.
 */
#include "platform/map/map_view.h"

#include "platform/map/tile_fetch.h"
#include "platform/map/tile_network.h"

#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QUrl>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <functional>

namespace {

// Decoded tiles kept per map: enough for a large window and some panning.
constexpr int kTileCacheCount = 128;
// How many coarser levels may stand in for a tile still loading.
constexpr int kStandInLevels = 4;
// In zoom levels: two notches make one level, which doubles the scale.
constexpr double kWheelZoomPerNotch = 0.5;
// The overlay layer reaches this far beyond each side of the view.
constexpr int kOverlayMargin = 384;
// The side of a part of the overlay layer, in logical pixels.
constexpr int kOverlayPart = 128;
// How far antialiasing may reach beyond a shape's own bounds.
constexpr double kSoftEdge = 2;
const QColor kBackground(0xE4, 0xE4, 0xE4);

// A filled disc `width` across, with a pixel of room for its soft edge.
QImage roundStamp(const QColor &color, double width, qreal ratio)
{
    // A width of 4 gives a side of 6 and a disc of radius 2 around (3, 3); rounding up keeps
    // fractional widths from being cut.
    const int side = int(std::ceil(width)) + 2;
    QImage disc(QSize(side, side) * ratio, QImage::Format_ARGB32_Premultiplied);
    disc.setDevicePixelRatio(ratio);
    disc.fill(Qt::transparent);
    QPainter painter(&disc);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QPointF(side / 2.0, side / 2.0), width / 2, width / 2);
    return disc;
}

// Makes the pixels of `area` (device pixels) transparent again: a layer
// redrawn clears only what it drew before, not all of its pixels.
void clearArea(QImage &image, const QRect &area)
{
    // The raw writes below have no bounds check of their own, so the area is clipped first; an
    // empty one ends here.
    const QRect r = area & image.rect();
    if (r.isEmpty())
        return;
    // Zero bytes mean fully transparent in the premultiplied format of these images, so each row
    // can be cleared as plain memory.
    const int depth = image.depth() / 8;
    for (int y = r.top(); y <= r.bottom(); ++y)
        std::memset(image.scanLine(y) + qsizetype(r.left()) * depth, 0, size_t(r.width()) * size_t(depth));
}

// Opaque segments, each stroked on its own (far cheaper than one long
// self-crossing path), with a disc stamped on every point for round joins
// and ends (round pen caps cost many times more); the whole is then laid
// on with the line's transparency, so crossings do not darken.
// `dirty` holds where the scratch image was drawn on last (device pixels).
void drawLine(QPainter &target, QImage &scratch, QRect &dirty, const QList<QPointF> &points, const QColor &color,
              double width, const std::function<void(const QRectF &)> &drawnOn)
{
    const qreal ratio = scratch.devicePixelRatio();
    // One scratch image serves the lines in turn, so the previous line has to go before this one
    // is drawn.
    clearArea(scratch, dirty);
    QColor opaque = color;
    opaque.setAlpha(255);
    const QImage disc = roundStamp(opaque, width, ratio);
    const QPointF discMiddle = QRectF(QPointF(0, 0), disc.deviceIndependentSize()).center();
    QList<QLineF> segments;
    segments.reserve(points.size());
    // The list must not be empty here; drawOverlayLayer() passes on only lines of two points or
    // more.
    QPointF low = points.first();
    QPointF high = low;
    const double reach = width / 2 + kSoftEdge;
    for (qsizetype i = 1; i < points.size(); ++i) {
        segments.append({points[i - 1], points[i]});
        // Reported per segment, so a long diagonal marks only the parts near it and not its whole
        // bounding box. A segment running left or up has a negative size until normalized() turns
        // it round.
        drawnOn(QRectF(points[i - 1], points[i]).normalized().adjusted(-reach, -reach, reach, reach));
        low = {std::min(low.x(), points[i].x()), std::min(low.y(), points[i].y())};
        high = {std::max(high.x(), points[i].x()), std::max(high.y(), points[i].y())};
    }
    // A straight horizontal or vertical line has no height or width here; the adjustments below
    // give it an area.
    const QRectF bounds(low, high);
    QPainter painter(&scratch);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(opaque, width, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
    painter.drawLines(segments);
    for (const QPointF &point : points)
        painter.drawImage(point - discMiddle, disc);
    // Finishes drawing on scratch before it serves as a source image.
    painter.end();
    // A pixel wider than the area copied below, and rounded outward to device pixels, so the next
    // clearing reaches every pixel this line drew.
    const QRectF painted = bounds.adjusted(-width - 2, -width - 2, width + 2, width + 2);
    dirty = QRectF(painted.topLeft() * ratio, painted.size() * ratio).toAlignedRect() & scratch.rect();
    // Only where the line is: laying on transparent pixels costs too.
    const QRectF touched = bounds.adjusted(-width - 1, -width - 1, width + 1, width + 1)
                           & QRectF(QPointF(0, 0), scratch.deviceIndependentSize());
    target.setOpacity(color.alphaF());
    // The target rectangle is in logical pixels but the source rectangle in the image's own, hence
    // the factor ratio.
    target.drawImage(touched, scratch, QRectF(touched.topLeft() * ratio, touched.size() * ratio));
    target.setOpacity(1);
}

} // namespace

MapView::MapView(QWidget *parent)
    : QWidget(parent)
    , m_tiles(kTileCacheCount)
{
    setObjectName(QStringLiteral("mapView"));
    // paintTiles() fills whatever no opaque tile covers, so Qt need not erase the widget before
    // painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_attribution = new QLabel(this);
    m_attribution->setObjectName(QStringLiteral("mapAttribution"));
    m_attribution->setTextFormat(Qt::RichText);
    m_attribution->setAutoFillBackground(true);
    m_attribution->setContentsMargins(6, 2, 6, 2);
    QPalette palette = m_attribution->palette();
    palette.setColor(QPalette::Window, QColor(255, 255, 255, 210));
    m_attribution->setPalette(palette);
    connect(m_attribution, &QLabel::linkActivated, this, [](const QString &link) { QDesktopServices::openUrl(QUrl(link)); });
    m_attribution->hide();
}

MapView::~MapView()
{
    // Stops the downloads while the containers their handlers write to still exist.
    cancelAll();
}

void MapView::setTileLayer(const QString &tileTemplate, const QString &identity)
{
    // Setting the same layer again keeps its downloads running. A new identity alone restarts them
    // and forgets failures but keeps the decoded tiles; a new template empties the cache too,
    // because keyOf() does not include the template.
    if (identity == m_layerIdentity && tileTemplate == m_template)
        return;
    cancelAll();
    m_failed.clear();
    if (tileTemplate != m_template)
        m_tiles.clear();
    m_template = tileTemplate;
    m_layerIdentity = identity;
    updateTiles();
    update();
}

void MapView::setLines(const QList<MapLine> &lines)
{
    m_lines = lines;
    // The layer is only marked stale here and redrawn at the next paint, so several setters in a
    // row cost one redraw.
    m_overlay.valid = false;
    update();
}

void MapView::setCircles(const QList<MapCircle> &circles)
{
    m_circles = circles;
    m_overlay.valid = false;
    update();
}

void MapView::setMarkers(const QList<MapMarker> &markers)
{
    m_markers = markers;
    // The scaled copies are keyed by image, so those of replaced markers would otherwise pile up.
    m_matchedImages.clear();
    m_overlay.valid = false;
    update();
}

void MapView::setAttribution(const QList<TileAttribution> &entries)
{
    QStringList links;
    for (const TileAttribution &entry : entries) {
        // The label shows rich text, so markup characters in link and name are escaped. Passing
        // both to one arg() call fills them in a single pass, and a %2 inside a link stays as it
        // is.
        links << QStringLiteral("<a href=\"%1\">%2</a>").arg(entry.link.toHtmlEscaped(), entry.name.toHtmlEscaped());
    }
    m_attribution->setText(links.isEmpty() ? QString() : QStringLiteral("© ") + links.join(QStringLiteral(" · ")));
    m_attribution->setVisible(!links.isEmpty());
    // The label's size follows its text, so it has to be placed again.
    placeAttribution();
}

void MapView::setInitialView(const QList<GeoPoint> &points, double margin, double maxZoom, const mercator::Camera &fallback)
{
    // One point becomes the centre at the fallback's zoom. With none the fallback itself is used,
    // and with two or more it holds until a fit is possible.
    m_camera = points.size() == 1 ? mercator::Camera{points.first(), fallback.zoom} : fallback;
    m_initial.reset();
    if (points.size() >= 2) {
        // The points are kept so that resizeEvent() can fit them again, until the first show or
        // setCamera() drops them.
        m_initial = InitialView{points, margin, maxZoom};
        applyInitialView();
    }
    updateTiles();
    update();
    Q_EMIT cameraChanged();
}

void MapView::applyInitialView()
{
    // An empty widget has no area to fit into, so the camera stays and the points remain for a
    // later call.
    if (!m_initial || size().isEmpty())
        return;
    // Assigned directly, because setCamera() would drop m_initial.
    m_camera = mercator::fitPoints(m_initial->points, size(), m_initial->margin, 0, m_initial->maxZoom, m_camera);
}

void MapView::setCamera(const mercator::Camera &camera)
{
    // A camera set explicitly, by a drag or the wheel too, ends the automatic fit; otherwise the
    // next resize would undo it.
    m_initial.reset();
    m_camera = {camera.center, std::clamp(camera.zoom, 0.0, kMaxZoom)};
    updateTiles();
    update();
    Q_EMIT cameraChanged();
}

QPointF MapView::topLeftWorld() const
{
    // World positions are pixels of the whole map at the camera's zoom. The view's corner lies
    // half a view left of and above the projected centre.
    return mercator::project(m_camera.center, m_camera.zoom) - QPointF(width() / 2.0, height() / 2.0);
}

QPointF MapView::screenPosition(const GeoPoint &point) const
{
    return mercator::project(point, m_camera.zoom) - topLeftWorld();
}

GeoPoint MapView::geoPosition(const QPointF &screen) const
{
    // Reverses screenPosition(), and like it depends on the current camera and widget size.
    return mercator::unproject(screen + topLeftWorld(), m_camera.zoom);
}

int MapView::tileZoom() const
{
    // The nearest whole level: within the limits, zoom 3.4 uses level 3 enlarged by about 1.32,
    // and zoom 3.6 uses level 4 shrunk to about 0.76.
    return std::clamp(int(std::lround(m_camera.zoom)), 0, int(kMaxZoom));
}

MapView::TileKey MapView::keyOf(const mercator::TileAddress &tile)
{
    const int count = 1 << tile.z;
    // Columns wrap around the world, so its repeated copies share one tile: at z = 2 column -1
    // becomes (-1 + 4) % 4 = 3. The added count is needed because % keeps the sign.
    const quint64 x = quint64(((tile.x % count) + count) % count);
    // Level, column and row take separate bit ranges, so keys are unique while column and row stay
    // below 2^24. The row is not wrapped and must already lie on the map, as visibleTiles()
    // ensures.
    return (quint64(tile.z) << 48) | (x << 24) | quint64(tile.y);
}

QList<mercator::TileAddress> MapView::visibleTiles() const
{
    QList<mercator::TileAddress> tiles;
    if (size().isEmpty())
        return tiles;
    const int z = tileZoom();
    // The side of a tile as shown: zoom 3.5 rounds to level 4, whose tiles shrink by 2^-0.5, about
    // 0.71.
    const double tileSize = mercator::kTileSize * std::exp2(m_camera.zoom - z);
    const QPointF topLeft = topLeftWorld();
    const int count = 1 << z;
    // Floor and not a plain cast, which would turn -0.3 into 0 and lose column -1. Columns may run
    // past the map's edge, since keyOf() wraps them.
    const int x0 = int(std::floor(topLeft.x() / tileSize));
    const int x1 = int(std::floor((topLeft.x() + width() - 1) / tileSize));
    // Rows do not wrap, so they are cut at the map's top and bottom edges.
    const int y0 = std::max(0, int(std::floor(topLeft.y() / tileSize)));
    const int y1 = std::min(count - 1, int(std::floor((topLeft.y() + height() - 1) / tileSize)));
    // The middle first, so the centre of the view fills in first.
    for (int y = y0; y <= y1; ++y) {
        // At most one turn of the world, so no two tiles in the list share a key even when the
        // view is wider than the map.
        for (int x = x0; x <= x1 && x - x0 < count; ++x)
            tiles.append({z, x, y});
    }
    const QPointF middle = topLeft + QPointF(width() / 2.0, height() / 2.0);
    // Compares tile centres with the view's middle in the same world pixels; tiles equally far
    // away keep their row order.
    std::stable_sort(tiles.begin(), tiles.end(), [&](const mercator::TileAddress &a, const mercator::TileAddress &b) {
        const auto distance = [&](const mercator::TileAddress &t) {
            return std::hypot((t.x + 0.5) * tileSize - middle.x(), (t.y + 0.5) * tileSize - middle.y());
        };
        return distance(a) < distance(b);
    });
    return tiles;
}

void MapView::updateTiles()
{
    // showEvent() calls again once the widget is visible, so nothing asked for earlier is lost.
    if (!m_shown || m_template.isEmpty())
        return;
    const QList<mercator::TileAddress> visible = visibleTiles();
    QSet<TileKey> wanted;
    for (const mercator::TileAddress &tile : visible)
        wanted.insert(keyOf(tile));
    // Tiles that left the view: their downloads stop (no error), and one
    // that failed may be asked for again when it comes back.
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (wanted.contains(it.key())) {
            ++it;
            continue;
        }
        it.value()->cancel();
        it.value()->deleteLater();
        it = m_pending.erase(it);
    }
    for (auto it = m_failed.begin(); it != m_failed.end();)
        it = wanted.contains(*it) ? std::next(it) : m_failed.erase(it);

    for (const mercator::TileAddress &tile : visible) {
        const TileKey key = keyOf(tile);
        // A failed tile still in view is skipped as well, or each camera move would request it
        // again.
        if (m_tiles.contains(key) || m_pending.contains(key) || m_failed.contains(key))
            continue;
        // The map owns the fetch as its child, and m_pending lists it until it loads, fails or is
        // cancelled.
        auto *fetch = new TileFetch(tilenet::tileUrl(m_template, tile), this);
        m_pending.insert(key, fetch);
        connect(fetch, &TileFetch::loaded, this, [this, key, fetch](const QImage &image) {
            m_pending.remove(key);
            // The fetch is still emitting its signal here, so it may only be deleted later, from
            // the event loop.
            fetch->deleteLater();
            // The cache takes ownership of the image and may evict older ones to make room. Each
            // tile costs 1, so the cache's limit is a number of tiles.
            m_tiles.insert(key, new QImage(image), 1);
            update();
            Q_EMIT tileLoaded();
        });
        connect(fetch, &TileFetch::failed, this, [this, key, fetch] {
            m_pending.remove(key);
            fetch->deleteLater();
            m_failed.insert(key);
            Q_EMIT tileFailed(m_template);
        });
    }
}

void MapView::cancelAll()
{
    for (TileFetch *fetch : std::as_const(m_pending)) {
        fetch->cancel();
        fetch->deleteLater();
    }
    m_pending.clear();
}

const QImage *MapView::cachedTile(const mercator::TileAddress &tile) const
{
    // Null when the tile is not cached. The cache keeps ownership, so the pointer must not be held
    // across an insert; the lookup also marks the tile as recently used.
    return m_tiles.object(keyOf(tile));
}

int MapView::loadedTileCount() const
{
    const QList<mercator::TileAddress> tiles = visibleTiles();
    return int(std::count_if(tiles.begin(), tiles.end(), [this](const mercator::TileAddress &t) { return cachedTile(t); }));
}

int MapView::missingTileCount() const
{
    // Failed tiles count as missing, as do those still loading.
    return int(visibleTiles().size()) - loadedTileCount();
}

void MapView::paintTiles(QPainter &painter)
{
    const int z = tileZoom();
    const double scale = std::exp2(m_camera.zoom - z);
    const double tileSize = mercator::kTileSize * scale;
    const QPointF topLeft = topLeftWorld();
    // At a whole zoom level tiles need no scaling and can be drawn on whole pixels, which keeps
    // them sharp. The tolerance absorbs floating-point error.
    const bool exact = std::abs(scale - 1.0) < 1e-9;
    const QList<mercator::TileAddress> tiles = visibleTiles();
    // The background shows only where no opaque tile lies pixel for pixel.
    QRegion background(rect());
    if (exact) {
        for (const mercator::TileAddress &tile : tiles) {
            const QImage *image = cachedTile(tile);
            // A tile with an alpha channel keeps the background beneath it.
            if (image && !image->hasAlphaChannel()) {
                // Rounded exactly as in the drawing below, so the area left out is the one the
                // tile will cover.
                const QPoint at(int(std::round(tile.x * tileSize - topLeft.x())), int(std::round(tile.y * tileSize - topLeft.y())));
                background -= QRect(at, image->deviceIndependentSize().toSize());
            }
        }
    }
    for (const QRect &area : background)
        painter.fillRect(area, kBackground);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !exact);
    for (const mercator::TileAddress &tile : tiles) {
        const QRectF target(tile.x * tileSize - topLeft.x(), tile.y * tileSize - topLeft.y(), tileSize, tileSize);
        if (const QImage *image = cachedTile(tile)) {
            if (exact)
                painter.drawImage(QPointF(std::round(target.x()), std::round(target.y())), *image);
            else
                painter.drawImage(target, *image);
            continue;
        }
        // A coarser tile already here stands in, enlarged, while this one loads.
        for (int up = 1; up <= kStandInLevels && up <= z; ++up) {
            // Shifting rounds down for negative columns as well: -1 >> 1 is -1, which keyOf()
            // wraps to the parent level's last column.
            const mercator::TileAddress parent{z - up, tile.x >> up, tile.y >> up};
            if (const QImage *image = cachedTile(parent)) {
                // The parent image is cut into 2^up cells a side, and the low bits pick one. Two
                // levels up, column 13 has parent 13 >> 2 = 3 and cell 13 & 3 = 1, the second
                // quarter from the left.
                const int part = mercator::kTileSize >> up;
                const int mask = (1 << up) - 1;
                const QRectF source((tile.x & mask) * part, (tile.y & mask) * part, part, part);
                painter.drawImage(target, *image, source);
                break;
            }
        }
    }
}

const QImage &MapView::matchedImage(const QImage &image, qreal devicePixelRatio)
{
    // The result refers to the argument or to an entry of m_matchedImages, so it should be used
    // before the next call, whose insert may move the entries.
    if (image.devicePixelRatio() == devicePixelRatio)
        return image;
    auto it = m_matchedImages.find(image.cacheKey());
    if (it == m_matchedImages.end()) {
        // Keeps the logical size: 44 x 54 pixels at ratio 1 become 88 x 108 for ratio 2.
        QImage matched = image.scaled((image.deviceIndependentSize() * devicePixelRatio).toSize(), Qt::IgnoreAspectRatio,
                                      Qt::SmoothTransformation);
        matched.setDevicePixelRatio(devicePixelRatio);
        it = m_matchedImages.insert(image.cacheKey(), matched);
    }
    return *it;
}

void MapView::OverlayLayer::clearParts(QSizeF size)
{
    // Rounded up so the last, partly filled part counts: a view 800 wide has a layer of 800 + 768
    // = 1568, and 12.25 becomes 13 columns.
    columns = int(std::ceil(size.width() / kOverlayPart));
    rows = int(std::ceil(size.height() / kOverlayPart));
    drawn.fill(false, qsizetype(columns) * rows);
}

void MapView::OverlayLayer::markDrawn(const QRectF &area)
{
    // Shapes may reach beyond the layer, so the range is clamped; one wholly outside gives an
    // empty range and marks nothing.
    const int left = std::max(0, int(std::floor(area.left() / kOverlayPart)));
    const int right = std::min(columns - 1, int(std::floor(area.right() / kOverlayPart)));
    const int top = std::max(0, int(std::floor(area.top() / kOverlayPart)));
    const int bottom = std::min(rows - 1, int(std::floor(area.bottom() / kOverlayPart)));
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column)
            drawn[row * columns + column] = true;
    }
}

void MapView::drawOverlayLayer(qreal ratio)
{
    OverlayLayer &layer = m_overlay;
    const double zoom = m_camera.zoom;
    layer.valid = true;
    layer.zoom = zoom;
    // The world position of the layer's corner. It stays fixed until the next redraw, so a short
    // pan only changes which section is copied.
    layer.origin = topLeftWorld() - QPointF(kOverlayMargin, kOverlayMargin);
    const QSize pixels = (size() + QSize(2 * kOverlayMargin, 2 * kOverlayMargin)) * ratio;
    if (layer.image.size() != pixels || layer.image.devicePixelRatio() != ratio) {
        layer.image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        layer.image.setDevicePixelRatio(ratio);
        layer.image.fill(Qt::transparent);
        // Dropped too, because the size check further down would not notice a change of ratio
        // alone.
        layer.lineScratch = QImage();
    } else {
        // Only the parts drawn on last time hold anything.
        for (int row = 0; row < layer.rows; ++row) {
            for (int column = 0; column < layer.columns; ++column) {
                if (layer.isDrawn(column, row)) {
                    const QRectF part(column * kOverlayPart * ratio, row * kOverlayPart * ratio, kOverlayPart * ratio,
                                      kOverlayPart * ratio);
                    // With a fractional ratio a part's border can fall inside a pixel; rounding
                    // outward clears that pixel as well.
                    clearArea(layer.image, part.toAlignedRect());
                }
            }
        }
    }
    const QRectF covered(QPointF(0, 0), layer.image.deviceIndependentSize());
    // Must follow the clearing above, which still reads the old marks.
    layer.clearParts(covered.size());
    const auto drawnOn = [&layer](const QRectF &area) { layer.markDrawn(area); };
    const auto at = [&](const GeoPoint &point) { return mercator::project(point, zoom) - layer.origin; };

    QPainter painter(&layer.image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const MapLine &line : m_lines) {
        if (line.points.size() < 2)
            continue;
        // Created for the first line that needs it and kept for later redraws. A fresh image holds
        // nothing, so its dirty area starts empty.
        if (layer.lineScratch.size() != pixels) {
            layer.lineScratch = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            layer.lineScratch.setDevicePixelRatio(ratio);
            layer.lineScratch.fill(Qt::transparent);
            layer.lineDirty = QRect();
        }
        QList<QPointF> points;
        points.reserve(line.points.size());
        for (const GeoPoint &point : line.points)
            points.append(at(point));
        drawLine(painter, layer.lineScratch, layer.lineDirty, points, line.color, line.width, drawnOn);
    }
    for (const MapCircle &circle : m_circles) {
        // Metres divided by metres per pixel at the centre's latitude: 500 m at 2.5 m per pixel
        // gives a radius of 200.
        const double radius = circle.radiusMeters / mercator::groundResolution(circle.center.latitude, zoom);
        // A QPen of width 0 still draws a one-pixel line, so a missing border needs NoPen.
        painter.setPen(circle.borderWidth > 0 ? QPen(circle.border, circle.borderWidth) : QPen(Qt::NoPen));
        painter.setBrush(circle.fill);
        painter.drawEllipse(at(circle.center), radius, radius);
        // Half of the border lies outside the radius.
        const double reach = radius + circle.borderWidth / 2 + kSoftEdge;
        drawnOn(QRectF(at(circle.center) - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach)));
    }
    for (const MapMarker &marker : m_markers) {
        const QPointF topLeft = at(marker.position) - marker.anchor;
        const QRectF area(topLeft, marker.image.deviceIndependentSize());
        // Markers wholly outside the layer are skipped before their images are scaled.
        if (covered.intersects(area)) {
            painter.drawImage(topLeft, matchedImage(marker.image, ratio));
            drawnOn(area.adjusted(-kSoftEdge, -kSoftEdge, kSoftEdge, kSoftEdge));
        }
    }
}

void MapView::paintOverlays(QPainter &painter)
{
    if (m_lines.isEmpty() && m_circles.isEmpty() && m_markers.isEmpty())
        return;
    const qreal ratio = painter.device()->devicePixelRatioF();
    const QRectF view(topLeftWorld(), QSizeF(size()));
    const QRectF covered(m_overlay.origin, m_overlay.image.deviceIndependentSize());
    // World positions compare only at equal zoom, so a zoom change always redraws. A pan reuses
    // the layer until the view leaves its margin.
    if (!m_overlay.valid || m_overlay.zoom != m_camera.zoom || m_overlay.image.devicePixelRatio() != ratio
        || !covered.contains(view))
        drawOverlayLayer(ratio);
    // The view's place in the layer; each run of drawn parts along a row of
    // parts is laid on in one piece.
    const QRectF shown(view.topLeft() - m_overlay.origin, view.size());
    const int top = std::max(0, int(std::floor(shown.top() / kOverlayPart)));
    const int bottom = std::min(m_overlay.rows - 1, int(std::floor(shown.bottom() / kOverlayPart)));
    // For a view 800 wide that has not moved since the redraw, shown runs from 384 to 1184, so
    // columns 384 / 128 = 3 to 9 are looked at.
    const int left = std::max(0, int(std::floor(shown.left() / kOverlayPart)));
    const int right = std::min(m_overlay.columns - 1, int(std::floor(shown.right() / kOverlayPart)));
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            if (!m_overlay.isDrawn(column, row))
                continue;
            const int first = column;
            // Advances the outer loop's own counter, so the search goes on behind the run.
            while (column + 1 <= right && m_overlay.isDrawn(column + 1, row))
                ++column;
            const QRectF run(first * kOverlayPart, row * kOverlayPart, (column - first + 1) * kOverlayPart, kOverlayPart);
            // Parts at the edge reach beyond the view, so the run is cut to what is visible.
            const QRectF source = run & shown;
            if (source.isEmpty())
                continue;
            painter.drawImage(QRectF(source.topLeft() - shown.topLeft(), source.size()), m_overlay.image,
                              QRectF(source.topLeft() * ratio, source.size() * ratio));
        }
    }
}

void MapView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Tiles go first, because they cover the whole widget and the overlays are blended onto them.
    paintTiles(painter);
    paintOverlays(painter);
}

void MapView::placeAttribution()
{
    // The height read next is right only after the label has taken the size of its text.
    m_attribution->adjustSize();
    m_attribution->move(0, height() - m_attribution->height());
}

void MapView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The fit comes before updateTiles(), which picks tiles by the camera it sets.
    applyInitialView();
    placeAttribution();
    updateTiles();
}

void MapView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_shown) {
        // Must be set before updateTiles() below, which does nothing while it is false.
        m_shown = true;
        applyInitialView();
        // From here on a resize keeps the camera, unless setInitialView() gives new points.
        m_initial.reset();
    }
    updateTiles();
}

void MapView::mousePressEvent(QMouseEvent *event)
{
    if (!m_interactive || event->button() != Qt::LeftButton) {
        // An ignored event goes on to the parent widget, which can then handle it itself.
        event->ignore();
        return;
    }
    // Holding a value is what marks a drag as under way; the move and release handlers test for
    // it.
    m_dragFrom = event->position();
}

void MapView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_interactive || !m_dragFrom) {
        event->ignore();
        return;
    }
    // Measured from the last move and not from the press, since the camera has already followed
    // the earlier moves.
    const QPointF delta = event->position() - *m_dragFrom;
    m_dragFrom = event->position();
    // Subtracted so the map follows the pointer: a drag of 10 pixels right moves the centre 10
    // pixels left.
    const QPointF middle = mercator::project(m_camera.center, m_camera.zoom) - delta;
    setCamera({mercator::unproject(middle, m_camera.zoom), m_camera.zoom});
}

void MapView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_interactive || !m_dragFrom) {
        event->ignore();
        return;
    }
    m_dragFrom.reset();
}

void MapView::wheelEvent(QWheelEvent *event)
{
    // Purely horizontal scrolling does not zoom and is passed on.
    if (!m_interactive || event->angleDelta().y() == 0) {
        event->ignore();
        return;
    }
    // The place under the pointer stays under it.
    const QPointF pointer = event->position();
    // Read while the camera still has its old zoom.
    const GeoPoint anchor = geoPosition(pointer);
    // A usual notch is 120 units and adds 0.5, a finer step of 30 adds 0.125. Clamped here
    // already, so the centre below is computed for the zoom that will really apply.
    const double zoom = std::clamp(m_camera.zoom + kWheelZoomPerNotch * event->angleDelta().y() / 120.0, 0.0, kMaxZoom);
    // The anchor's world position at the new zoom less the pointer's offset is the new top left
    // corner; half a view more is the centre.
    const QPointF middle = mercator::project(anchor, zoom) - pointer + QPointF(width() / 2.0, height() / 2.0);
    setCamera({mercator::unproject(middle, zoom), zoom});
}
