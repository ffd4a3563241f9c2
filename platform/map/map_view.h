#pragma once

#include "platform/map/map_overlays.h"
#include "platform/map/tile_sources.h"
#include "platform/map/web_mercator.h"

#include <QCache>
#include <QHash>
#include <QSet>
#include <QWidget>

#include <optional>

class QLabel;
class TileFetch;

// A tiled Web Mercator map: one tile layer from a URL template (256-pixel
// tiles, zoom 0 to 19, fractional zoom in between), lines, circles in
// metres, markers and an attribution control at the bottom left. An
// interactive map pans by dragging and zooms with the wheel; a still one
// takes no gesture and leaves them to its parent. It never rotates.
class MapView : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMaxZoom = 19;

    explicit MapView(QWidget *parent = nullptr);
    ~MapView() override;

    // The tile layer. A different `identity` makes a new layer: its tiles
    // are requested again and the old layer's requests are cancelled.
    void setTileLayer(const QString &tileTemplate, const QString &identity);
    QString tileTemplate() const { return m_template; }
    QString tileLayerIdentity() const { return m_layerIdentity; }

    void setLines(const QList<MapLine> &lines);
    void setCircles(const QList<MapCircle> &circles);
    void setMarkers(const QList<MapMarker> &markers);
    void setAttribution(const QList<TileAttribution> &entries);

    void setInteractive(bool interactive) { m_interactive = interactive; }
    bool isInteractive() const { return m_interactive; }

    // The camera until the map is first shown: no points keep `fallback`,
    // one point is shown at the fallback's zoom, more are fitted inside
    // `margin` pixels at most at `maxZoom` (once the map's size is known).
    void setInitialView(const QList<GeoPoint> &points, double margin, double maxZoom, const mercator::Camera &fallback);
    void setCamera(const mercator::Camera &camera);
    mercator::Camera camera() const { return m_camera; }
    bool hasBeenShown() const { return m_shown; }

    QPointF screenPosition(const GeoPoint &point) const;
    GeoPoint geoPosition(const QPointF &screen) const;
    // The tile zoom level drawn at the current zoom.
    int tileZoom() const;

    // Tiles of the view now: loaded, and not loaded (drawn from a coarser
    // level or left grey); downloads under way.
    int loadedTileCount() const;
    int missingTileCount() const;
    int pendingTileCount() const { return int(m_pending.size()); }

Q_SIGNALS:
    void cameraChanged();
    // A tile of `tileTemplate` failed to load (never for a cancelled one).
    void tileFailed(const QString &tileTemplate);
    void tileLoaded();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    struct Pending;
    using TileKey = quint64;

    static TileKey keyOf(const mercator::TileAddress &tile);
    QList<mercator::TileAddress> visibleTiles() const;
    void updateTiles();
    void cancelAll();
    void applyInitialView();
    QPointF topLeftWorld() const;
    const QImage *cachedTile(const mercator::TileAddress &tile) const;
    void paintTiles(QPainter &painter);
    void drawOverlayLayer(qreal devicePixelRatio);
    void paintOverlays(QPainter &painter);
    const QImage &matchedImage(const QImage &image, qreal devicePixelRatio);
    void placeAttribution();

    QString m_template;
    QString m_layerIdentity;
    QList<MapLine> m_lines;
    QList<MapCircle> m_circles;
    QList<MapMarker> m_markers;

    // Lines, circles and markers, drawn once per zoom into a layer a little
    // larger than the view, so that panning only moves it. The layer is cut
    // into square parts; only the parts something was drawn on are laid
    // over the tiles (the rest is transparent and would only cost).
    struct OverlayLayer {
        QImage image;
        QImage lineScratch;
        QRect lineDirty; // where the scratch was drawn on last, device pixels
        QPointF origin; // world pixel of its top-left corner
        double zoom = -1;
        bool valid = false;
        int columns = 0;
        int rows = 0;
        QList<bool> drawn; // per part, row by row
        void clearParts(QSizeF size);
        void markDrawn(const QRectF &area);
        bool isDrawn(int column, int row) const { return drawn[row * columns + column]; }
    };
    OverlayLayer m_overlay;
    // Marker images redrawn at the paint device's pixel ratio, by cache key.
    QHash<qint64, QImage> m_matchedImages;
    QLabel *m_attribution = nullptr;
    bool m_interactive = true;
    bool m_shown = false;

    mercator::Camera m_camera{{21.0285, 105.8542}, 16};
    struct InitialView {
        QList<GeoPoint> points;
        double margin = 0;
        double maxZoom = kMaxZoom;
    };
    std::optional<InitialView> m_initial;

    // Decoded tiles of the current template, by tile.
    mutable QCache<TileKey, QImage> m_tiles;
    QHash<TileKey, TileFetch *> m_pending;
    QSet<TileKey> m_failed;

    std::optional<QPointF> m_dragFrom;
};
