/*
 * Shows one group's conversation from the controller's shared state and keeps no copy of the group
 * itself. The constructor claims the open-group slot, connects to the controller's signals and
 * then starts the history load, so stored and live messages both pass through receive() into the
 * panel. setupContent() builds the widgets and moves the panel in, while apply() fills them from a
 * fresh lookup of the group. teardown() undoes the constructor's registrations once, on finishing
 * or on destruction, whichever comes first.
 */
#include "app/family/group_chat_screen.h"

#include "app/l10n/list_text.h"
#include "app/family/chat_panel.h"
#include "app/family/family_groups_controller.h"
#include "app/family/family_page_parts.h"
#include "app/family/group_call_opener.h"
#include "app/family/group_editor_screen.h"
#include "app/kit/app_icon.h"
#include "app/kit/app_theme.h"
#include "app/kit/elided_title_label.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/screen_texts.h"
#include "app/service/api/service_api.h"
#include "app/service/detached_task.h"
#include "app/service/open_screen_registry.h"
#include "app/service/signed_in_session.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// The own-line test reads the controller's current user id at each call, so it follows a later
// change of user. Testing line.uid first matters: two empty ids would compare equal and mark a
// line without a sender as own.
GroupChatScreen::GroupChatScreen(FamilyGroupsController &groups, QString groupId, QWidget *parent)
    : Screen(parent), m_groups(groups), m_groupId(std::move(groupId)),
      m_panel(new ChatPanel({groupText(QStringLiteral("grp.chatEmpty")), groupText(QStringLiteral("grp.hint")),
                             groupText(QStringLiteral("grp.send")), groupText(QStringLiteral("grp.failed"))},
                            [this](const ChatLine &line) { return !line.fromChild && line.uid && line.uid == m_groups.me; }, this)),
      m_me(groups.me)
{
    setObjectName(QStringLiteral("groupChatScreen"));
    // Room for the conversation also as a dialog-style window.
    setMinimumHeight(560);
    // The panel exists before there is a layout for it, so it stays hidden until setupContent()
    // places it.
    m_panel->hide();
    const QString id = m_groupId;
    FamilyGroupsController *controller = &m_groups;
    // The sender captures the controller and the id, not the screen. The family is looked up for
    // each send, so it follows changes to the groups; if the group is no longer found, the message
    // is sent without a family.
    m_panel->setPost([controller, id](QString text) -> QCoro::Task<ChatLine> {
        const FamilyGroup *group = controller->findGroup(id);
        const std::optional<QString> family = group ? controller->familyOf(*group) : std::nullopt;
        const ChatApi api = controller->session.api().chats;
        const ChatMessage stored = co_await api.sendToGroup(id, text, family);
        co_return chatLineOf(stored);
    });
    // Opening: this chat is the open one and its unread count goes.
    m_groups.setOpenGroup(m_groupId);
    m_groups.clearUnread(m_groupId);
    // Connected before the history request starts, so that a message announced during the load
    // still reaches the panel. Live messages ask for scrolling, history does not.
    connect(&m_groups, &FamilyGroupsController::chatMessages, this, [this](const ChatMessage &m) { receive(m, true); });
    connect(&m_groups, &FamilyGroupsController::changed, this, [this] { refresh(); });
    connect(this, &Screen::finished, this, &GroupChatScreen::teardown);
    QPointer<GroupChatScreen> self(this);
    m_groups.session.openScreens().add(this, [self] {
        if (self)
            self->close();
    });
    const FamilyGroup *g = m_groups.findGroup(m_groupId);
    const std::optional<QString> family = g ? m_groups.familyOf(*g) : std::nullopt;
    startDetached(ChatPanel::loadHistory<ChatMessage>(m_panel, m_groups.session.api().chats.groupHistory(m_groupId, family),
                                                      [this](const ChatMessage &m) { receive(m, false); }));
}

// Covers a screen destroyed without having finished; after a normal close the teardown here does
// nothing.
GroupChatScreen::~GroupChatScreen()
{
    // The base's last finished() must not reach this part, gone by then.
    disconnect(this, &Screen::finished, this, nullptr);
    teardown();
}

void GroupChatScreen::teardown()
{
    if (m_tornDown)
        return;
    m_tornDown = true;
    // Another chat may have become the open one meanwhile: if group B was opened after A, closing
    // A must leave B registered as open.
    if (m_groups.openGroupId == m_groupId)
        m_groups.setOpenGroup(std::nullopt);
    disconnect(&m_groups, nullptr, this, nullptr);
    m_groups.session.openScreens().remove(this);
}

// Null once the group is gone. Callers look it up for each use and do not keep the pointer, since
// the groups can change between events.
const FamilyGroup *GroupChatScreen::group() const
{
    return m_groups.findGroup(m_groupId);
}

void GroupChatScreen::receive(const ChatMessage &message, bool scroll)
{
    if (message.groupId != m_groupId)
        return;
    const ChatLine line = chatLineOf(message);
    const bool own = !line.fromChild && line.uid && line.uid == m_groups.me;
    m_panel->receive(line, own, scroll);
}

void GroupChatScreen::setupContent()
{
    auto *column = new QVBoxLayout(body());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new QWidget(body());
    bar->setObjectName(QStringLiteral("topBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 8, 8, 8);
    auto *back = pageBarButton(QStringLiteral("←"), groupText(QStringLiteral("grp.cancel")), QStringLiteral("backButton"), bar);
    connect(back, &QToolButton::clicked, this, [this] { close(); });
    row->addWidget(back);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    m_title = new ElidedTitleLabel(bar);
    m_title->setObjectName(QStringLiteral("groupChatTitle"));
    m_title->setFont(currentTheme().topBarTitle);
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titles->addWidget(m_title);
    m_summary = new QLabel(bar);
    m_summary->setObjectName(QStringLiteral("groupChatMembers"));
    setStyleRole(m_summary, QStringLiteral("secondary caption"));
    m_summary->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titles->addWidget(m_summary);
    row->addLayout(titles, 1);
    m_video = pageBarButton(QStringLiteral("🎥"), groupText(QStringLiteral("gcall.video")), QStringLiteral("groupVideoCall"), bar);
    m_audio = pageBarButton(QStringLiteral("📞"), groupText(QStringLiteral("gcall.audio")), QStringLiteral("groupVoiceCall"), bar);
    m_edit = pageBarButton(QStringLiteral("✎"), groupText(QStringLiteral("grp.edit")), QStringLiteral("groupEdit"), bar);
    for (QToolButton *b : {m_video, m_audio, m_edit})
        row->addWidget(b);
    // Shared by both call buttons and the banner. The group and the opener are checked at the
    // click, as either may be missing; the request gets its own copy of the group.
    const auto startCall = [this](bool video, std::optional<QString> callId) {
        const FamilyGroup *g = group();
        if (g && groupCallOpener())
            groupCallOpener()({m_groups.session, this, *g, video, callId});
    };
    connect(m_video, &QToolButton::clicked, this, [startCall] { startCall(true, std::nullopt); });
    connect(m_audio, &QToolButton::clicked, this, [startCall] { startCall(false, std::nullopt); });
    connect(m_edit, &QToolButton::clicked, this, [this] {
        const FamilyGroup *g = group();
        if (!g)
            return;
        QPointer<GroupChatScreen> self(this);
        // The chat may be gone before the editor ends, hence the guarded pointer. Deleting the
        // group closes its chat; a save needs nothing here, as apply() reads the group from the
        // controller.
        QCoro::connect(editFamilyGroup(this, m_groups, *g), this, [self](GroupEditorOutcome outcome) {
            if (self && outcome.deleted)
                self->close();
        });
    });
    column->addWidget(bar);

    m_banner = new QFrame(body());
    m_banner->setObjectName(QStringLiteral("groupCallBanner"));
    setStyleRole(m_banner, QStringLiteral("callBanner green"));
    auto *bannerRow = new QHBoxLayout(m_banner);
    bannerRow->setContentsMargins(16, 8, 16, 8);
    bannerRow->setSpacing(10);
    m_bannerIcon = new QLabel(m_banner);
    m_bannerIcon->setObjectName(QStringLiteral("groupCallBannerIcon"));
    bannerRow->addWidget(m_bannerIcon);
    m_bannerText = new QLabel(m_banner);
    setStyleRole(m_bannerText, QStringLiteral("onTint semibold"));
    bannerRow->addWidget(m_bannerText, 1);
    auto *join = new QPushButton(groupText(QStringLiteral("gcall.joinNow")), m_banner);
    join->setObjectName(QStringLiteral("groupCallJoin"));
    setStyleRole(join, QStringLiteral("filled"));
    // The call is looked up at the click, not when the banner was drawn, so one no longer listed
    // is not joined. Its id makes this a join instead of a new call, with video or audio as the
    // call has it.
    connect(join, &QPushButton::clicked, this, [this, startCall] {
        const auto it = m_groups.ongoingCalls.constFind(m_groupId);
        if (it != m_groups.ongoingCalls.cend())
            startCall(it->video, it->callId);
    });
    bannerRow->addWidget(join);
    column->addWidget(m_banner);

    // Changing the parent hides a widget in Qt, so the panel must be shown again explicitly.
    m_panel->setParent(body());
    m_panel->show();
    column->addWidget(m_panel, 1);
}

void GroupChatScreen::apply()
{
    const FamilyGroup *g = group();
    const QString title = g ? g->name : groupText(QStringLiteral("grp.title"));
    m_title->setFullText(title);
    const QString summary = g ? joinedList(groupMemberNames(*g)) : QString();
    if (m_summary->text() != summary)
        m_summary->setText(summary);
    m_summary->setVisible(!summary.isEmpty());
    const bool member = g && isGroupMember(*g, m_groups.me);
    // Calling needs both membership and a registered opener. Editing depends on canEdit alone, so
    // a non-member with that right sees the edit button but no call buttons, banner or input bar.
    const bool calls = member && bool(groupCallOpener());
    m_video->setVisible(calls);
    m_audio->setVisible(calls);
    m_edit->setVisible(g && g->canEdit);
    const auto call = m_groups.ongoingCalls.constFind(m_groupId);
    // The iterator is dereferenced below only when this holds, which rules out the end position.
    const bool banner = calls && call != m_groups.ongoingCalls.cend();
    if (banner) {
        const QIcon icon = appIcon(call->video ? AppIconName::videocam : AppIconName::phone, currentTheme().onTint);
        m_bannerIcon->setPixmap(icon.pixmap(QSize(22, 22), devicePixelRatioF()));
        m_bannerIcon->setProperty("icon", call->video ? QStringLiteral("videocam") : QStringLiteral("phone"));
        m_bannerText->setText(groupText(QStringLiteral("gcall.ongoing")));
    }
    m_banner->setVisible(banner);
    m_panel->setInputShown(member);
    // Which lines are own depends on the user id, which can change after lines were added. The
    // model is told once per change, not at every refresh.
    if (m_me != m_groups.me) {
        m_me = m_groups.me;
        m_panel->model().ownChanged();
    }
}

GroupChatScreen *openGroupChat(FamilyGroupsController &groups, const QString &groupId, QWidget *context)
{
    auto *screen = new GroupChatScreen(groups, groupId);
    openAdaptiveScreen(screen, context);
    return screen;
}
