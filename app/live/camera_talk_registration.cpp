#include "app/live/camera_talk_registration.h"

#include "app/home/home_destinations.h"
#include "app/kit/access_rules.h"
#include "app/kit/device_card_actions.h"
#include "app/kit/device_chat_extras.h"
#include "app/kit/screen.h"
#include "app/kit/app_theme.h"
#include "app/l10n/live_session_text.h"
#include "app/live/camera_screen.h"
#include "app/live/live_destinations.h"
#include "app/live/talk_panel.h"
#include "app/live/talk_session.h"
#include "platform/webrtc/data_channel.h"
#include "platform/webrtc/peer_connection.h"
#include "app/service/detached_task.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"

#include <QPushButton>

namespace {

constexpr int kCameraOrder = 8;

DeviceChatExtras talkInChat(SignedInSession &session, const QString &deviceId, Screen *chat,
                            const std::function<webrtc::MediaEngine &()> &engine)
{
    const ChildDevice *device = session.store().state().device(deviceId);
    if (!device || !canManageDevice(session.store(), *device) || !cameraUsesTalkSession(*device))
        return {};
    auto *talk = new TalkSession(session, engine(), *device, chat);
    auto *button = new QPushButton(QStringLiteral("🔊 ") + liveSessionText(QStringLiteral("talk.button")), chat);
    button->setObjectName(QStringLiteral("chat.talkButton"));
    setStyleRole(button, QStringLiteral("text"));
    auto *panel = new TalkPanel(talk, childLabel(*device), chat);
    const auto sync = [talk, button, panel] {
        button->setVisible(!talk->isActive());
        panel->setVisible(talk->phase() != TalkPhase::idle);
    };
    sync();
    QObject::connect(talk, &TalkSession::changed, button, sync);
    // The parent speaks as soon as the connection is up.
    QObject::connect(button, &QPushButton::clicked, talk, [talk] { startDetached(talk->start(true)); });
    QObject::connect(chat, &Screen::finished, talk, [talk] { talk->dispose(); });
    return {button, panel};
}

} // namespace

bool supportsCamera(const ChildDevice &device)
{
    if (device.platform == DevicePlatform::windows || device.platform == DevicePlatform::macos)
        return deviceSupportsFeature(device.status, QStringLiteral("camera"));
    if (device.platform == DevicePlatform::android)
        return device.status.hardware.value(QStringLiteral("camera"), true);
    return false;
}

void registerCameraAndTalk(std::function<webrtc::MediaEngine &()> engine)
{
    setHomeDestination(QStringLiteral("camera"), [engine](const HomeContext &home) {
        if (home.device)
            openFullPage(new CameraScreen(home.session, engine(), *home.device), home.context);
    });
    setDeviceCardAction(QStringLiteral("camera"), kCameraOrder,
                        [](SignedInSession &session, const ChildDevice &device) -> std::optional<DeviceCardAction> {
                            if (!supportsCamera(device) || !hasFeatureAccess(session.store(), device, QStringLiteral("call")))
                                return std::nullopt;
                            SignedInSession *state = &session;
                            const QString id = device.id;
                            return DeviceCardAction{QStringLiteral("statusCard.camera"), QStringLiteral("📷"),
                                                    liveSessionText(QStringLiteral("cam.action")),
                                                    [state, id](QWidget *context) {
                                                        const ChildDevice *current = state->store().state().device(id);
                                                        if (!current || !context)
                                                            return;
                                                        if (HomeOpener open = homeDestination(QStringLiteral("camera")))
                                                            open({*state, context, current});
                                                    }};
                        });
    setDeviceChatExtras([engine](SignedInSession &session, const QString &deviceId, Screen *chat) {
        return talkInChat(session, deviceId, chat, engine);
    });
}
