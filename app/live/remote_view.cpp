#include "app/live/remote_view.h"

#include "app/kit/app_theme.h"
#include "app/l10n/current_catalogue.h"
#include "app/live/remote_control_session.h"
#include "platform/webrtc/video_renderer.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTouchEvent>
#include <QWheelEvent>

#include <cmath>

QRectF fittedPictureRect(QSizeF view, QSizeF picture)
{
    const double W = view.width(), H = view.height(), w = picture.width(), h = picture.height();
    if (W > 0 && H > 0 && w > 0 && h > 0) {
        const double m = std::min(W / w, H / h);
        return QRectF((W - w * m) / 2, (H - h * m) / 2, w * m, h * m);
    }
    return QRectF(QPointF(0, 0), view);
}

QPointF ViewTransform::clampPan(QPointF p, QSizeF view) const
{
    return QPointF(qBound(view.width() * (1 - zoom), p.x(), 0.0), qBound(view.height() * (1 - zoom), p.y(), 0.0));
}

void ViewTransform::zoomAround(double target, QPointF focus, QSizeF view)
{
    const double z = qBound(1.0, target, 5.0);
    const QPointF c = (focus - pan) / zoom;
    zoom = z;
    pan = clampPan(focus - c * z, view);
}

std::optional<QPointF> ViewTransform::toFraction(QPointF position, QSizeF view, QSizeF picture) const
{
    const QPointF q = (position - pan) / zoom;
    const QRectF box = fittedPictureRect(view, picture);
    if (q.x() < box.left() || q.x() > box.right() || q.y() < box.top() || q.y() > box.bottom())
        return std::nullopt;
    return QPointF((q.x() - box.left()) / box.width(), (q.y() - box.top()) / box.height());
}

QString namedKeyFor(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return QStringLiteral("Enter");
    case Qt::Key_Backspace: return QStringLiteral("Backspace");
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return QStringLiteral("Tab"); // Shift+Tab comes as Backtab
    case Qt::Key_Escape: return QStringLiteral("Escape");
    case Qt::Key_Delete: return QStringLiteral("Delete");
    case Qt::Key_Home: return QStringLiteral("Home");
    case Qt::Key_End: return QStringLiteral("End");
    case Qt::Key_PageUp: return QStringLiteral("PageUp");
    case Qt::Key_PageDown: return QStringLiteral("PageDown");
    case Qt::Key_Left: return QStringLiteral("ArrowLeft");
    case Qt::Key_Right: return QStringLiteral("ArrowRight");
    case Qt::Key_Up: return QStringLiteral("ArrowUp");
    case Qt::Key_Down: return QStringLiteral("ArrowDown");
    default: break;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return QStringLiteral("F%1").arg(key - Qt::Key_F1 + 1);
    return {};
}

ModifierSet modifiersOf(Qt::KeyboardModifiers m)
{
    ModifierSet set;
    if (m & Qt::ControlModifier)
        set.insert(QStringLiteral("ctrl"));
    if (m & Qt::AltModifier)
        set.insert(QStringLiteral("alt"));
    if (m & Qt::MetaModifier)
        set.insert(QStringLiteral("meta"));
    if (m & Qt::ShiftModifier)
        set.insert(QStringLiteral("shift"));
    return set;
}

RemoteView::RemoteView(RemoteControlSession *session, QWidget *parent)
    : QWidget(parent), m_session(session), m_longPress(new QTimer(this)), m_hidden(new QLineEdit(this)),
      m_zoomBar(new QWidget(this))
{
    setObjectName(QStringLiteral("remoteView"));
    setAttribute(Qt::WA_AcceptTouchEvents);
    m_longPress->setSingleShot(true);
    m_longPress->setInterval(500);
    connect(m_longPress, &QTimer::timeout, this, [this] {
        m_touchGesture = true; // the lift after it clicks nothing more
        sendClick(m_touchStart, 1);
    });
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_hidden->setObjectName(QStringLiteral("remoteView.hiddenField"));
    m_hidden->setGeometry(0, 0, 1, 1);
    m_hidden->setText(m_hiddenLast);
    m_hidden->installEventFilter(this);
    connect(m_hidden, &QLineEdit::textEdited, this, &RemoteView::onHiddenFieldChanged);
    m_lastMove.start();

    m_zoomBar->setObjectName(QStringLiteral("remoteView.zoomBar"));
    setStyleRole(m_zoomBar, QStringLiteral("glass"));
    auto *bar = new QHBoxLayout(m_zoomBar);
    bar->setContentsMargins(4, 4, 4, 4);
    const S &s = currentCatalogue();
    const auto button = [&](const QString &name, const QString &glyph, const QString &label) {
        auto *b = new QPushButton(glyph, m_zoomBar);
        b->setObjectName(name);
        b->setToolTip(label);
        b->setAccessibleName(label);
        b->setFocusPolicy(Qt::NoFocus);
        setStyleRole(b, QStringLiteral("glassButton"));
        bar->addWidget(b);
        return b;
    };
    m_zoomOut = button(QStringLiteral("remoteView.zoomOut"), QStringLiteral("−"), s.commonZoomOut());
    m_zoomReset = button(QStringLiteral("remoteView.zoomReset"), QStringLiteral("1:1"), s.remoteZoomReset());
    m_zoomIn = button(QStringLiteral("remoteView.zoomIn"), QStringLiteral("+"), s.reportZoomIn());
    connect(m_zoomOut, &QPushButton::clicked, this, &RemoteView::zoomOut);
    connect(m_zoomReset, &QPushButton::clicked, this, &RemoteView::zoomReset);
    connect(m_zoomIn, &QPushButton::clicked, this, &RemoteView::zoomIn);
    updateZoomBar();
    if (session && session->renderer())
        connect(session->renderer(), &webrtc::VideoRenderer::frameChanged, this, qOverload<>(&QWidget::update));
    QMetaObject::invokeMethod(this, [this] { setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
}

QSizeF RemoteView::pictureSize() const
{
    if (m_session && m_session->videoSize())
        return *m_session->videoSize();
    return QSizeF(16, 9);
}

void RemoteView::sessionChanged()
{
    update();
}

void RemoteView::zoomIn()
{
    m_transform.zoomAround(m_transform.zoom * 1.5, QPointF(width() / 2.0, height() / 2.0), size());
    updateZoomBar();
    update();
}

void RemoteView::zoomOut()
{
    m_transform.zoomAround(m_transform.zoom / 1.5, QPointF(width() / 2.0, height() / 2.0), size());
    updateZoomBar();
    update();
}

void RemoteView::zoomReset()
{
    m_transform = {};
    updateZoomBar();
    update();
}

void RemoteView::updateZoomBar()
{
    m_zoomOut->setEnabled(m_transform.zoom > 1);
    m_zoomReset->setEnabled(m_transform.zoom > 1);
    m_zoomIn->setEnabled(m_transform.zoom < 5);
    m_zoomBar->adjustSize();
    m_zoomBar->move(width() - m_zoomBar->width() - 8, height() - m_zoomBar->height() - 8);
}

void RemoteView::resizeEvent(QResizeEvent *)
{
    m_transform.pan = m_transform.clampPan(m_transform.pan, size());
    updateZoomBar();
}

void RemoteView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), currentTheme().remoteBackdrop);
    if (!m_session)
        return;
    QImage picture;
    if (m_session->lastRelayPicture())
        picture = QImage::fromData(*m_session->lastRelayPicture());
    else if (m_session->isSecureDesktopShown() && m_session->desktopPictures().lastPicture())
        picture = QImage::fromData(*m_session->desktopPictures().lastPicture());
    else if (m_session->renderer())
        picture = m_session->renderer()->frame();
    if (picture.isNull())
        return;
    p.setClipRect(rect());
    p.translate(m_transform.pan);
    p.scale(m_transform.zoom, m_transform.zoom);
    const QSizeF size = m_session->videoSize() ? *m_session->videoSize() : QSizeF(picture.size());
    p.drawImage(fittedPictureRect(QSizeF(this->size()), size), picture);
}

void RemoteView::sendPointerMove(QPointF position, bool forced)
{
    const auto fraction = m_transform.toFraction(position, size(), pictureSize());
    if (!fraction || !m_session)
        return;
    m_lastPosition = fraction;
    const qint64 now = m_nowMs ? m_nowMs() : m_lastMove.elapsed();
    if (!forced && m_lastMoveAt && now - *m_lastMoveAt <= 15)
        return;
    m_lastMoveAt = now;
    m_session->sendRemoteInput(PointerMove{fraction->x(), fraction->y()});
}

void RemoteView::sendClick(QPointF position, int button)
{
    const auto fraction = m_transform.toFraction(position, size(), pictureSize());
    if (!fraction || !m_session)
        return;
    sendPointerMove(position, true);
    const ModifierSet mods = m_session->pointerModifiers({});
    m_session->sendRemoteInput(PointerButton{button, true, fraction->x(), fraction->y(), mods});
    m_session->sendRemoteInput(PointerButton{button, false, fraction->x(), fraction->y(), mods});
}

bool RemoteView::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        // Tab belongs to the child: QWidget would move the focus with it.
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
        return QWidget::event(event);
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        onTouch(static_cast<QTouchEvent *>(event));
        event->accept();
        return true;
    default:
        return QWidget::event(event);
    }
}

void RemoteView::onTouch(QTouchEvent *event)
{
    const QList<QEventPoint> &points = event->points();
    QPointF focal;
    for (const QEventPoint &p : points)
        focal += p.position();
    if (!points.isEmpty())
        focal /= qreal(points.size());
    const auto span = [&] {
        return points.size() < 2 ? 0.0 : QLineF(points.at(0).position(), points.at(1).position()).length();
    };
    if (event->type() == QEvent::TouchBegin) {
        focusHiddenUnlessTyping();
        m_touchStart = m_lastFocal = focal;
        m_touchGesture = false;
        m_pinchFingers = 0;
        if (points.size() < 2) {
            m_longPress->start();
            return;
        }
        // Two fingers at once: a pinch from the start.
    }
    if (event->type() == QEvent::TouchCancel) {
        m_longPress->stop();
        return;
    }
    if (event->type() == QEvent::TouchEnd) {
        m_longPress->stop();
        if (!m_touchGesture)
            sendClick(m_touchStart, 0);
        return;
    }
    if (points.size() >= 2) {
        m_longPress->stop();
        m_touchGesture = true;
        if (m_pinchFingers < 2 || m_pinchStartSpan <= 0) {
            m_pinchFingers = int(points.size());
            m_pinchStartZoom = m_transform.zoom;
            m_pinchStartPan = m_transform.pan;
            m_pinchStartFocus = focal;
            m_pinchStartSpan = span();
        } else {
            const double z = qBound(1.0, m_pinchStartZoom * span() / m_pinchStartSpan, 5.0);
            const QPointF c = (m_pinchStartFocus - m_pinchStartPan) / m_pinchStartZoom;
            m_transform.zoom = z;
            m_transform.pan = m_transform.clampPan(focal - c * z, size());
            updateZoomBar();
            update();
        }
        m_lastFocal = focal;
        return;
    }
    m_pinchFingers = int(points.size());
    m_pinchStartSpan = 0;
    // One finger: a drag beyond a small slop scrolls; dragging up scrolls down.
    if (!m_touchGesture && QLineF(m_touchStart, focal).length() < 8)
        return;
    m_longPress->stop();
    m_touchGesture = true;
    sendPointerMove(focal, true);
    const double dy = qBound(-5.0, -(focal.y() - m_lastFocal.y()) / 40, 5.0);
    m_lastFocal = focal;
    if (m_session && dy != 0)
        m_session->sendRemoteInput(WheelInput{0, dy});
}

void RemoteView::focusHiddenUnlessTyping()
{
    QWidget *focused = QApplication::focusWidget();
    if (focused && focused != m_hidden && focused != this && qobject_cast<QLineEdit *>(focused))
        return;
    m_hidden->setFocus(Qt::MouseFocusReason);
}

void RemoteView::mousePressEvent(QMouseEvent *event)
{
    m_hidden->setFocus(Qt::MouseFocusReason);
    const auto fraction = m_transform.toFraction(event->position(), size(), pictureSize());
    if (!fraction || !m_session)
        return;
    const Qt::MouseButtons buttons = event->buttons() | event->button();
    m_pressedButton = (buttons & Qt::RightButton) ? 1 : (buttons & Qt::MiddleButton) ? 2 : 0;
    sendPointerMove(event->position(), true);
    m_session->sendRemoteInput(PointerButton{m_pressedButton, true, fraction->x(), fraction->y(),
                                             m_session->pointerModifiers(modifiersOf(event->modifiers()))});
}

void RemoteView::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() == Qt::NoButton)
        focusHiddenUnlessTyping();
    sendPointerMove(event->position());
}

void RemoteView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_session)
        return;
    auto fraction = m_transform.toFraction(event->position(), size(), pictureSize());
    if (!fraction)
        fraction = m_lastPosition;
    if (!fraction)
        return;
    m_session->sendRemoteInput(PointerButton{m_pressedButton, false, fraction->x(), fraction->y(),
                                             m_session->pointerModifiers(modifiersOf(event->modifiers()))});
}

void RemoteView::wheelEvent(QWheelEvent *event)
{
    // Qt counts a notch as 120 and away from the user as positive; the
    // child takes 100 per notch, positive towards the user.
    const QPointF amount = QPointF(-event->angleDelta().x(), -event->angleDelta().y()) * (100.0 / 120.0);
    if (event->modifiers() & Qt::ControlModifier) {
        const double factor = amount.y() < 0 ? 1.2 : 1 / 1.2;
        m_transform.zoomAround(m_transform.zoom * factor, event->position(), size());
        updateZoomBar();
        update();
        return;
    }
    if (!m_session)
        return;
    m_session->sendRemoteInput(WheelInput{qBound(-10.0, amount.x() / 100, 10.0), qBound(-10.0, amount.y() / 100, 10.0)});
}

bool RemoteView::onRemoteKeyEvent(const KeyPress &press)
{
    if (press.release)
        return true;
    if (!m_session)
        return false;
    const ModifierSet &mods = press.modifiers;
    const bool command = mods.contains(QStringLiteral("ctrl")) || mods.contains(QStringLiteral("alt")) || mods.contains(QStringLiteral("meta"));
    const bool fieldMode = m_hidden->hasFocus() && !command;
    if (fieldMode && press.key == Qt::Key_Backspace)
        return false;
    QString name = namedKeyFor(press.key);
    if (name.isEmpty()) {
        name = QKeySequence(press.key).toString().toLower();
        if (!command || !isSendableKeyName(name)) {
            if (fieldMode)
                return false;
            if (!press.text.isEmpty() && press.text.at(0).unicode() > 31) {
                m_session->sendRemoteInput(TextInput{press.text});
                return true;
            }
            return false;
        }
        if (name == QLatin1String("v") && !mods.contains(QStringLiteral("alt")) &&
            (mods.contains(QStringLiteral("ctrl")) != mods.contains(QStringLiteral("meta")))) {
            m_session->pressPasteKey(mods);
            return true;
        }
    }
    m_session->sendRemoteInput(KeyInput{name, mods});
    return true;
}

void RemoteView::onHiddenFieldChanged(const QString &text)
{
    if (!m_session)
        return;
    const QString &last = m_hiddenLast;
    qsizetype j = 0;
    while (j < last.size() && j < text.size() && last.at(j) == text.at(j))
        ++j;
    for (qsizetype i = j; i < last.size(); ++i)
        m_session->sendRemoteInput(KeyInput{QStringLiteral("Backspace"), {}});
    if (text.size() > j)
        m_session->sendRemoteInput(TextInput{text.mid(j)});
    QString next = text;
    if (!text.startsWith(QLatin1String("  ")) || text.size() > 80) {
        QString t = text;
        while (!t.isEmpty() && t.at(0).isSpace())
            t.remove(0, 1);
        if (t.size() > 40)
            t = t.right(40);
        next = QStringLiteral("  ") + t;
        const QSignalBlocker block(m_hidden);
        m_hidden->setText(next);
        m_hidden->setCursorPosition(int(next.size()));
    }
    m_hiddenLast = next;
}

bool RemoteView::handleKey(QKeyEvent *event)
{
    KeyPress press;
    press.key = event->key();
    press.text = event->text();
    press.modifiers = modifiersOf(event->modifiers());
    press.release = event->type() == QEvent::KeyRelease;
    press.keypad = event->modifiers() & Qt::KeypadModifier;
    if (press.key == Qt::Key_Control || press.key == Qt::Key_Shift || press.key == Qt::Key_Alt || press.key == Qt::Key_Meta)
        return press.release;
    return onRemoteKeyEvent(press);
}

void RemoteView::keyPressEvent(QKeyEvent *event)
{
    if (!handleKey(event))
        QWidget::keyPressEvent(event);
}

void RemoteView::keyReleaseEvent(QKeyEvent *event)
{
    if (!handleKey(event))
        QWidget::keyReleaseEvent(event);
}

bool RemoteView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_hidden && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Handled keys never reach the field; the rest type into it.
        return handleKey(key);
    }
    return QWidget::eventFilter(watched, event);
}
