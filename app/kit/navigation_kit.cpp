/*
 * Opens screens as pages, dialogs or sheets and turns their closing into an awaitable result. An
 * opener picks a host, shows the screen through a Navigator or a ModalOverlay, and returns the
 * task from resultOf(), which resumes when the screen finishes. With nowhere to show it, the
 * screen is closed at once.
 */
#include "app/kit/navigation_kit.h"

#include "app/kit/modal_overlay.h"
#include "app/kit/navigator.h"
#include "app/kit/screen.h"

#include <coroutine>
#include <QPointer>

#include <cmath>

namespace {

// Tries the wanted navigator, then the other one, then the context's plain window; null when there
// is none of these.
QWidget *hostFor(QWidget *context, bool root)
{
    Navigator *navigator = root ? rootNavigator() : Navigator::of(context);
    if (!navigator)
        navigator = root ? Navigator::of(context) : rootNavigator();
    if (navigator)
        return navigator;
    return context ? context->window() : nullptr;
}

// Waits for a screen's result. (QCoro 0.8's signal awaiter, built with
// GCC 12, never resumes; this one does the same for Screen::finished.)
class ScreenResult
{
public:
    explicit ScreenResult(Screen *screen)
        : m_screen(screen)
    {
    }
    // A screen that closed while it was being opened would not signal again, so it must not be
    // waited for.
    bool await_ready() const { return !m_screen || m_screen->isFinished(); }
    void await_suspend(std::coroutine_handle<> waiting)
    {
        m_connection = QObject::connect(m_screen, &Screen::finished, m_screen, [this, waiting](const QVariant &v) {
            QObject::disconnect(m_connection);
            m_result = v;
            // Last, because resuming may destroy the coroutine frame that holds this object.
            waiting.resume();
        });
    }
    QVariant await_resume() { return m_result; }

private:
    QPointer<Screen> m_screen;
    QMetaObject::Connection m_connection;
    QVariant m_result;
};

QCoro::Task<QVariant> resultOf(Screen *screen)
{
    co_return co_await ScreenResult(screen);
}

void showOverlay(QWidget *host, Screen *screen, const ModalOverlay::Options &options)
{
    if (!host) {
        // Nowhere to show it: it closes at once without a result.
        screen->close();
        // Deleted later, as the opener still passes the screen to resultOf().
        screen->deleteLater();
        return;
    }
    new ModalOverlay(host, screen, options);
}

} // namespace

bool isWideWidth(double width)
{
    return !std::isnan(width) && width >= kWideWindowWidth;
}

bool isWideWindow(const QWidget *context)
{
    return context && isWideWidth(context->window()->width());
}

void openAdaptiveScreen(Screen *screen, QWidget *context)
{
    // Opened from a device's page: it belongs to that device.
    Navigator::DeviceScope scope(context);
    if (isWideWindow(context)) {
        ModalOverlay::Options options;
        options.kind = ModalOverlay::Kind::dialog;
        options.preferredWidth = 640;
        showOverlay(hostFor(context, false), screen, options);
        return;
    }
    if (Navigator *navigator = Navigator::of(context) ? Navigator::of(context) : rootNavigator()) {
        navigator->push(screen);
        return;
    }
    screen->close();
    screen->deleteLater();
}

QCoro::Task<QVariant> pushAdaptiveScreen(Screen *screen, QWidget *context)
{
    openAdaptiveScreen(screen, context);
    return resultOf(screen);
}

QCoro::Task<QVariant> openScreenFromHome(QWidget *home, Screen *screen)
{
    return pushAdaptiveScreen(screen, home);
}

QCoro::Task<QVariant> showAppDialog(QWidget *context, Screen *content)
{
    // This function is no coroutine, so the scope ends when the dialog is up. Held across a wait,
    // it would claim unrelated layers opened in the meantime.
    Navigator::DeviceScope scope(context);
    return showDialogOver(hostFor(context, true), content);
}

QCoro::Task<QVariant> showDialogOver(QWidget *host, Screen *content)
{
    ModalOverlay::Options options;
    options.kind = ModalOverlay::Kind::dialog;
    options.preferredWidth = 400;
    showOverlay(host, content, options);
    return resultOf(content);
}

QCoro::Task<QVariant> showModalSheet(QWidget *context, Screen *content, const SheetOptions &sheet)
{
    ModalOverlay::Options options;
    options.kind = ModalOverlay::Kind::sheet;
    // On a host 800 high, 9/16 allows 450. The safe area lowers a full 1.0 to 0.94 and leaves 9/16
    // as it is; an explicit fraction replaces either.
    double fraction = sheet.scrollControlled.value_or(false) ? 1.0 : 9.0 / 16.0;
    if (sheet.useSafeArea)
        fraction = std::min(fraction, 0.94);
    if (sheet.maxHeightFraction)
        fraction = *sheet.maxHeightFraction;
    options.maxHeightFraction = fraction;
    options.dragToClose = sheet.enableDrag;
    Navigator::DeviceScope scope(context);
    showOverlay(hostFor(context, false), content, options);
    return resultOf(content);
}

bool resultIsTrue(const QVariant &result)
{
    // The type is checked first because toBool() also converts, for example, the number 1 to true.
    return result.typeId() == QMetaType::Bool && result.toBool();
}
