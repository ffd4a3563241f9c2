#include "app/calls/calls_registration.h"

#include "app/calls/call_choice_sheet.h"
#include "app/calls/call_screen.h"
#include "app/calls/call_texts.h"
#include "app/l10n/history_text.h"
#include "app/calls/ios_call_flow.h"
#include "app/calls/ring_listener.h"
#include "app/calls/ringtone.h"
#include "app/home/home_destinations.h"
#include "app/home/home_screen.h"
#include "app/kit/device_call_entry.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/navigator.h"
#include "app/service/detached_task.h"

#include <QPointer>

void openOutgoingCall(SignedInSession &session, webrtc::MediaEngine &engine, const ChildDevice &device, bool video)
{
    if (Navigator *navigator = rootNavigator())
        navigator->push(new CallScreen(session, engine, device, video, false, std::nullopt));
}

namespace {

QCoro::Task<> chooseKindAndCall(SignedInSession *session, ChildDevice device, QWidget *context,
                                std::function<webrtc::MediaEngine &()> engine)
{
    QPointer<QWidget> page(context);
    auto *sheet = new CallChoiceSheet(historyText(QStringLiteral("callTitle")), {},
                                      {{QStringLiteral("video"), callText(QStringLiteral("video")), {}},
                                       {QStringLiteral("audio"), callText(QStringLiteral("audio")), {}}});
    const QVariant choice = co_await showModalSheet(page, sheet);
    if (!page || !choice.isValid())
        co_return;
    openOutgoingCall(*session, engine(), device, choice.toString() == QLatin1String("video"));
}

} // namespace

void offerInAppCall(SignedInSession &session, const ChildDevice &device, QWidget *context,
                    const std::function<webrtc::MediaEngine &()> &engine)
{
    startDetached(chooseKindAndCall(&session, device, context, engine));
}

void registerCalls(std::function<webrtc::MediaEngine &()> engine, BinaryMessenger *messenger)
{
    setDeviceCallEntry({[] { return historyText(QStringLiteral("call")); },
                        [engine](SignedInSession &session, const ChildDevice &device, QWidget *context) {
                            if (device.platform == DevicePlatform::ios)
                                callChildAction(session, device, context, engine);
                            else
                                offerInAppCall(session, device, context, engine);
                        }});
    setHomeStartHook(QStringLiteral("calls.rings"), [engine](QWidget *home) {
        if (auto *screen = qobject_cast<HomeScreen *>(home))
            new RingListener(screen->session(), engine, home);
    });
    if (messenger)
        Ringtone::instance().attachMessenger(*messenger);
}
