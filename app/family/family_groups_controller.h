#pragma once

#include "app/service/chat_message.h"
#include "app/service/family_group.h"
#include "app/service/realtime_events.h"

#include <QCoroTask>
#include <QHash>
#include <QMetaObject>
#include <QObject>
#include <QString>

#include <optional>

class SignedInSession;

// The store's companion for family group chats: the groups of the own and
// the shared families, unread counts and ringing group calls. It follows
// the store's group event stream from its creation until its teardown.
class FamilyGroupsController : public QObject {
    Q_OBJECT
public:
    struct OngoingCall {
        QString by;
        QString callId;
        bool video = true;
        bool operator==(const OngoingCall &) const = default;
    };

    explicit FamilyGroupsController(SignedInSession &session);
    ~FamilyGroupsController() override;

    SignedInSession &session;
    QList<FamilyGroup> groups;
    QHash<QString, OngoingCall> ongoingCalls; // group id -> call
    QHash<QString, int> unreadCounts;         // group id -> count
    std::optional<QString> openGroupId;
    bool loaded = false;  // the first load has finished (also after a failure)
    bool loading = false;

    int totalUnread() const;

    // The realtime events of groups: "gcall", "groups" and "gchat".
    void onGroupCall(const GroupCallEvent &event);
    void onGroupsChanged();
    void onGroupChat(const GroupChatEvent &event);
    // Stops following the store; idempotent.
    void dispose();

Q_SIGNALS:
    void changed();
    void groupCallEvents(const GroupCallEvent &event);
    void chatMessages(const ChatMessage &message);

private:
    friend QCoro::Task<> loadGroups(FamilyGroupsController &controller);
    QList<QMetaObject::Connection> m_subscriptions;
    int m_loadGeneration = 0;
};

// GET /v1/groups for the own family and, with "family", for each shared
// family; replaces the groups and notifies. A failed load keeps the old list.
QCoro::Task<> loadGroups(FamilyGroupsController &controller);

// The store's controller, created on first use and kept with the store
// (a child object of it: it goes when the store goes).
FamilyGroupsController &familyGroupsOf(SignedInSession &session);
