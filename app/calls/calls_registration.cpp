#include "app/calls/calls_registration.h"

#include "app/calls/call_choice_sheet.h"
#include "app/calls/call_screen.h"
#include "app/calls/call_texts.h"
#include "app/calls/group_call_screen.h"
#include "app/calls/group_ring_listener.h"
#include "app/family/group_call_opener.h"
#include "app/l10n/history_text.h"
#include "app/calls/ios_call_flow.h"
#include "app/calls/ring_listener.h"
#include "app/calls/ringtone.h"
#include "app/home/home_destinations.h"
#include "app/home/home_screen.h"
#include "app/kit/access_rules.h"
#include "app/kit/device_card_actions.h"
#include "app/service/signed_in_session.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/navigator.h"
#include "app/service/detached_task.h"
#include "app/service/family_store.h"

#include <QPointer>

bool deviceCallShown(const FamilyStore &store, const ChildDevice &device)
{
    if (!canManageDevice(store, device) || !hasFeatureAccess(store, device, QStringLiteral("call")))
        return false;
    // An iPhone or iPad always offers it (the flow checks the feature);
    // other devices only when their child program takes in-app calls.
    return device.platform == DevicePlatform::ios || device.status.features.contains(QStringLiteral("call"));
}

void openOutgoingCall(SignedInSession &session, webrtc::MediaEngine &engine, const ChildDevice &device, bool video)
{
    if (Navigator *navigator = rootNavigator()) {
        Navigator::DeviceScope scope(device.id);
        navigator->pushOverAll(new CallScreen(session, engine, device, video, false, std::nullopt));
    }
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

void registerGroupCalls(const std::function<webrtc::MediaEngine &()> &engine)
{
    // The group chat's "Video call", "Voice call" and "Join call".
    setGroupCallOpener([engine](const GroupCallRequest &request) {
        Navigator *navigator = request.context ? Navigator::of(request.context) : nullptr;
        if (!navigator)
            navigator = rootNavigator();
        Navigator::DeviceScope scope{QString()};
        if (navigator)
            navigator->pushOverAll(new GroupCallScreen(request.session, engine(), request.group, request.video, request.callId));
    });
    setHomeStartHook(QStringLiteral("calls.groupRings"), [engine](QWidget *home) {
        if (auto *screen = qobject_cast<HomeScreen *>(home))
            new GroupRingListener(screen->session(), engine, home);
    });
}

void registerCalls(std::function<webrtc::MediaEngine &()> engine, BinaryMessenger *messenger)
{
    setDeviceCardAction(QStringLiteral("call"), kCallCardOrder,
                        [engine](SignedInSession &session, const ChildDevice &device) -> std::optional<DeviceCardAction> {
                            if (!deviceCallShown(session.store(), device))
                                return std::nullopt;
                            SignedInSession *state = &session;
                            const QString id = device.id;
                            return DeviceCardAction{QStringLiteral("statusCard.call"), QStringLiteral("📞"),
                                                    historyText(QStringLiteral("call")), [state, id, engine](QWidget *context) {
                                                        const ChildDevice *current = state->store().state().device(id);
                                                        if (!current)
                                                            return;
                                                        if (current->platform == DevicePlatform::ios)
                                                            callChildAction(*state, *current, context, engine);
                                                        else
                                                            offerInAppCall(*state, *current, context, engine);
                                                    }};
                        });
    setHomeStartHook(QStringLiteral("calls.rings"), [engine](QWidget *home) {
        if (auto *screen = qobject_cast<HomeScreen *>(home))
            new RingListener(screen->session(), engine, home);
    });
    registerGroupCalls(engine);
    if (messenger)
        Ringtone::instance().attachMessenger(*messenger);
}
