/*
 * Shows a short notice for a new chat message while the home screen is in view. startChatNotices
 * connects the store and the groups controller to the two alert functions, which drop messages
 * that need no notice and otherwise build the text and an action that opens the chat. The action
 * runs later, if at all, so it checks its guarded pointers first.
 */
#include "app/family/chat_notices.h"

#include "app/family/device_chat_screen.h"
#include "app/family/family_groups_controller.h"
#include "app/family/group_chat_screen.h"
#include "app/kit/modal_overlay.h"
#include "app/kit/navigator.h"
#include "app/kit/screen_texts.h"
#include "app/kit/snack_bar.h"
#include "app/l10n/live_session_text.h"
#include "app/service/detached_task.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"

#include <QPointer>

namespace {

constexpr int kNoticeMsec = 5000;

// A notice shows at most four lines of its text.
constexpr int kNoticeLines = 4;

} // namespace

bool isHomeShown(const QWidget *home)
{
    if (!home || !home->isVisible())
        return false;
    // Home counts as on top when it is the top page or lies inside it. Without a navigator, or
    // with an empty one, this test is skipped.
    if (const Navigator *navigator = Navigator::of(home)) {
        if (navigator->top() && !navigator->top()->isAncestorOf(home) && navigator->top() != home)
            return false;
    }
    // The whole window is searched, since an overlay that covers home need not be its child.
    for (const ModalOverlay *overlay : home->window()->findChildren<ModalOverlay *>()) {
        if (overlay->isVisible())
            return false;
    }
    return true;
}

void showDeviceChatAlert(QWidget *home, SignedInSession &session, const DeviceChatMessage &message)
{
    if (!message.fromChild)
        return;
    const FamilyState &state = session.store().state();
    if (state.openChatDeviceId == message.deviceId)
        return;
    const ChildDevice *device = state.device(message.deviceId);
    if (!isHomeShown(home) || !device)
        return;
    // A device without a child name is announced by its own name.
    const QString name = !device->childName.isEmpty() ? device->childName : device->name;
    // The guard turns null when home is destroyed. The session is held by a plain pointer, so it
    // must outlive home.
    QPointer<QWidget> context(home);
    SignedInSession *s = &session;
    const QString id = message.deviceId;
    showSnackBar(home, name + QStringLiteral(": ") + message.text,
                 SnackBarAction{QStringLiteral("💬"), liveSessionText(QStringLiteral("chat.action")),
                                [context, s, id] {
                                    if (context)
                                        openDeviceChat(*s, id, context);
                                }},
                 kNoticeMsec, kNoticeLines);
}

void showGroupChatAlert(QWidget *home, FamilyGroupsController &groups, const ChatMessage &message)
{
    if (groups.openGroupId == message.groupId)
        return;
    // Only a matching account marks the message as the parent's own; one from a parent without an
    // account still gives a notice.
    if (!message.fromChild && message.uid && message.uid == groups.me)
        return;
    if (!isHomeShown(home))
        return;
    const FamilyGroup *group = groups.findGroup(message.groupId);
    // A group that is not found, perhaps because the groups are still loading, gets the general
    // title.
    const QString title = group ? group->name : groupText(QStringLiteral("grp.title"));
    QPointer<QWidget> context(home);
    QPointer<FamilyGroupsController> controller(&groups);
    const QString id = message.groupId;
    showSnackBar(home, title + QStringLiteral(" · ") + message.by + QStringLiteral(": ") + message.text,
                 SnackBarAction{QStringLiteral("👪"), liveSessionText(QStringLiteral("chat.action")),
                                [context, controller, id] {
                                    if (context && controller)
                                        openGroupChat(*controller, id, context);
                                }},
                 kNoticeMsec, kNoticeLines);
}

void startChatNotices(QWidget *home, SignedInSession &session)
{
    FamilyGroupsController &groups = familyGroupsOf(session);
    SignedInSession *s = &session;
    // Home is the context object, so the connection ends with it and the captured pointer stays
    // valid in the handler.
    QObject::connect(&session.store(), &FamilyStore::chatMessages, home,
                     [home, s](const DeviceChatMessage &m) { showDeviceChatAlert(home, *s, m); });
    QObject::connect(&groups, &FamilyGroupsController::chatMessages, home,
                     [home, g = &groups](const ChatMessage &m) { showGroupChatAlert(home, *g, m); });
    // Loading starts after both connections, so messages signalled meanwhile already reach the
    // handlers.
    startDetached(loadGroups(groups));
}
