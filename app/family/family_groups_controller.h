#pragma once

#include "app/service/api/group_api.h"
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

// The session's family groups: the groups of the own family and the joined
// groups of the shared families, who may be put into a group, unread
// counts, the open group chat and ringing group calls. It follows the
// channel's group events from its creation until its teardown.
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
    GroupCandidates candidates;               // the own family's
    bool canEdit = false;                     // the own family's reply said so
    std::optional<QString> me;                // the signed-in member's uid
    std::optional<QString> error;             // the last failed load's text
    QHash<QString, OngoingCall> ongoingCalls; // group id -> call
    QHash<QString, int> unreadCounts;         // group id -> count
    std::optional<QString> openGroupId;
    bool loaded = false;  // the first load has finished (also after a failure)
    bool loading = false;

    int totalUnread() const;
    // The group with this id, or null.
    const FamilyGroup *findGroup(const QString &groupId) const;
    // The "family" query of a request for the group: its family id when it
    // is set and is not the own family's.
    std::optional<QString> familyOf(const FamilyGroup &group) const;

    // The chat screens: the shown group and its unread count.
    void setOpenGroup(const std::optional<QString> &groupId);
    void clearUnread(const QString &groupId);

    // The realtime events of groups: "gcall", "groups" and "gchat".
    void onGroupCall(const GroupCallEvent &event);
    void onGroupsChanged();
    void onGroupChat(const GroupChatEvent &event);
    // Stops following the channel; a load under way writes nothing. Idempotent.
    void dispose();
    bool isDisposed() const { return m_disposed; }

Q_SIGNALS:
    void changed();
    void groupCallEvents(const GroupCallEvent &event);
    void chatMessages(const ChatMessage &message);

private:
    friend QCoro::Task<> loadGroups(FamilyGroupsController &controller);
    QList<QMetaObject::Connection> m_subscriptions;
    int m_loadGeneration = 0;
    bool m_disposed = false;
};

// GET /v1/groups for the own family and, with "family", for each shared
// family (only its joined groups; a failing shared family is left out).
// Success replaces groups, candidates, canEdit and me and clears the error;
// a failure of the own family's load keeps the groups and sets the error.
// Either way loaded is set and the listeners hear of it.
QCoro::Task<> loadGroups(FamilyGroupsController &controller);

// POST a new group, then reload: the reloaded group with the reply's id,
// or none when the reload does not hold it. Fails with ServiceFailure.
QCoro::Task<std::optional<FamilyGroup>> createFamilyGroup(FamilyGroupsController &controller, QString name,
                                                          QStringList parents, QStringList devices);
// PUT the changes, then reload. Fails with ServiceFailure.
QCoro::Task<> updateFamilyGroup(FamilyGroupsController &controller, FamilyGroup group, GroupChanges changes);
// DELETE the group, drop its unread count, then reload.
QCoro::Task<> deleteFamilyGroup(FamilyGroupsController &controller, FamilyGroup group);
// A proposal answer: Add sends every device of the group plus the new
// one; Skip sends only "declined".
QCoro::Task<> answerGroupProposal(FamilyGroupsController &controller, FamilyGroup group, QString deviceId, bool add);

// The session's controller, created on first use and torn down with it.
FamilyGroupsController &familyGroupsOf(SignedInSession &session);
