#include "app/reports/screenshot_viewer.h"

#include "app/kit/app_theme.h"
#include "app/kit/formatting.h"
#include "app/l10n/current_catalogue.h"

#include <QEasingCurve>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVariantAnimation>

#include <cmath>

namespace {

constexpr double kMinScale = 1.0;
constexpr double kMaxScale = 6.0;
constexpr int kPagingMs = 220;
constexpr double kFlingSpeed = 300; // px/s
constexpr qint64 kVelocityWindowMs = 100;
constexpr qint64 kTapMs = 300;
constexpr double kTapSlop = 18;

// Ease-out: cubic Bézier (0, 0, 0.58, 1).
QEasingCurve pagingCurve()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

QPointF centroid(const QList<QPointF> &points)
{
    QPointF sum;
    for (const QPointF &p : points)
        sum += p;
    return points.isEmpty() ? sum : sum / double(points.size());
}

// The mean distance of the points from their centre.
double span(const QList<QPointF> &points)
{
    const QPointF c = centroid(points);
    double sum = 0;
    for (const QPointF &p : points)
        sum += std::hypot(p.x() - c.x(), p.y() - c.y());
    return points.isEmpty() ? 0 : sum / double(points.size());
}

// The rectangle of an image of `size` fitted inside `view`, centred.
QRectF fitted(QSizeF size, QSizeF view)
{
    const QSizeF s = size.scaled(view, Qt::KeepAspectRatio);
    return QRectF(QPointF((view.width() - s.width()) / 2, (view.height() - s.height()) / 2), s);
}

} // namespace

// The pages, side by side, moved by the viewer's offset; the shown page
// drawn through the zoom. It turns touch and mouse input into the
// viewer's gestures and wheel steps and trackpad pinches into zooms.
class ShotPager : public QWidget {
public:
    explicit ShotPager(ScreenshotViewer *viewer) : QWidget(viewer), m_viewer(viewer)
    {
        setObjectName(QStringLiteral("screenshotViewer.pager"));
        setAttribute(Qt::WA_AcceptTouchEvents);
        setFocusPolicy(Qt::NoFocus);
        m_spin.setInterval(50);
        connect(&m_spin, &QTimer::timeout, this, [this] {
            m_angle = (m_angle + 30) % 360;
            update();
        });
    }

    // Drops the view-sized copies (the view changed, or the image left).
    void forget(qint64 id) { m_fitted.remove(id); }
    void forgetAll() { m_fitted.clear(); }
    // A copy of the image scaled to fit the view, made once per page.
    void prepare(qint64 id)
    {
        const QImage full = m_viewer->m_cache->image(id);
        if (full.isNull() || size().isEmpty())
            return;
        const QRectF target = fitted(full.size(), size());
        m_fitted.insert(id, full.scaled(target.size().toSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }

protected:
    bool event(QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
            touch(static_cast<QTouchEvent *>(event));
            return true;
        case QEvent::NativeGesture: {
            // A trackpad pinch, where the platform reports one as a scale.
            auto *gesture = static_cast<QNativeGestureEvent *>(event);
            if (gesture->gestureType() == Qt::ZoomNativeGesture) {
                m_viewer->zoomViewerBy(gesture->position(), 1.0 + gesture->value());
                return true;
            }
            break;
        }
        default:
            break;
        }
        return QWidget::event(event);
    }

    void resizeEvent(QResizeEvent *) override { m_viewer->viewportResized(size()); }

    void wheelEvent(QWheelEvent *event) override
    {
        // One notch is 100 pixels; towards the parent zooms out.
        const double dy = !event->pixelDelta().isNull() ? -event->pixelDelta().y() : -event->angleDelta().y() * 100.0 / 120.0;
        if (dy != 0)
            m_viewer->zoomViewerBy(event->position(), std::exp(-dy / 300.0));
        event->accept();
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        m_mouseDown = true;
        m_viewer->gestureStart(event->position(), 1, false);
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (m_mouseDown)
            m_viewer->gestureUpdate(event->position(), 1.0, 1);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (!m_mouseDown || event->button() != Qt::LeftButton)
            return;
        m_mouseDown = false;
        m_viewer->gestureEnd();
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            m_viewer->doubleTap(event->position());
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The viewer's black page shows around the images.
        bool loading = false;
        const double w = width();
        const double dir = m_viewer->direction();
        for (int page = 0; page < m_viewer->count(); ++page) {
            const double x = dir * (page * w - m_viewer->m_offset);
            if (x >= w || x <= -w)
                continue;
            p.save();
            p.translate(x, 0);
            p.setClipRect(QRectF(0, 0, w, height()));
            loading |= paintPage(p, page);
            p.restore();
        }
        if (loading && !m_spin.isActive())
            m_spin.start();
        else if (!loading)
            m_spin.stop();
    }

private:
    // Draws one page at the origin; true while its image loads.
    bool paintPage(QPainter &p, int page)
    {
        const AppTheme &theme = currentTheme();
        const qint64 id = m_viewer->m_shots.at(page).id;
        const QPointF centre(width() / 2.0, height() / 2.0);
        const ScreenshotViewer::PageState state = m_viewer->pageState(page);
        if (state == ScreenshotViewer::PageState::failed) {
            QColor ink = theme.onTint;
            ink.setAlphaF(0.54);
            p.setPen(ink);
            p.setFont(appFont(TextStyle::offGlyph, theme.body));
            p.drawText(QRectF(centre - QPointF(40, 40), QSizeF(80, 80)), Qt::AlignCenter, QStringLiteral("⚠"));
            return false;
        }
        if (state == ScreenshotViewer::PageState::loading) {
            QColor ink = theme.onTint;
            ink.setAlphaF(0.7);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap));
            p.drawArc(QRectF(centre - QPointF(18, 18), QSizeF(36, 36)), -m_angle * 16, 270 * 16);
            return true;
        }
        const QImage full = m_viewer->m_cache->image(id);
        const QRectF target = fitted(full.size(), size());
        const bool shown = page == m_viewer->m_index;
        if (shown && m_viewer->m_scale > 1.0001) {
            p.translate(m_viewer->m_translation);
            p.scale(m_viewer->m_scale, m_viewer->m_scale);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(target, full);
            return false;
        }
        if (!m_fitted.contains(id))
            prepare(id);
        const QImage small = m_fitted.value(id);
        p.drawImage(QPointF(target.left() + (target.width() - small.width()) / 2,
                            target.top() + (target.height() - small.height()) / 2),
                    small);
        return false;
    }

    void touch(QTouchEvent *event)
    {
        event->accept();
        QList<QPointF> down;
        for (const QEventPoint &point : event->points()) {
            if (point.state() != QEventPoint::Released)
                down.append(point.position());
        }
        const bool trackpad = event->pointingDevice() && event->pointingDevice()->type() == QInputDevice::DeviceType::TouchPad;
        if (event->type() == QEvent::TouchCancel) {
            if (m_pointers > 0)
                m_viewer->gestureEnd();
            m_pointers = 0;
            m_tap = false;
            return;
        }
        if (event->type() == QEvent::TouchBegin) {
            m_tap = down.size() == 1;
            m_tapStart = down.value(0);
        }
        if (m_tap && (down.size() > 1 || (down.size() == 1 && QLineF(down.first(), m_tapStart).length() > kTapSlop)))
            m_tap = false;
        if (down.size() != m_pointers) {
            // Another finger came or went: the gesture starts again.
            if (m_pointers > 0)
                m_viewer->gestureEnd();
            m_pointers = int(down.size());
            if (m_pointers > 0) {
                m_startSpan = span(down);
                m_viewer->gestureStart(centroid(down), m_pointers, trackpad);
            }
        } else if (m_pointers > 0) {
            const double scale = m_pointers >= 2 && m_startSpan > 0 ? span(down) / m_startSpan : 1.0;
            m_viewer->gestureUpdate(centroid(down), scale, m_pointers);
        }
        if (event->type() == QEvent::TouchEnd && m_tap)
            tapped();
    }

    // A second tap soon after the first, near it, is a double tap there.
    void tapped()
    {
        m_tap = false;
        if (m_lastTap.isValid() && m_lastTap.elapsed() < kTapMs && QLineF(m_tapStart, m_lastTapAt).length() < 2 * kTapSlop) {
            m_lastTap.invalidate();
            m_viewer->doubleTap(m_tapStart);
            return;
        }
        m_lastTap.start();
        m_lastTapAt = m_tapStart;
    }

    ScreenshotViewer *m_viewer;
    QHash<qint64, QImage> m_fitted;
    QTimer m_spin;
    int m_angle = 0;
    bool m_mouseDown = false;
    int m_pointers = 0;
    double m_startSpan = 0;
    bool m_tap = false;
    QPointF m_tapStart;
    QElapsedTimer m_lastTap;
    QPointF m_lastTapAt;
};

ScreenshotViewer::ScreenshotViewer(QList<ScreenshotEntry> newestFirst, int index, ScreenshotImageCache::Fetch fetch,
                                   QWidget *parent)
    : Screen(parent), m_shots(std::move(newestFirst)), m_cache(new ScreenshotImageCache(std::move(fetch), 8, this)),
      m_index(m_shots.isEmpty() ? 0 : std::clamp(index, 0, int(m_shots.size()) - 1))
{
    setObjectName(QStringLiteral("screenshotViewer"));
    setStyleRole(this, QStringLiteral("callPage"));
    setAttribute(Qt::WA_StyledBackground);
    setFocusPolicy(Qt::StrongFocus);
    m_clock.start();
    m_nowMs = [this] { return m_clock.elapsed(); };
    m_paging = new QVariantAnimation(this);
    m_paging->setDuration(kPagingMs);
    m_paging->setEasingCurve(pagingCurve());
    connect(m_paging, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) { setOffset(value.toDouble()); });
    // Images decode between pagings, not in their frames.
    connect(m_paging, &QAbstractAnimation::stateChanged, this, [this] { holdDecoding(); });
    connect(m_cache, &ScreenshotImageCache::arrived, this, [this](qint64 id) {
        if (m_pager) {
            m_pager->prepare(id);
            m_pager->update();
        }
    });
    connect(m_cache, &ScreenshotImageCache::evicted, this, [this](qint64 id) {
        if (m_pager)
            m_pager->forget(id);
    });
}

ScreenshotViewer::~ScreenshotViewer()
{
    m_paging->disconnect(this);
    m_paging->stop();
}

bool ScreenshotViewer::isPaging() const
{
    return m_paging->state() == QAbstractAnimation::Running;
}

QString ScreenshotViewer::title() const
{
    if (m_shots.isEmpty())
        return {};
    return formatClockTime(m_shots.at(m_index).takenAt) + QStringLiteral(" · ") + QString::number(m_index + 1) +
           QLatin1Char('/') + QString::number(m_shots.size());
}

ScreenshotViewer::PageState ScreenshotViewer::pageState(int i) const
{
    const qint64 id = m_shots.value(i).id;
    if (m_cache->contains(id))
        return PageState::shown;
    return m_cache->failed(id) ? PageState::failed : PageState::loading;
}

void ScreenshotViewer::setupContent()
{
    const S &s = currentCatalogue();
    auto *grid = new QGridLayout(body());
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // Five columns: the arrows in the second and fourth, 8 from the edges.
    grid->setColumnMinimumWidth(0, 8);
    grid->setColumnMinimumWidth(4, 8);
    grid->setColumnStretch(2, 1);
    m_pager = new ShotPager(this);
    grid->addWidget(m_pager, 0, 0, 1, 5);

    // The bar over the pages: back and the title, white on nothing.
    auto *bar = new QWidget(body());
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 6, 16, 6);
    auto *back = new QPushButton(isRightToLeft() ? QStringLiteral("→") : QStringLiteral("←"), bar);
    back->setObjectName(QStringLiteral("screenshotViewer.back"));
    back->setFocusPolicy(Qt::NoFocus);
    back->setFlat(true);
    setStyleRole(back, QStringLiteral("callText bare glyph"));
    connect(back, &QPushButton::clicked, this, [this] { goBack(); });
    row->addWidget(back);
    m_title = new QLabel(bar);
    m_title->setObjectName(QStringLiteral("screenshotViewer.title"));
    m_title->setFont(currentTheme().topBarTitle);
    setStyleRole(m_title, QStringLiteral("callText"));
    row->addWidget(m_title, 1);
    grid->addWidget(bar, 0, 0, 1, 5, Qt::AlignTop);

    // Arrows on a desktop from two screenshots on: previous at the leading
    // edge, next at the trailing one.
    const auto arrow = [&](const QString &name, const QString &glyph, const QString &tip, int step) {
        auto *button = new QPushButton(glyph, body());
        button->setObjectName(name);
        button->setToolTip(tip);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(60, 60);
        setStyleRole(button, QStringLiteral("callControl"));
        connect(button, &QPushButton::clicked, this, [this, step] { showShotAt(m_index + step); });
        return button;
    };
    const bool rtl = isRightToLeft();
    m_previous = arrow(QStringLiteral("screenshotViewer.previous"), rtl ? QStringLiteral("›") : QStringLiteral("‹"),
                       s.screenshotsPrevious(), -1);
    m_next = arrow(QStringLiteral("screenshotViewer.next"), rtl ? QStringLiteral("‹") : QStringLiteral("›"),
                   s.screenshotsNext(), 1);
    grid->addWidget(m_previous, 0, 1, Qt::AlignVCenter);
    grid->addWidget(m_next, 0, 3, Qt::AlignVCenter);
    m_previous->setVisible(m_shots.size() >= 2);
    m_next->setVisible(m_shots.size() >= 2);
    m_previous->raise();
    m_next->raise();
}

void ScreenshotViewer::apply()
{
    m_title->setText(title());
    m_previous->setEnabled(m_index - 1 >= 0);
    m_next->setEnabled(m_index + 1 < m_shots.size());
}

void ScreenshotViewer::showEvent(QShowEvent *event)
{
    Screen::showEvent(event);
    setFocus();
    // Once, when first shown: the shown image, then its neighbours.
    if (!m_preloaded && !m_shots.isEmpty()) {
        m_preloaded = true;
        requestVisiblePages();
        precacheNeighbourImages(m_index);
    }
}

double ScreenshotViewer::direction() const
{
    return isRightToLeft() ? -1.0 : 1.0;
}

double ScreenshotViewer::maxOffset() const
{
    return std::max(0.0, (m_shots.size() - 1) * m_viewport.width());
}

void ScreenshotViewer::viewportResized(QSizeF size)
{
    m_viewport = size;
    m_paging->stop();
    m_offset = m_index * size.width();
    m_pager->forgetAll();
    setViewerTransform(m_translation, m_scale);
    m_pager->update();
}

void ScreenshotViewer::zoomViewerBy(QPointF focal, double factor)
{
    const double s = m_scale;
    const QPointF scene = (focal - m_translation) / s;
    const double next = std::clamp(s * factor, kMinScale, kMaxScale);
    setViewerTransform(focal - scene * next, next);
}

void ScreenshotViewer::setViewerTransform(QPointF translation, double scale)
{
    scale = std::clamp(scale, kMinScale, kMaxScale);
    const double w = m_viewport.width(), h = m_viewport.height();
    const double x = std::clamp(translation.x(), std::min(w - w * scale, 0.0), 0.0);
    const double y = std::clamp(translation.y(), std::min(h - h * scale, 0.0), 0.0);
    if (scale > 1.0001) {
        m_scale = scale;
        m_translation = QPointF(x, y);
    } else {
        m_scale = 1.0;
        m_translation = QPointF();
    }
    if (m_pager)
        m_pager->update();
}

void ScreenshotViewer::showShotAt(int i)
{
    if (i < 0 || i >= m_shots.size() || i == m_index)
        return;
    resetTransform();
    if (std::abs(i - m_index) == 1 && m_viewport.width() > 0) {
        animateToPage(i);
        return;
    }
    m_paging->stop();
    if (m_viewport.width() > 0)
        setOffset(i * m_viewport.width());
    else
        pageChanged(i);
}

void ScreenshotViewer::animateToPage(int page)
{
    m_paging->stop();
    m_paging->setStartValue(m_offset);
    m_paging->setEndValue(page * m_viewport.width());
    m_paging->start();
}

void ScreenshotViewer::setOffset(double offset)
{
    m_offset = std::clamp(offset, 0.0, maxOffset());
    if (m_viewport.width() > 0) {
        const int page = std::clamp(int(std::lround(m_offset / m_viewport.width())), 0, int(m_shots.size()) - 1);
        if (page != m_index)
            pageChanged(page);
    }
    requestVisiblePages();
    if (m_pager)
        m_pager->update();
}

void ScreenshotViewer::pageChanged(int page)
{
    resetTransform();
    m_index = page;
    requestVisiblePages();
    precacheNeighbourImages(page);
    if (isBuilt())
        refresh();
}

void ScreenshotViewer::requestVisiblePages()
{
    if (m_shots.isEmpty() || !m_preloaded)
        return;
    m_cache->request(m_shots.at(m_index).id, true);
    const double w = m_viewport.width();
    if (w <= 0)
        return;
    // The page beside the shown one while the pager is between them.
    const int other = m_offset > m_index * w + 0.5 ? m_index + 1 : m_offset < m_index * w - 0.5 ? m_index - 1 : -1;
    if (other >= 0 && other < m_shots.size())
        m_cache->request(m_shots.at(other).id, true);
}

void ScreenshotViewer::precacheNeighbourImages(int i)
{
    for (const int k : {i + 1, i - 1, i + 2}) {
        if (k >= 0 && k < m_shots.size())
            m_cache->request(m_shots.at(k).id);
    }
}

bool ScreenshotViewer::handleViewerKey(const QKeyEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const bool repeat = event->isAutoRepeat();
    const bool keypad = event->modifiers().testFlag(Qt::KeypadModifier);
    const int forward = isRightToLeft() ? -1 : 1;
    const QPointF centre(m_viewport.width() / 2, m_viewport.height() / 2);
    switch (event->key()) {
    case Qt::Key_Left:
        showShotAt(m_index - forward);
        return true;
    case Qt::Key_Right:
        showShotAt(m_index + forward);
        return true;
    case Qt::Key_PageUp:
        showShotAt(m_index - 1);
        return true;
    case Qt::Key_PageDown:
    case Qt::Key_Space:
        showShotAt(m_index + 1);
        return true;
    case Qt::Key_Home:
        showShotAt(0);
        return true;
    case Qt::Key_End:
        showShotAt(int(m_shots.size()) - 1);
        return true;
    case Qt::Key_Equal:
    case Qt::Key_Plus:
        if (repeat || (event->key() == Qt::Key_Plus && !keypad))
            return false;
        zoomViewerBy(centre, 1.5);
        return true;
    case Qt::Key_Minus:
        if (repeat)
            return false;
        zoomViewerBy(centre, 2.0 / 3.0);
        return true;
    case Qt::Key_Escape:
        if (repeat)
            return false;
        if (zoomed())
            resetTransform();
        else
            goBack();
        return true;
    default:
        return false;
    }
}

void ScreenshotViewer::keyPressEvent(QKeyEvent *event)
{
    if (handleViewerKey(event))
        event->accept();
    else
        event->ignore();
}

void ScreenshotViewer::keyReleaseEvent(QKeyEvent *event)
{
    event->ignore();
}

void ScreenshotViewer::gestureStart(QPointF focal, int pointers, bool trackpad)
{
    Q_UNUSED(pointers);
    m_startTrackpad = trackpad;
    m_startFocal = focal;
    m_startScale = m_scale;
    m_startTranslation = m_translation;
    m_startOffset = m_offset;
    m_mode = ViewerGestureMode::undecided;
    m_samples = {{m_nowMs(), focal}};
}

void ScreenshotViewer::gestureUpdate(QPointF focal, double gestureScale, int pointers)
{
    if (m_mode == ViewerGestureMode::none)
        return;
    m_samples.append({m_nowMs(), focal});
    while (m_samples.size() > 2 && m_samples.first().first < m_samples.last().first - kVelocityWindowMs)
        m_samples.removeFirst();
    if (m_mode == ViewerGestureMode::undecided) {
        const bool pinch = pointers > 1 && !m_startTrackpad;
        if (pinch || std::abs(gestureScale - 1.0) > 0.02 || zoomed())
            m_mode = ViewerGestureMode::zoom;
        else if (QLineF(focal, m_startFocal).length() > 2) {
            m_mode = ViewerGestureMode::swipe;
            holdDecoding();
        } else
            return;
    }
    if (m_mode == ViewerGestureMode::zoom) {
        const QPointF scene = (m_startFocal - m_startTranslation) / m_startScale;
        const double next = std::clamp(m_startScale * gestureScale, kMinScale, kMaxScale);
        setViewerTransform(focal - scene * next, next);
        return;
    }
    m_paging->stop();
    const double dx = focal.x() - m_startFocal.x();
    setOffset(m_startOffset - direction() * dx);
}

void ScreenshotViewer::gestureEnd()
{
    if (m_mode == ViewerGestureMode::swipe && m_viewport.width() > 0) {
        const double page = m_offset / m_viewport.width();
        double v = 0;
        if (m_samples.size() >= 2 && m_nowMs() - m_samples.last().first <= kVelocityWindowMs) {
            const auto &[t0, p0] = m_samples.first();
            const auto &[t1, p1] = m_samples.last();
            v = (p1.x() - p0.x()) * 1000.0 / double(std::max<qint64>(1, t1 - t0));
        }
        v *= direction();
        int target = 0;
        if (v < -kFlingSpeed)
            target = int(std::floor(page)) + 1;
        else if (v > kFlingSpeed)
            target = int(std::ceil(page)) - 1;
        else
            target = int(std::lround(page));
        target = std::clamp(target, 0, int(m_shots.size()) - 1);
        animateToPage(target);
    }
    m_mode = ViewerGestureMode::none;
    m_samples.clear();
    holdDecoding();
}

void ScreenshotViewer::holdDecoding()
{
    m_cache->setHeld(isPaging() || m_mode == ViewerGestureMode::swipe);
}

void ScreenshotViewer::doubleTap(std::optional<QPointF> at)
{
    if (zoomed()) {
        resetTransform();
        return;
    }
    zoomViewerBy(at.value_or(QPointF(m_viewport.width() / 2, m_viewport.height() / 2)), 2.5);
}
