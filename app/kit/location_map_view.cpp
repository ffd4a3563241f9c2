#include "app/kit/location_map_view.h"

#include "app/kit/app_theme.h"
#include "app/kit/letter_avatar.h"
#include "app/kit/location_actions.h"
#include "app/kit/location_text.h"
#include "app/service/family_store.h"
#include "platform/map/map_camera.h"
#include "platform/map/map_view.h"
#include "platform/map/tile_layer_binding.h"
#include "platform/map/tile_sources.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr double kNoCircleFrom = 3000;
const GeoPoint kDefaultCentre{21.0285, 105.8542};

QImage historyDot(const QColor &ring, const QColor &fill, qreal dpr)
{
    QImage image(QSize(14, 14) * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ring, 3));
    painter.setBrush(fill);
    painter.drawEllipse(QRectF(1.5, 1.5, 11, 11));
    return image;
}

// The blue dot with a white ring and a soft shadow, its label below.
QImage ownDot(const QString &label, const AppTheme &theme, qreal dpr)
{
    const QFont font = appFont(TextStyle::mapLabel, theme.body);
    const int labelWidth = QFontMetrics(font).horizontalAdvance(label) + 8;
    const int width = std::max(30, labelWidth);
    QImage image(QSize(width, 44) * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(width / 2.0, 15);
    painter.setPen(Qt::NoPen);
    for (int step = 3; step >= 1; --step) {
        painter.setBrush(theme.mapShadow);
        painter.drawEllipse(centre + QPointF(0, 1.5), 11.0 + step, 11.0 + step);
    }
    painter.setBrush(theme.mapMarkFill);
    painter.drawEllipse(centre, 11, 11);
    painter.setBrush(theme.mapBlue);
    painter.drawEllipse(centre, 8, 8);
    painter.setFont(font);
    const QRectF box(0, 29, width, 14);
    painter.setPen(theme.mapLabelHalo);
    for (const QPointF shift : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1)})
        painter.drawText(box.translated(shift), Qt::AlignCenter, label);
    painter.setPen(theme.mapLabelText);
    painter.drawText(box, Qt::AlignCenter, label);
    return image;
}

} // namespace

MarkerBadge devicePlatformBadge(DevicePlatform platform)
{
    switch (platform) {
    case DevicePlatform::windows:
    case DevicePlatform::macos:
        return MarkerBadge::computer;
    case DevicePlatform::android:
    case DevicePlatform::ios:
        return MarkerBadge::phone;
    case DevicePlatform::samsungTv:
        return MarkerBadge::tv;
    }
    return MarkerBadge::none;
}

QImage devicePlatformIcon(DevicePlatform platform, int size, const QColor &color)
{
    const MarkerBadge badge = devicePlatformBadge(platform);
    return badge == MarkerBadge::none ? QImage() : DeviceMapMarker::badgeIcon(badge, size, color, 2);
}

DeviceMapMarker deviceMapMarker(const ChildDevice &device)
{
    const QString name = deviceDisplayName(device);
    return {LetterAvatar::letterOf(name), LetterAvatar::paletteColor(LetterAvatar::colorIndexOf(name)),
            devicePlatformBadge(device.platform)};
}

LocationMapView::LocationMapView(FamilyStore &store, bool interactive, MapCamera *camera, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_storeGuard(&store)
    , m_map(new MapView(this))
    , m_camera(camera ? camera : new MapCamera(this))
    , m_binding(new TileLayerBinding(m_map, TileSources::application(), store.state().mapTiles.value_or(QString())))
{
    setObjectName(QStringLiteral("locationMapView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_map);
    m_map->setInteractive(interactive);
    m_camera->attach(m_map);
    connect(&store, &FamilyStore::changed, this, [this](const FamilyChange &what) {
        if (what.family)
            followFamilyTemplate();
    });
}

void LocationMapView::followFamilyTemplate()
{
    if (m_storeGuard)
        m_binding->setFamilyTemplate(m_store.state().mapTiles.value_or(QString()));
}

QList<GeoPoint> LocationMapView::pointsOf(const LocationMapContent &content)
{
    QList<GeoPoint> points;
    for (const auto &located : content.newest)
        points << GeoPoint{located.fix.latitude, located.fix.longitude};
    for (const LocationFix &fix : content.history)
        points << GeoPoint{fix.latitude, fix.longitude};
    if (content.ownPosition)
        points << *content.ownPosition;
    return points;
}

void LocationMapView::setContent(const LocationMapContent &content)
{
    const AppTheme &theme = currentTheme();
    const qreal dpr = devicePixelRatioF();
    if (!m_placed) {
        m_placed = true;
        const QList<GeoPoint> points = pointsOf(content);
        m_map->setInitialView(points, 48, 17, {points.isEmpty() ? kDefaultCentre : points.first(), 16});
    }

    QList<MapLine> lines;
    QList<GeoPoint> path;
    for (const LocationFix &fix : content.history)
        path << GeoPoint{fix.latitude, fix.longitude};
    if (path.size() >= 2) {
        QColor blue = theme.mapBlue;
        blue.setAlphaF(0.75);
        lines << MapLine{path, blue, 4};
    }
    m_map->setLines(lines);

    QList<MapCircle> circles;
    for (const auto &located : content.newest) {
        if (!(located.fix.accuracyMeters < kNoCircleFrom))
            continue;
        QColor fill = theme.green;
        fill.setAlphaF(0.12);
        QColor border = theme.green;
        border.setAlphaF(0.5);
        circles << MapCircle{{located.fix.latitude, located.fix.longitude}, located.fix.accuracyMeters, fill, border, 1};
    }
    m_map->setCircles(circles);

    QList<MapMarker> markers;
    const QImage plain = historyDot(theme.mapBlue, theme.mapMarkFill, dpr);
    const QImage chosen = historyDot(theme.mapBlue, theme.orange, dpr);
    for (const LocationFix &fix : content.history) {
        const bool selected = content.selected && *content.selected == fix;
        markers << MapMarker{{fix.latitude, fix.longitude}, selected ? chosen : plain, QPointF(7, 7)};
    }
    if (content.ownPosition) {
        const QImage dot = ownDot(locationText(QStringLiteral("me")), theme, dpr);
        markers << MapMarker{*content.ownPosition, dot, QPointF(dot.deviceIndependentSize().width() / 2.0, 15)};
    }
    for (const auto &located : content.newest)
        markers << deviceMapMarker(located.device).at({located.fix.latitude, located.fix.longitude}, dpr);
    m_map->setMarkers(markers);
}
