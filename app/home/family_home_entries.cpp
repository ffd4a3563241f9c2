#include "app/home/family_home_entries.h"

#include "app/family/chat_notices.h"
#include "app/family/device_chat_screen.h"
#include "app/family/family_groups_controller.h"
#include "app/family/family_groups_screen.h"
#include "app/family/family_members_screen.h"
#include "app/home/home_destinations.h"
#include "app/home/home_screen.h"
#include "app/home/screen_start_hooks.h"
#include "app/kit/access_rules.h"
#include "app/kit/device_card_actions.h"
#include "app/kit/navigation_kit.h"
#include "app/l10n/live_session_text.h"
#include "app/service/child_device.h"
#include "app/service/detached_task.h"
#include "app/service/family_store.h"
#include "app/service/family_sync.h"
#include "app/service/signed_in_session.h"

namespace {

// The chat button's place on the device card (after lock, extra time and
// the quick block).
constexpr int kChatOrder = 4;

std::optional<DeviceCardAction> chatAction(SignedInSession &session, const ChildDevice &device)
{
    const bool desktop = device.platform == DevicePlatform::windows || device.platform == DevicePlatform::macos;
    const bool offered = (desktop && deviceSupportsFeature(device.status, QStringLiteral("chat"))) || device.platform == DevicePlatform::ios;
    if (!offered || !hasFeatureAccess(session.store(), device, QStringLiteral("chat")))
        return std::nullopt;
    QString label = liveSessionText(QStringLiteral("chat.action"));
    const int unread = session.store().state().unreadChatCounts.value(device.id);
    if (unread >= 1)
        label += QStringLiteral(" (%1)").arg(unread);
    SignedInSession *s = &session;
    const QString id = device.id;
    return DeviceCardAction{QStringLiteral("statusCard.chat"), QStringLiteral("💬"), label,
                            [s, id](QWidget *context) { openDeviceChat(*s, id, context); }};
}

} // namespace

void registerFamilyHomeEntries(FamilyMembersScreen::LocalLockConfirm localLock)
{
    setHomeDestination(QStringLiteral("groups"), [](const HomeContext &home) {
        openAdaptiveScreen(new FamilyGroupsScreen(familyGroupsOf(home.session)), home.context);
    });
    setHomeDestination(QStringLiteral("members"), [localLock](const HomeContext &home) {
        openAdaptiveScreen(new FamilyMembersScreen(home.session, localLock), home.context);
    });
    setHomeStartHook(QStringLiteral("chats"), [](QWidget *widget) {
        auto *home = qobject_cast<HomeScreen *>(widget);
        if (!home)
            return;
        startChatNotices(home, home->session());
        SignedInSession *session = &home->session();
        observeAppLifecycle(home, [session](bool foreground) {
            if (foreground && !session->isClosed())
                startDetached(session->family().refresh());
        });
    });
    setDeviceCardAction(QStringLiteral("chat"), kChatOrder, &chatAction);
}
