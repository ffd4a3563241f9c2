#pragma once

#include "app/live/remote_input.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;
class QTouchEvent;
class RemoteControlSession;

// The picture box inside a view: the picture (16 x 9 when unknown) scaled
// to fit and centred; the whole view when a size is not above 0.
QRectF fittedPictureRect(QSizeF view, QSizeF picture);

// Zoom and pan of the picture area: a point c of the unmagnified view is
// drawn at pan + zoom * c.
struct ViewTransform {
    double zoom = 1.0;
    QPointF pan{0, 0};

    QPointF clampPan(QPointF pan, QSizeF view) const;
    void zoomAround(double target, QPointF focus, QSizeF view);
    // A view position as a fraction of the picture; none off the picture.
    std::optional<QPointF> toFraction(QPointF position, QSizeF view, QSizeF picture) const;
};

// What the parent's keyboard sends (the key handler of the picture area).
struct KeyPress {
    int key = 0;               // Qt::Key
    QString text;              // the character the key produces
    ModifierSet modifiers;     // physically held
    bool release = false;
    bool keypad = false;
};
// Key name of the keys that have one ("Enter", "F5", ...), or empty.
QString namedKeyFor(int key);

// The remote picture: shows the session's picture (relay picture, secure
// desktop picture or video), maps pointer positions onto the child's
// picture, turns mouse and wheel into input events, zooms and pans, and
// captures the keyboard (the area's key focus and a hidden text field
// that takes the input method's text).
class RemoteView : public QWidget {
    Q_OBJECT
public:
    explicit RemoteView(RemoteControlSession *session, QWidget *parent = nullptr);

    const ViewTransform &transform() const { return m_transform; }
    QSizeF pictureSize() const;
    QLineEdit *hiddenField() const { return m_hidden; }
    void zoomIn();
    void zoomOut();
    void zoomReset();
    // The session changed: repaint and bring the zoom bar up to date.
    void sessionChanged();

    // The clock of the pointer-move thinning, in ms; a steady clock unless
    // one is given (tests give their own).
    void setMoveClock(std::function<qint64()> nowMs) { m_nowMs = std::move(nowMs); }

    // Keyboard rules, public for the tests: true when handled.
    bool onRemoteKeyEvent(const KeyPress &press);
    void onHiddenFieldChanged(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void sendPointerMove(QPointF position, bool forced = false);
    // A press and a release of `button` at the position (touch taps).
    void sendClick(QPointF position, int button);
    void onTouch(QTouchEvent *event);
    void updateZoomBar();
    void focusHiddenUnlessTyping();
    bool handleKey(QKeyEvent *event);

    QPointer<RemoteControlSession> m_session;
    ViewTransform m_transform;
    std::optional<QPointF> m_lastPosition;
    int m_pressedButton = 0;
    QElapsedTimer m_lastMove;
    std::function<qint64()> m_nowMs;
    std::optional<qint64> m_lastMoveAt; // when the last move was sent
    // Touch: a tap clicks, a long press clicks the secondary button, one
    // finger dragging scrolls, two pinch the zoom.
    QTimer *m_longPress;
    QPointF m_touchStart;
    QPointF m_lastFocal;
    bool m_touchGesture = false; // moved, or more than one finger: no click
    int m_pinchFingers = 0;
    double m_pinchStartZoom = 1.0;
    QPointF m_pinchStartPan;
    QPointF m_pinchStartFocus;
    double m_pinchStartSpan = 0;
    QLineEdit *m_hidden;
    QString m_hiddenLast = QStringLiteral("  ");
    QWidget *m_zoomBar;
    QPushButton *m_zoomOut;
    QPushButton *m_zoomReset;
    QPushButton *m_zoomIn;
};

// The physically held modifiers of a Qt modifier set.
ModifierSet modifiersOf(Qt::KeyboardModifiers modifiers);
