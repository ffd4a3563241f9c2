#include "app/kit/wheel_guard.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

bool isGuardedKind(const QObject *o)
{
    return (qobject_cast<const QAbstractSlider *>(o) && !qobject_cast<const QScrollBar *>(o))
        || qobject_cast<const QAbstractSpinBox *>(o) || qobject_cast<const QComboBox *>(o);
}

// The page that scrolls around the control, within the same window.
QAbstractScrollArea *scrollAreaAround(const QWidget *w)
{
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(p))
            return area;
        if (p->isWindow())
            break;
    }
    return nullptr;
}

bool wheelGuardHolds(const QObject *watched)
{
    if (!watched || !watched->isWidgetType() || !isGuardedKind(watched))
        return false;
    const auto *w = static_cast<const QWidget *>(watched);
    return !w->hasFocus() && scrollAreaAround(w);
}

class WheelGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish && isGuardedKind(watched)) {
            // The wheel alone must not hand such a control the focus.
            auto *w = static_cast<QWidget *>(watched);
            if ((w->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
                w->setFocusPolicy(Qt::StrongFocus);
            return false;
        }
        if (event->type() != QEvent::Wheel || !wheelGuardHolds(watched))
            return false;
        // Handed to the page's viewport, which scrolls (Qt passes a wheel
        // event up to the parents only when it came from the system).
        auto *w = static_cast<QWidget *>(watched);
        QWidget *viewport = scrollAreaAround(w)->viewport();
        const auto *wheel = static_cast<QWheelEvent *>(event);
        const QPointF at = w->mapTo(viewport, wheel->position());
        QWheelEvent passed(at, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(),
                           wheel->modifiers(), wheel->phase(), wheel->inverted(), wheel->source(),
                           wheel->pointingDevice());
        QCoreApplication::sendEvent(viewport, &passed);
        return true;
    }
};

} // namespace

void installWheelGuard()
{
    static WheelGuard *guard = nullptr;
    if (guard || !qApp)
        return;
    guard = new WheelGuard(qApp);
    qApp->installEventFilter(guard);
}
