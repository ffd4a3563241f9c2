/*
 * Lists the family's members, pending invitations and shared families as cards, with the actions
 * on each. load() fetches the members into m_members, rows() joins them with the store's state
 * into keyed rows, and apply() gives those to the model and picks the progress, error or list
 * page. Renaming, changing access, removing and cancelling go through runMemberAction, which
 * awaits the request, reports a failure and loads the members again, so the cards follow a reply
 * and not a local edit. The coroutines may outlive the screen and therefore hold it by QPointer.
 */
#include "app/family/family_members_screen.h"

#include "app/l10n/list_text.h"
#include "app/family/access_scope_chooser.h"
#include "app/family/family_membership_actions.h"
#include "app/family/family_page_parts.h"
#include "app/family/feature_scope_chooser.h"
#include "app/family/invite_code_sheet.h"
#include "app/family/invite_sheet.h"
#include "app/family/member_access_sheets.h"
#include "app/family/member_changes.h"
#include "app/family/member_labels.h"
#include "app/kit/app_theme.h"
#include "app/kit/confirm_dialog.h"
#include "app/kit/letter_avatar.h"
#include "app/kit/model_widget_list.h"
#include "app/kit/popup_menu.h"
#include "app/kit/retry_message.h"
#include "app/kit/screen_texts.h"
#include "app/kit/section_header.h"
#include "app/kit/snack_bar.h"
#include "app/kit/vertical_scroll_area.h"
#include "app/l10n/current_catalogue.h"
#include "app/l10n/user_text.h"
#include "app/service/api/service_api.h"
#include "app/service/detached_task.h"
#include "app/service/family_store.h"
#include "app/service/family_sync.h"
#include "app/service/service_failure.h"
#include "app/service/signed_in_session.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// An empty name counts as no name, and then the e-mail address is used. The result may be empty;
// fillRow replaces that with a fallback text, but only after it has made the avatar.
QString memberTitle(const FamilyMember &m)
{
    if (m.name && !m.name->isEmpty())
        return *m.name;
    if (m.email)
        return *m.email;
    return {};
}

// A device as the member cards list it: child name, " · ", device name.
QString childAndDeviceName(const ChildDevice &d)
{
    // A child name of only blanks counts as none, so the device name stands alone; "Mia" and
    // "Tablet" give "Mia · Tablet".
    const QString child = d.childName.trimmed();
    return child.isEmpty() ? d.name : child + QStringLiteral(" · ") + d.name;
}

// Picks the store's devices that carry this family's id, in the store's order. The line therefore
// follows changes of the device list without a new member load.
QString sharedDevicesLine(const FamilyState &state, const QString &familyId)
{
    QStringList parts;
    for (const ChildDevice &d : state.devices) {
        if (d.familyId == familyId)
            parts << childAndDeviceName(d);
    }
    return joinedList(parts);
}

// The devices a pending invitation's scope covers, by child or by device.
QStringList invitationDeviceNames(const AccessScope &scope, const QList<ChildDevice> &devices)
{
    QStringList names;
    for (const ChildDevice &d : devices) {
        // One test with two ways to match, so a device covered both through its child and by its
        // own id is still named once.
        if (scope.children.contains(childKeyOf(d.childName)) || scope.devices.contains(d.id))
            names << childAndDeviceName(d);
    }
    return names;
}

// Wraps its text by default; fillRow switches that off for an e-mail address in the badge row. The
// object name makes the label findable in the card.
QLabel *smallSecondary(const QString &text, const QString &name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setFont(appFont(TextStyle::note, currentTheme().small));
    setStyleRole(label, QStringLiteral("secondary"));
    return label;
}

} // namespace

// Renaming is offered whenever the menu is; fillRow decides who gets a menu. The rest needs a
// signed-in owner and a member who is not one. A full member then gets name, scope, perms, view
// and remove; a view-only member gets name, scope, full and remove, so the role already held is
// not offered. The first string of an item is the value that onMemberMenuChoice compares, so the
// two must change together.
QList<MemberMenuItem> memberActionItems(MemberRole signedInRole, const FamilyMember &member)
{
    const S &s = currentCatalogue();
    QList<MemberMenuItem> items{{QStringLiteral("name"), s.familyDisplayNameChange(), false}};
    if (signedInRole != MemberRole::owner || member.role == MemberRole::owner)
        return items;
    items.append({QStringLiteral("scope"), s.familyChooseDevices(), false});
    if (member.role == MemberRole::full)
        items.append({QStringLiteral("perms"), memberScopeText(QStringLiteral("title")), false});
    if (member.role != MemberRole::full)
        items.append({QStringLiteral("full"), s.familySwitchToFullAccess(), false});
    if (member.role != MemberRole::view)
        items.append({QStringLiteral("view"), s.familySwitchToViewOnly(), false});
    items.append({QStringLiteral("remove"), s.familyRemoveFromFamily(), true});
    return items;
}

// The value "leave" has no branch in onMemberMenuChoice: fillRow connects this entry straight to
// leaveSharedFamily.
QList<MemberMenuItem> leaveActionItems()
{
    return {{QStringLiteral("leave"), currentCatalogue().familyStopCoManaging(), true}};
}

// Goes through memberFeatureKeys() and not through the set, so the labels come in that list's
// order and a key it does not know is left out.
QString memberPermissionLine(const std::set<QString> &perms)
{
    QStringList parts;
    for (const QString &key : memberFeatureKeys()) {
        if (!perms.contains(key))
            continue;
        const QString label = memberScopeText(key);
        // Drops an explanation in brackets to keep the line short: "Places (map and history)"
        // becomes "Places", and a label without " (" stays whole.
        const qsizetype cut = label.indexOf(QStringLiteral(" ("));
        parts << (cut < 0 ? label : label.left(cut));
    }
    QString line = memberScopeText(QStringLiteral("only"));
    line.replace(QStringLiteral("{list}"), joinedList(parts));
    return line;
}

MembersListModel::MembersListModel(QObject *parent)
    : KeyedListModel<MembersRow>([](const MembersRow &r) { return r.key; }, parent)
{
}

// The display text is the row's key, not something to read; the cards are drawn from the
// MembersRow itself.
QVariant MembersListModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::DisplayRole && checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return at(index.row()).key;
    return KeyedListModel<MembersRow>::data(index, role);
}

FamilyMembersScreen::FamilyMembersScreen(SignedInSession &session, LocalLockConfirm localLock, QWidget *parent)
    : Screen(parent), m_session(session), m_localLock(std::move(localLock)), m_model(new MembersListModel(this))
{
    setObjectName(QStringLiteral("familyMembersScreen"));
    // Room for the list also as a dialog-style window.
    setMinimumHeight(560);
    // Taken before the connection is made, so only changes counted after this point cause a
    // reload; the first load is started at the end anyway.
    m_seenCounter = session.store().state().familyChangeCount;
    // Tells two kinds of change apart. A new value of familyChangeCount means that the member list
    // may be out of date and has to be fetched again. The other changes only touch store data that
    // the cards show, such as roles, shared families and device names, so drawing again is enough.
    connect(&session.store(), &FamilyStore::changed, this, [this](const FamilyChange &what) {
        const int counter = m_session.store().state().familyChangeCount;
        if (counter != m_seenCounter) {
            m_seenCounter = counter;
            reloadMembers();
            return;
        }
        if (what.members || what.family || what.deviceList || !what.devices.isEmpty())
            refresh();
    });
    auto *f5 = new QShortcut(QKeySequence::Refresh, this);
    // Keeps F5 to this screen and its children, so it does not clash with the same key elsewhere
    // in the window.
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, &FamilyMembersScreen::reloadMembers);
    reloadMembers();
}

void FamilyMembersScreen::reloadMembers()
{
    startDetached(load(this));
}

// Only the newest load may write. Each call takes the next number: after two quick reloads, 1 and
// 2, the reply to 1 finds m_loadGeneration at 2 and is dropped, whichever arrives first. The
// outcome waits in local variables, so that one check for a destroyed screen or a newer load
// covers success and failure alike.
QCoro::Task<> FamilyMembersScreen::load(FamilyMembersScreen *screen)
{
    QPointer<FamilyMembersScreen> self(screen);
    const int generation = ++screen->m_loadGeneration;
    std::optional<QList<FamilyMember>> members;
    std::optional<QString> error;
    try {
        const QList<FamilyMember> loaded = co_await screen->m_session.family().loadMembers();
        members = loaded;
    } catch (const ServiceFailure &e) {
        error = userText(e);
    }
    if (!self || generation != self->m_loadGeneration)
        co_return;
    // A success also clears an earlier error. A failure fills the error page only if no members
    // were ever loaded; otherwise the old list stays and the text appears in a snack bar. The
    // error is set in both failure branches, since members is empty only after the catch.
    if (members) {
        self->m_members = members;
        self->m_loadError.reset();
    } else if (!self->m_members) {
        self->m_loadError = error;
    } else {
        showSnackBar(self, *error);
    }
    self->refresh();
}

// Fixes the order of the page: role line, members, the owner's pending invitations, shared
// families and the leave button. The prefixes "m:", "i:" and "s:" keep keys unique even if a
// member, an invitation and a family had the same id. Headings appear only with at least one entry
// below them.
QList<MembersRow> FamilyMembersScreen::rows() const
{
    const S &s = currentCatalogue();
    const FamilyState &state = m_session.store().state();
    const bool owner = state.role == MemberRole::owner;
    QList<MembersRow> out;
    MembersRow role;
    role.key = QStringLiteral("role");
    role.kind = MembersRow::Kind::roleLine;
    role.detail = owner ? membersText(QStringLiteral("mem.ownerLine")) : s.familyCoManageWithRole(memberRoleLabel(state.role).toLower());
    out.append(role);
    bool leave = false;
    for (const FamilyMember &m : m_members.value_or(QList<FamilyMember>{})) {
        MembersRow r;
        r.key = QStringLiteral("m:") + m.uid;
        r.kind = MembersRow::Kind::member;
        r.member = m;
        // fillRow does not print this text for a member; it builds the summary from the scope and
        // the store. Holding the names in the row makes the row itself differ when a device is
        // renamed, although the member has not changed.
        r.detail = m.scope && m.role != MemberRole::owner ? joinedList(scopeSummaryNames(*m.scope, memberScopeCandidates(m_session.store()))) : QString();
        out.append(r);
        // Set only if the signed-in person is in the list and is not the owner, so an owner gets
        // no leave button, and neither does anyone before the members are loaded.
        leave = leave || (m.me && m.role != MemberRole::owner);
    }
    if (owner && !state.pendingInvitations.isEmpty()) {
        out.append({QStringLiteral("pendingHeading"), MembersRow::Kind::pendingHeading, {}, {}, {}, membersText(QStringLiteral("mem.pending"))});
        for (const FamilyInvitation &i : state.pendingInvitations)
            out.append({QStringLiteral("i:") + i.id, MembersRow::Kind::invitation, {}, i, {}, {}});
    }
    if (!state.sharedMemberships.isEmpty()) {
        out.append({QStringLiteral("sharedHeading"), MembersRow::Kind::sharedHeading, {}, {}, {}, s.familyOtherFamiliesHeading()});
        for (const FamilyMembership &f : state.sharedMemberships)
            out.append({QStringLiteral("s:") + f.familyId, MembersRow::Kind::shared, {}, {}, f, sharedDevicesLine(state, f.familyId)});
    }
    if (leave)
        out.append({QStringLiteral("leave"), MembersRow::Kind::leave, {}, {}, {}, {}});
    return out;
}

// Makes the three pages between which apply() switches, and the widgets it uses unchecked, so this
// must come first.
void FamilyMembersScreen::setupContent()
{
    const S &s = currentCatalogue();
    auto *column = new QVBoxLayout(body());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const PageBar top = pageBar(this, s.familyCoManagers(), body());
    QWidget *bar = top.bar;
    QHBoxLayout *barRow = top.row;
    QToolButton *refreshButton = pageBarButton(QStringLiteral("⟳"), membersText(QStringLiteral("mem.refresh")), QStringLiteral("membersRefresh"), bar);
    connect(refreshButton, &QToolButton::clicked, this, &FamilyMembersScreen::reloadMembers);
    barRow->addWidget(refreshButton);
    m_invite = new QPushButton(QStringLiteral("＋ ") + s.familyInviteMember(), bar);
    m_invite->setObjectName(QStringLiteral("membersInvite"));
    setStyleRole(m_invite, QStringLiteral("filled"));
    connect(m_invite, &QPushButton::clicked, this, &FamilyMembersScreen::inviteCoManager);
    barRow->addWidget(m_invite);
    column->addWidget(bar);

    auto *area = new QWidget(body());
    m_stack = new QStackedLayout(area);
    m_progress = progressPage(QStringLiteral("membersLoading"), area);
    m_stack->addWidget(m_progress);
    m_error = new QWidget(area);
    // Installs itself as the page's layout. It stays empty until a load fails; apply() then
    // reaches it through m_error->layout() to add the message.
    new QVBoxLayout(m_error);
    m_stack->addWidget(m_error);
    auto *holder = new QWidget;
    auto *holderColumn = new QVBoxLayout(holder);
    holderColumn->setContentsMargins(16, 8, 16, 24);
    // A new row gets its holder from buildRow, while a changed one goes straight to fillRow, which
    // draws the whole content again.
    auto *list = new ModelWidgetList(
        m_model, [this](const QModelIndex &i, QWidget *p) { return buildRow(i, p); },
        [this](QWidget *w, const QModelIndex &i) { fillRow(w, m_model->at(i.row())); }, holder);
    list->setObjectName(QStringLiteral("membersList"));
    list->rowsLayout()->setSpacing(10);
    holderColumn->addWidget(list);
    holderColumn->addStretch(1);
    m_list = verticalScrollArea(holder, area);
    m_stack->addWidget(m_list);
    column->addWidget(area, 1);
}

// Members win over an error, so a list once loaded stays on screen; with neither of them a load is
// taken to be under way and the progress page shows.
void FamilyMembersScreen::apply()
{
    m_invite->setVisible(m_session.store().state().role == MemberRole::owner);
    QWidget *page = m_members ? m_list : m_loadError ? m_error : m_progress;
    // apply() runs at every refresh, so the message is added only if the page has none; otherwise
    // each refresh would stack another one.
    if (page == m_error && !m_error->findChild<RetryMessage *>()) {
        auto *retry = new RetryMessage(*m_loadError, [this] {
            qDeleteAll(m_error->findChildren<RetryMessage *>(Qt::FindDirectChildrenOnly));
            // Has to come before refresh(): with the error still set, apply() would choose the
            // error page again instead of the progress page.
            m_loadError.reset();
            refresh();
            reloadMembers();
        }, m_error);
        retry->setObjectName(QStringLiteral("membersRetry"));
        m_error->layout()->addWidget(retry);
    }
    // Before the first reply rows() would give a list without members, so the model is left alone
    // until then.
    if (m_members)
        m_model->setItems(rows());
    if (m_stack->currentWidget() != page)
        m_stack->setCurrentWidget(page);
}

// The holder is the widget that the list keeps for the row, while its content is exchanged by
// fillRow. The layout has to exist before that call, because fillRow adds the content to it.
QWidget *FamilyMembersScreen::buildRow(const QModelIndex &index, QWidget *parent)
{
    auto *holder = new QWidget(parent);
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    fillRow(holder, m_model->at(index.row()));
    return holder;
}

// Draws one row into its holder. The kind and the optional fields must agree: the shared branch is
// reached as the rest case and reads row.shared unchecked, so a card row without member or
// invitation has to carry a shared family.
void FamilyMembersScreen::fillRow(QWidget *holder, const MembersRow &row)
{
    const S &s = currentCatalogue();
    // A changed row is drawn anew inside its holder; the others stay.
    qDeleteAll(holder->findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
    QWidget *content = nullptr;
    const bool owner = m_session.store().state().role == MemberRole::owner;
    switch (row.kind) {
    case MembersRow::Kind::roleLine: {
        auto *card = new QFrame(holder);
        card->setObjectName(QStringLiteral("membersRoleLine"));
        setStyleRole(card, QStringLiteral("tint accent"));
        auto *r = new QHBoxLayout(card);
        r->setContentsMargins(14, 12, 14, 12);
        auto *text = new QLabel(row.detail, card);
        text->setObjectName(QStringLiteral("roleLineText"));
        text->setWordWrap(true);
        auto *texts = new QVBoxLayout;
        texts->addWidget(text);
        // A view-only co-manager learns who can change that.
        if (m_session.store().state().role == MemberRole::view) {
            texts->addWidget(smallSecondary(s.familyViewOnlyNotice(), QStringLiteral("roleLineViewOnly"), card));
        }
        r->addLayout(texts, 1);
        r->addWidget(new QLabel(owner ? QStringLiteral("👑") : QStringLiteral("🤝"), card));
        content = card;
        break;
    }
    case MembersRow::Kind::pendingHeading:
    case MembersRow::Kind::sharedHeading:
        content = new SectionHeader(row.detail, holder);
        break;
    case MembersRow::Kind::leave: {
        auto *button = new QPushButton(QStringLiteral("⎋  ") + s.familyLeave(), holder);
        button->setObjectName(QStringLiteral("membersLeaveFamily"));
        setStyleRole(button, QStringLiteral("text error"));
        connect(button, &QPushButton::clicked, this, &FamilyMembersScreen::leaveFamily);
        content = button;
        break;
    }
    case MembersRow::Kind::member:
    case MembersRow::Kind::invitation:
    case MembersRow::Kind::shared: {
        // The three kinds of card share one frame. The branches fill title, role, e-mail and menu,
        // and the code after them draws whatever was set.
        auto *card = new QFrame(holder);
        setStyleRole(card, QStringLiteral("card"));
        auto *r = new QHBoxLayout(card);
        r->setContentsMargins(12, 10, 8, 10);
        r->setSpacing(12);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(3);
        QString title;
        std::optional<MemberRole> role;
        std::optional<QString> email;
        bool showEmail = false;
        // A named account that keeps its e-mail address to itself.
        bool hiddenEmail = false;
        QList<MemberMenuItem> menu;
        if (row.member) {
            const FamilyMember &m = *row.member;
            card->setObjectName(QStringLiteral("member:") + m.uid);
            title = memberTitle(m);
            // Made before the fallback text and the "you" suffix are put into the title, so the
            // avatar is based on the member's own name or address only.
            r->addWidget(new LetterAvatar(title, 40, card), 0, Qt::AlignTop);
            if (title.isEmpty())
                title = s.familyMemberFallbackName();
            if (m.me)
                title += s.familyYouSuffix();
            role = m.role;
            email = m.email;
            // Without a name the title is already the address, so the badge row shows it only
            // beside a name.
            showEmail = m.name.has_value() && m.email.has_value();
            hiddenEmail = m.name && !m.name->isEmpty() && !m.email;
            // An owner gets a menu on each card of a non-owner, and everyone gets one on their own
            // card. On an owner's own card memberActionItems leaves just the renaming.
            if ((owner && m.role != MemberRole::owner) || m.me)
                menu = memberActionItems(m_session.store().state().role, m);
        } else if (row.invitation) {
            const FamilyInvitation &i = *row.invitation;
            card->setObjectName(QStringLiteral("invitation:") + i.id);
            auto *icon = new QLabel(QStringLiteral("✉"), card);
            icon->setFixedSize(40, 40);
            icon->setAlignment(Qt::AlignCenter);
            setStyleRole(icon, QStringLiteral("iconBubble"));
            r->addWidget(icon, 0, Qt::AlignTop);
            // The same rule as for members: an empty name gives way to the address, and without
            // either the title stays empty.
            title = i.name && !i.name->isEmpty() ? *i.name : i.email.value_or(QString());
            role = i.role;
            email = i.email;
            showEmail = i.name.has_value() && i.email.has_value();
        } else {
            const FamilyMembership &f = *row.shared;
            card->setObjectName(QStringLiteral("shared:") + f.familyId);
            title = accountDisplayLabel(f);
            r->addWidget(new LetterAvatar(title, 40, card), 0, Qt::AlignTop);
            role = f.role;
            menu = leaveActionItems();
        }
        auto *titleLabel = new QLabel(title, card);
        titleLabel->setObjectName(QStringLiteral("memberTitle"));
        setStyleRole(titleLabel, QStringLiteral("semibold"));
        texts->addWidget(titleLabel);
        auto *badges = new QHBoxLayout;
        badges->setSpacing(8);
        if (role)
            badges->addWidget(new RoleBadge(*role, card));
        if (showEmail && email) {
            auto *mail = smallSecondary(*email, QStringLiteral("memberEmail"), card);
            mail->setWordWrap(false);
            badges->addWidget(mail, 1);
        } else if (hiddenEmail) {
            badges->addWidget(smallSecondary(s.familyAccountHiddenEmail(), QStringLiteral("memberHiddenEmail"), card), 1);
        }
        badges->addStretch(1);
        texts->addLayout(badges);
        if (row.member) {
            const FamilyMember &m = *row.member;
            // The same condition as in rows(): an owner's scope is not shown even if the reply
            // holds one.
            if (m.scope && m.role != MemberRole::owner)
                texts->addWidget(new ScopeSummaryLine(*m.scope, memberScopeCandidates(m_session.store()), card));
            if (m.role == MemberRole::full && m.perms) {
                auto *perms = smallSecondary(memberPermissionLine(*m.perms), QStringLiteral("memberPerms"), card);
                // Limits the text to two lines plus 2 pixels, so a long list of permissions cannot
                // stretch the card: a line spacing of 16 gives 34.
                perms->setMaximumHeight(perms->fontMetrics().lineSpacing() * 2 + 2);
                texts->addWidget(perms);
            }
        } else if (row.invitation && row.invitation->scope) {
            // Fetched once and used for both lines, so the summary and the names below it speak of
            // the same devices.
            const QList<ChildDevice> candidates = memberScopeCandidates(m_session.store());
            texts->addWidget(new ScopeSummaryLine(*row.invitation->scope, candidates, card));
            texts->addWidget(new NamesLine(invitationDeviceNames(*row.invitation->scope, candidates), card));
        }
        if (row.invitation) {
            texts->addWidget(smallSecondary(s.familyInviteWaitingReply(), QStringLiteral("invitationStatus"), card));
        } else if (row.shared) {
            texts->addWidget(smallSecondary(row.detail, QStringLiteral("sharedDevices"), card));
        }
        r->addLayout(texts, 1);
        if (row.invitation) {
            auto *cancel = new QToolButton(card);
            cancel->setObjectName(QStringLiteral("invitationCancel"));
            cancel->setText(QStringLiteral("✕"));
            cancel->setToolTip(s.familyCancelInvitation());
            cancel->setAutoRaise(true);
            // Copied because the row is a reference into the model and may be replaced before the
            // click.
            const FamilyInvitation invitation = *row.invitation;
            connect(cancel, &QToolButton::clicked, this, [this, invitation] { cancelInvitation(invitation); });
            r->addWidget(cancel, 0, Qt::AlignTop);
        }
        // An invitation leaves the menu empty and has its cancel button instead. An entry that
        // does not belong to a member therefore belongs to a shared family.
        if (!menu.isEmpty()) {
            auto *button = new QToolButton(card);
            button->setObjectName(QStringLiteral("memberMenu"));
            button->setText(QStringLiteral("⋮"));
            button->setAutoRaise(true);
            button->setPopupMode(QToolButton::InstantPopup);
            auto *popup = new PopupMenu(button);
            popup->setObjectName(QStringLiteral("memberMenuPopup"));
            for (const MemberMenuItem &item : menu) {
                QAction *action = popup->addEntry(item.label);
                action->setObjectName(QStringLiteral("menu:") + item.value);
                action->setData(item.value);
                const QString value = item.value;
                if (row.member) {
                    // Each entry holds its own copy of the member as drawn, so the choice acts on
                    // what the card showed, even if a reload has changed the list since.
                    const FamilyMember member = *row.member;
                    connect(action, &QAction::triggered, this, [this, member, value] { onMemberMenuChoice(member, value); });
                } else {
                    const FamilyMembership membership = *row.shared;
                    connect(action, &QAction::triggered, this, [this, membership] { leaveSharedFamily(membership); });
                }
            }
            button->setMenu(popup);
            r->addWidget(button, 0, Qt::AlignTop);
        }
        content = card;
        break;
    }
    }
    holder->layout()->addWidget(content);
    // A child created under a parent that is already visible starts hidden and has to be shown. In
    // a holder not yet on screen it appears together with its parent.
    if (holder->isVisible())
        content->show();
}

// Takes a function that makes the task and not the task itself, so the request starts inside the
// try block. The coroutine is a lambda without captures: captures would live in the temporary
// lambda object, which is gone after the first suspension, whereas parameters are kept in the
// coroutine frame. This also keeps run, and all that the action captured, alive until the action
// has ended; the actions below rely on it.
void FamilyMembersScreen::runMemberAction(std::function<QCoro::Task<>()> action)
{
    startDetached([](FamilyMembersScreen *screen, std::function<QCoro::Task<>()> run) -> QCoro::Task<> {
        QPointer<FamilyMembersScreen> self(screen);
        try {
            co_await run();
        } catch (const ServiceFailure &e) {
            if (self)
                showSnackBar(self, serviceMessageText(e));
        }
        // The reload follows a failure as well, so the cards return to what the service reports. A
        // finished screen is left alone.
        if (self && !self->isFinished())
            self->reloadMembers();
    }(this, std::move(action)));
}

// Carries out one menu entry by its value from memberActionItems; an unknown value does nothing.
// The handlers run after this method has returned, so they capture copies of the id and the
// settings and not the member reference.
void FamilyMembersScreen::onMemberMenuChoice(const FamilyMember &member, const QString &value)
{
    SignedInSession *session = &m_session;
    const QString uid = member.uid;
    QPointer<FamilyMembersScreen> self(this);
    if (value == QLatin1String("name")) {
        const std::optional<QString> current = member.name;
        // A coroutine with captures, which is possible here because runMemberAction keeps the
        // function object in its own frame. The screen is tested first, as renameMember needs it.
        runMemberAction([self, session, uid, current]() -> QCoro::Task<> {
            if (self)
                co_await renameMember(self, *session, uid, current);
        });
    } else if (value == QLatin1String("scope")) {
        const std::optional<AccessScope> scope = member.scope;
        const QString name = memberDisplayName(member).value_or(QString());
        const QList<ChildDevice> devices = memberScopeCandidates(m_session.store());
        // A sheet closed without a result gives an empty optional, and then no request is sent and
        // nothing is reloaded. The chosen scope is copied into the action, because the result ends
        // with this callback while the request goes on.
        QCoro::connect(askMemberScope(this, devices, scope, name), this, [this, session, uid](std::optional<ScopeSheetResult> result) {
            if (result)
                runMemberAction([session, uid, scope = result->scope] { return setMemberScope(*session, uid, scope); });
        });
    } else if (value == QLatin1String("perms")) {
        const QString name = memberDisplayName(member).value_or(QString());
        QCoro::connect(askMemberFeatures(this, name, member.perms), this, [this, session, uid](std::optional<FeaturesSheetResult> result) {
            if (result)
                runMemberAction([session, uid, features = result->features] { return setMemberPermissions(*session, uid, features); });
        });
    } else if (value == QLatin1String("full") || value == QLatin1String("view")) {
        // The two values differ only in the role sent. There is no question first, since the same
        // menu can switch back.
        const MemberRole role = value == QLatin1String("full") ? MemberRole::full : MemberRole::view;
        runMemberAction([session, uid, role] { return session->api().family.setMemberRole(uid, role); });
    } else if (value == QLatin1String("remove")) {
        const S &s = currentCatalogue();
        // Falls back like memberTitle, but ends in a general phrase, because the question needs
        // somebody to name.
        const QString name = member.name && !member.name->isEmpty() ? *member.name
            : member.email                                          ? *member.email
                                                                    : s.familyThisPerson();
        LocalLockConfirm localLock = m_localLock;
        // Removal has three steps, each begun only if the one before agreed: the question, the
        // local lock and the request. As both callbacks are bound to this screen, closing it for
        // good in between ends the chain without a request.
        QCoro::connect(showConfirmDialog(this, s.familyRemoveMemberConfirm(name), s.familyRemoveMemberBody()), this,
                       [this, session, uid, localLock](bool yes) {
                           if (!yes)
                               return;
                           // Turns the optional lock into a plain yes or no. With no lock set the
                           // answer is yes as long as the screen exists; with one set, it must
                           // succeed and the screen must still be there afterwards. The lock is a
                           // parameter, so the frame keeps it while it is awaited.
                           auto passed = [](FamilyMembersScreen *screen, LocalLockConfirm lock) -> QCoro::Task<bool> {
                               QPointer<FamilyMembersScreen> self(screen);
                               if (!lock)
                                   co_return bool(self);
                               const bool ok = co_await lock(self, currentCatalogue().familyRemoveMemberTitle());
                               co_return ok && self;
                           };
                           QCoro::connect(passed(this, localLock), this, [this, session, uid](bool ok) {
                               if (ok)
                                   runMemberAction([session, uid] { return session->api().family.removeMember(uid); });
                           });
                       });
    }
}

// Sends the request at once, without a question. Only the id is captured, so the card may be
// redrawn or removed while the request runs.
void FamilyMembersScreen::cancelInvitation(const FamilyInvitation &invitation)
{
    SignedInSession *session = &m_session;
    const QString id = invitation.id;
    runMemberAction([session, id] { return session->api().family.cancelInvite(id); });
}

// Asks first, then leaves the other family and takes it out of the store. A failed request throws
// past the store update into runMemberAction, so the card stays and the message is shown.
void FamilyMembersScreen::leaveSharedFamily(const FamilyMembership &membership)
{
    const S &s = currentCatalogue();
    SignedInSession *session = &m_session;
    const QString familyId = membership.familyId;
    QCoro::connect(showConfirmDialog(this, s.familyStopCoManagingQuestion(accountDisplayLabel(membership)), s.familyStopCoManagingBody()),
                   this, [this, session, familyId](bool yes) {
                       if (!yes)
                           return;
                       runMemberAction([session, familyId]() -> QCoro::Task<> {
                           // The session may end while the request is awaited, so it is tested
                           // before the store is used.
                           QPointer<SignedInSession> alive(session);
                           co_await session->api().family.leaveShared(familyId);
                           if (!alive)
                               co_return;
                           // Collects the remaining families in a separate list, so the store's
                           // own list is not changed while it is being read.
                           QList<FamilyMembership> kept;
                           for (const FamilyMembership &m : session->store().state().sharedMemberships) {
                               if (m.familyId != familyId)
                                   kept.append(m);
                           }
                           // Takes both lists at once, so the pending invitations are passed back
                           // unchanged. The card can go right after the reply, without waiting for
                           // loadFamily() below.
                           session->store().applyMembers(session->store().state().pendingInvitations, kept);
                           co_await session->family().loadFamily();
                       });
                   });
}

// Leaving is the removal of oneself, so the own uid is needed; it comes from the loaded list, and
// without an entry marked as "me" nothing happens. It does not use runMemberAction, because
// success closes the screen instead of loading the members of a family just left.
void FamilyMembersScreen::leaveFamily()
{
    const S &s = currentCatalogue();
    std::optional<QString> own;
    for (const FamilyMember &m : m_members.value_or(QList<FamilyMember>{})) {
        if (m.me)
            own = m.uid;
    }
    if (!own)
        return;
    SignedInSession *session = &m_session;
    const QString uid = *own;
    QCoro::connect(showConfirmDialog(this, s.familyLeaveConfirm(), s.familyLeaveBody()), this, [this, session, uid](bool yes) {
        if (!yes)
            return;
        startDetached([](FamilyMembersScreen *screen, SignedInSession *session, QString uid) -> QCoro::Task<> {
            QPointer<FamilyMembersScreen> self(screen);
            QPointer<SignedInSession> alive(session);
            try {
                co_await session->api().family.removeMember(uid);
                // Still inside the try block: if the reset fails with a ServiceFailure, the
                // message is shown and the screen stays open, although the removal itself went
                // through.
                if (alive)
                    co_await session->family().resetFamilyConnection();
            } catch (const ServiceFailure &e) {
                if (self)
                    showSnackBar(self, serviceMessageText(e));
                co_return;
            }
            // Tested again after the awaits: the screen may be destroyed or already finished by
            // then.
            if (self && !self->isFinished())
                self->close();
        }(this, session, uid));
    });
}

// The request decides how the invitation travels. With an e-mail address the service's reply
// selects one of two confirmations, for an existing or a new account, and the members are loaded
// again. Without one the reply's code is shown in a sheet to be passed on. A dismissed sheet sends
// nothing.
void FamilyMembersScreen::inviteCoManager()
{
    SignedInSession *session = &m_session;
    const QList<ChildDevice> devices = memberScopeCandidates(m_session.store());
    QCoro::connect(askInviteRequest(this, devices), this, [this, session](std::optional<InviteRequest> request) {
        if (!request)
            return;
        startDetached([](FamilyMembersScreen *screen, SignedInSession *session, InviteRequest request) -> QCoro::Task<> {
            QPointer<FamilyMembersScreen> self(screen);
            // Declared outside the try block because the reply is needed after it. Reading it
            // there without a test is possible because the catch branch returns.
            std::optional<InviteReply> reply;
            try {
                const InviteReply r = co_await session->api().family.invite(request);
                reply = r;
            } catch (const ServiceFailure &e) {
                if (self)
                    showSnackBar(self, serviceMessageText(e));
                co_return;
            }
            // Both kinds of result are shown on this screen, so without it there is nothing left
            // to do; the invitation itself has been made by then.
            if (!self)
                co_return;
            const S &s = currentCatalogue();
            if (request.email) {
                showSnackBar(self, reply->hasAccount ? s.familyInviteSentExisting(*request.email) : s.familyInviteSentNewAccount(*request.email), 6000);
                self->reloadMembers();
                co_return;
            }
            co_await showInviteCodeSheet(self, new InviteCodeSheet(reply->code, request.role, reply->expiresAt));
        }(this, session, *request));
    });
}
