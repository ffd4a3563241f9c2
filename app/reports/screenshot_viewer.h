#pragma once

#include "app/kit/screen.h"
#include "app/reports/screenshot_image_cache.h"
#include "app/service/screenshot_entry.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointF>
#include <QSizeF>

#include <functional>

#include <optional>

class QLabel;
class QPushButton;
class QVariantAnimation;
class ShotPager;

// What a pointer gesture over the viewer's pages does.
enum class ViewerGestureMode { none, undecided, zoom, swipe };

// One day's screenshots full size, one at a time, on a black page. Paging
// with drags, flings, the arrow buttons and keys; zooming (1 to 6) with
// pinches, the wheel, a double click and keys, panning while zoomed, the
// image never leaving an edge of the view uncovered. The shown screenshot's
// neighbours (next, previous, the one after next) are fetched ahead into
// the viewer's own memory cache. Names: "screenshotViewer",
// "screenshotViewer.title", "screenshotViewer.back",
// "screenshotViewer.previous", "screenshotViewer.next",
// "screenshotViewer.pager".
class ScreenshotViewer : public Screen {
    Q_OBJECT
public:
    // `newestFirst` as the hour list holds it; `fetch` yields the bytes of
    // a screenshot's full-size image.
    ScreenshotViewer(QList<ScreenshotEntry> newestFirst, int index, ScreenshotImageCache::Fetch fetch,
                     QWidget *parent = nullptr);
    ~ScreenshotViewer() override;

    // The gesture clock in ms, which measures a swipe's speed; a steady
    // clock unless one is given (tests give their own).
    void setGestureClock(std::function<qint64()> nowMs) { m_nowMs = std::move(nowMs); }

    int index() const { return m_index; }
    int count() const { return int(m_shots.size()); }
    // The largest axis scale of the transform, and its translation.
    double scale() const { return m_scale; }
    QPointF translation() const { return m_translation; }
    bool zoomed() const { return m_scale > 1.01; }
    ViewerGestureMode gestureMode() const { return m_mode; }
    bool isPaging() const;
    // "HH:MM · i/n" of the shown screenshot.
    QString title() const;
    ScreenshotImageCache &cache() { return *m_cache; }

    enum class PageState { loading, shown, failed };
    PageState pageState(int i) const;

    // Zooms by `factor` about a point of the view (clamped to 1 … 6).
    void zoomViewerBy(QPointF focal, double factor);
    // Sets the zoom (1 … 6) and the translation, kept so that the image
    // covers the view; at scale 1 the transform is the identity.
    void setViewerTransform(QPointF translation, double scale);
    // Shows screenshot i: animated to a neighbour, at once further away.
    void showShotAt(int i);
    // Fetches i + 1, i − 1 and i + 2 ahead, in that order.
    void precacheNeighbourImages(int i);
    // Acts on a key press or repeat; false for keys it leaves to others.
    bool handleViewerKey(const QKeyEvent *event);

protected:
    void setupContent() override;
    void apply() override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    friend class ShotPager;
    void resetTransform() { setViewerTransform({}, 1.0); }
    // The pager's offset in pixels; a new page filling most of the view
    // becomes the shown one.
    void setOffset(double offset);
    void animateToPage(int page);
    void pageChanged(int page);
    void requestVisiblePages();
    void holdDecoding();
    void viewportResized(QSizeF size);
    double maxOffset() const;
    double direction() const; // -1 in right-to-left layouts

    // Gestures, fed by touch and mouse input of the pager.
    void gestureStart(QPointF focal, int pointers, bool trackpad);
    void gestureUpdate(QPointF focal, double gestureScale, int pointers);
    void gestureEnd();
    void doubleTap(std::optional<QPointF> at);

    QList<ScreenshotEntry> m_shots;
    ScreenshotImageCache *m_cache;
    int m_index = 0;
    double m_offset = 0;
    QSizeF m_viewport;
    double m_scale = 1.0;
    QPointF m_translation;
    bool m_preloaded = false;
    ViewerGestureMode m_mode = ViewerGestureMode::none;
    // Where the gesture started.
    QPointF m_startFocal;
    double m_startScale = 1.0;
    QPointF m_startTranslation;
    double m_startOffset = 0;
    bool m_startTrackpad = false;
    // Recent focal points of a drag (ms since the gesture clock started).
    QList<QPair<qint64, QPointF>> m_samples;
    QElapsedTimer m_clock;
    std::function<qint64()> m_nowMs;

    ShotPager *m_pager = nullptr;
    QVariantAnimation *m_paging = nullptr;
    QLabel *m_title = nullptr;
    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;
};
