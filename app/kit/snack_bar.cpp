/*
 * Shows a message bar at the bottom of a navigator or, where none fits, of the plain window. A
 * call picks the host, makes a bar shown there leave, and builds the new one, which places itself,
 * follows the host's size and starts its own timer. The object name "snackBar" marks the bar that
 * is currently shown, which is how the next call finds it.
 */
#include "app/kit/snack_bar.h"

#include "app/kit/app_theme.h"
#include "app/kit/lines_label.h"
#include "app/kit/navigator.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

class SnackBar : public QFrame
{
public:
    SnackBar(QWidget *window, const QString &text, int msec, const SnackBarAction &action = {}, int maxLines = 0)
        : QFrame(window)
    {
        setObjectName(QStringLiteral("snackBar"));
        setProperty("kind", "snackBar");
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(16, 12, 16, 12);
        auto *label = new LinesLabel(text, maxLines, this);
        label->setObjectName(QStringLiteral("snackBarText"));
        label->setProperty("kind", "snackBarText");
        label->setWordWrap(true);
        label->setFont(currentTheme().body);
        if (!action.glyph.isEmpty()) {
            auto *glyph = new QLabel(action.glyph, this);
            glyph->setObjectName(QStringLiteral("snackBarGlyph"));
            glyph->setProperty("kind", "snackBarText");
            layout->addWidget(glyph, 0, Qt::AlignTop);
        }
        layout->addWidget(label, 1);
        if (!action.label.isEmpty()) {
            auto *button = new QPushButton(action.label, this);
            button->setObjectName(QStringLiteral("snackBarAction"));
            button->setProperty("kind", "text");
            // The lambda holds its own copy of run. Deletion is deferred in leave(), so that copy
            // still exists when it is called.
            connect(button, &QPushButton::clicked, this, [this, run = action.run] {
                // The notice goes first: what the action opens is not covered.
                leave();
                if (run)
                    run();
            });
            layout->addWidget(button, 0, Qt::AlignVCenter);
        }
        // The bar is in no layout of its host, so it watches the host's resize events to keep its
        // place.
        window->installEventFilter(this);
        place();
        raise();
        show();
        // The bar is the timer's context object, so a bar deleted earlier cancels it.
        QTimer::singleShot(msec, this, &QObject::deleteLater);
    }

    // Out of the stack and hidden at once, deleted later.
    void leave()
    {
        if (auto *navigator = qobject_cast<Navigator *>(parentWidget()))
            navigator->removeOverlay(this);
        // Without the name, a later showSnackBar() passes over this bar while it waits for
        // deletion.
        setObjectName(QString());
        hide();
        deleteLater();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            place();
        return QFrame::eventFilter(watched, event);
    }

private:
    void place()
    {
        const QRect area = parentWidget()->rect();
        // Keeps 16 free at each side up to a width of 560: a host 400 wide gives a bar of 368 at x
        // 16, one 1000 wide a bar of 560 at x 220.
        const int width = std::min(area.width() - 32, 560);
        const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
        setGeometry((area.width() - width) / 2, area.height() - height - 24, width, height);
    }
};

} // namespace

void showSnackBar(QWidget *context, const QString &text, int msec)
{
    // The explicit empty action selects the other overload; empty glyph and label texts add no
    // widgets.
    showSnackBar(context, text, SnackBarAction{}, msec);
}

void showSnackBar(QWidget *context, const QString &text, const SnackBarAction &action, int msec, int maxLines)
{
    if (!context)
        return;
    // It joins the overlay stack the context is in (the root's when the
    // context is the window itself), else floats over the window.
    Navigator *navigator = Navigator::of(context);
    // The root navigator serves only contexts in its own window; another window hosts its bar
    // itself.
    if (!navigator && rootNavigator() && rootNavigator()->window() == context->window())
        navigator = rootNavigator();
    QWidget *host = navigator ? static_cast<QWidget *>(navigator) : context->window();
    // Replaced at once, gone later.
    for (QObject *child : host->children())
        if (auto *shown = dynamic_cast<SnackBar *>(child); shown && child->objectName() == u"snackBar")
            shown->leave();
    auto *bar = new SnackBar(host, text, msec, action, maxLines);
    if (navigator)
        navigator->addNotice(bar);
}

