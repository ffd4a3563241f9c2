/*
 * Keeps one process-wide method channel to the host, set or cleared by setHostWindowMessenger(),
 * and chooses on each bringWindowToFront() call between that channel and raising the window
 * in-process.
 */
#include "app/account/host_window_channel.h"

#include "app/account/google_sign_in_browser.h"
#include "engine/method_channel.h"

#include <QLoggingCategory>

#include <memory>

Q_LOGGING_CATEGORY(lcHostWindow, "tlm.account.window")

namespace {
std::unique_ptr<MethodChannel> &channel()
{
    static std::unique_ptr<MethodChannel> windowChannel;
    return windowChannel;
}
} // namespace

void setHostWindowMessenger(BinaryMessenger *messenger)
{
    channel() = messenger ? std::make_unique<MethodChannel>(QStringLiteral("tlm/window"), *messenger) : nullptr;
}

void bringWindowToFront()
{
    if (!channel()) {
        raiseApplicationWindow();
        return;
    }
    // The outcome reaches only this callback and is only logged, so callers get no result.
    channel()->invokeMethod(QStringLiteral("bringToFront"), {}, nullptr, [](const MethodResult &result) {
        if (!result.isSuccess())
            qCInfo(lcHostWindow) << "the host did not bring its window to the front";
    });
}
