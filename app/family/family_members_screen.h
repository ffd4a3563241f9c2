#pragma once

#include "app/kit/keyed_list_model.h"
#include "app/kit/screen.h"
#include "app/service/family_member.h"

#include <QCoroTask>

#include <functional>
#include <optional>

class QPushButton;
class QStackedLayout;
class QWidget;
class SignedInSession;

// One entry of a member's (or a shared family's) menu.
struct MemberMenuItem {
    QString value; // "name", "scope", "perms", "full", "view", "remove", "leave"
    QString label;
    bool warning = false;
    bool operator==(const MemberMenuItem &) const = default;
};
// The member menu for the signed-in role: "name" always; the rest only for
// an owner and a member who is not the owner.
QList<MemberMenuItem> memberActionItems(MemberRole signedInRole, const FamilyMember &member);
QList<MemberMenuItem> leaveActionItems();
// "Only: Lock / unlock, ..." of a full member's features in the fixed order,
// each label cut before " (".
QString memberPermissionLine(const std::set<QString> &perms);

// One row of the members page: the role line, a member, an invitation, a
// shared family, a heading or the leave button.
struct MembersRow {
    enum class Kind { roleLine, member, pendingHeading, invitation, sharedHeading, shared, leave };
    QString key;
    Kind kind = Kind::member;
    std::optional<FamilyMember> member;
    std::optional<FamilyInvitation> invitation;
    std::optional<FamilyMembership> shared;
    QString detail; // the devices of a shared family, the role text
    bool operator==(const MembersRow &) const = default;
};

class MembersListModel : public KeyedListModel<MembersRow>
{
    Q_OBJECT
public:
    explicit MembersListModel(QObject *parent = nullptr);
    QVariant data(const QModelIndex &index, int role) const override;
};

// Who manages the family: the signed-in parent's role, every member with
// role, scope and features, the invitations nobody answered yet, the other
// families the parent co-manages, and leaving this family. The owner
// invites and manages members here; a pushed "members" or "scope" reloads
// the open page.
class FamilyMembersScreen : public Screen
{
    Q_OBJECT
public:
    using LocalLockConfirm = std::function<QCoro::Task<bool>(QWidget *context, QString reason)>;
    explicit FamilyMembersScreen(SignedInSession &session, LocalLockConfirm localLock = {}, QWidget *parent = nullptr);

    MembersListModel &model() const { return *m_model; }
    void reloadMembers();
    // Runs a menu choice for a member or a shared family.
    void onMemberMenuChoice(const FamilyMember &member, const QString &value);
    void leaveSharedFamily(const FamilyMembership &membership);
    void leaveFamily();
    void inviteCoManager();
    void cancelInvitation(const FamilyInvitation &invitation);

protected:
    void setupContent() override;
    void apply() override;

private:
    QList<MembersRow> rows() const;
    QWidget *buildRow(const QModelIndex &index, QWidget *parent);
    void fillRow(QWidget *row, const MembersRow &data);
    // Awaits the action; a service refusal shows its text for 4 s; then the
    // list reloads while the page is shown.
    void runMemberAction(std::function<QCoro::Task<>()> action);
    static QCoro::Task<> load(FamilyMembersScreen *screen);

    SignedInSession &m_session;
    LocalLockConfirm m_localLock;
    MembersListModel *m_model;
    std::optional<QList<FamilyMember>> m_members; // the finished load
    std::optional<QString> m_loadError;
    int m_loadGeneration = 0;
    int m_seenCounter = 0;
    QStackedLayout *m_stack = nullptr;
    QWidget *m_progress = nullptr;
    QWidget *m_error = nullptr;
    QWidget *m_list = nullptr;
    QPushButton *m_invite = nullptr;
};
