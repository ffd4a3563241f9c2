/*
 * Builds the root application and offers two helpers for the moments after it: running work once
 * the first frame is out, and swapping the first screen. The delayed work is carried by an object
 * owned by the window, so it is dropped if the window is destroyed first.
 */
#include "app/kit/start_application.h"

#include "app/kit/language_choice.h"
#include "app/kit/navigator.h"
#include "app/kit/open_source_notices.h"
#include "app/kit/root_application.h"
#include "app/kit/settings_notice.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace {

// Watches one widget for its first paint; runs the action on the next turn
// of the event loop, when that frame has been flushed, then goes away.
class FirstFrameAction : public QObject
{
public:
    FirstFrameAction(QWidget *window, std::function<void()> action)
        : QObject(window)
        , m_action(std::move(action))
    {
        window->installEventFilter(this);
        QTimer::singleShot(kFallbackMs, this, [this] { run(); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter sees the event before the widget paints, so the action is only queued here.
        // Further paints before it runs queue nothing more.
        if (event->type() == QEvent::Paint && !m_scheduled) {
            m_scheduled = true;
            QTimer::singleShot(0, this, [this] { run(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static constexpr int kFallbackMs = 1000;

    void run()
    {
        if (!m_action)
            return;
        // Both timers can end here, and the emptied member makes the second call return. The
        // action runs last and from a local copy, since it may destroy the window and this object
        // with it.
        const std::function<void()> action = std::move(m_action);
        m_action = nullptr;
        parent()->removeEventFilter(this);
        deleteLater();
        action();
    }

    std::function<void()> m_action;
    bool m_scheduled = false;
};

} // namespace

RootApplication *startShell(std::function<Screen *()> firstScreen)
{
    static bool noticesRegistered = false;
    if (!noticesRegistered) {
        noticesRegistered = true;
        registerLicense(registerOwnNotices);
        registerLibraryNotices();
    }
    restoreSavedLanguage();
    auto *root = new RootApplication(std::move(firstScreen));
    tellOnceIfSettingsCannotBeSaved(root);
    return root;
}

void afterFirstFrame(QWidget *window, std::function<void()> action)
{
    new FirstFrameAction(window, std::move(action));
}

void replaceFirstScreen(RootApplication *root, Screen *next)
{
    Navigator *navigator = root->navigator();
    // Read before the push, after which the top may be the new screen.
    Screen *first = navigator->top();
    navigator->push(next);
    if (first && first != next)
        first->close();
}
