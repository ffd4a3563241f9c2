/*
 * Draws the controller's groups as a list of cards and turns clicks into group actions.
 * groupListRows flattens the controller's state into keyed rows, apply() hands them to the model
 * and picks the page, and ModelWidgetList makes and refreshes the cards through buildRow and
 * updateRow. Loads and answers do not touch the widgets themselves: the controller's changed
 * signal calls refresh(), and the page is derived again from its fields. Click handlers keep a
 * row's key and look the row up at the click, since rows can move or go in between. Requests run
 * as detached coroutines that may outlive the screen.
 */
#include "app/family/family_groups_screen.h"

#include "app/l10n/list_text.h"
#include "app/family/family_groups_controller.h"
#include "app/family/family_page_parts.h"
#include "app/family/group_chat_screen.h"
#include "app/family/group_editor_screen.h"
#include "app/kit/app_icon.h"
#include "app/kit/app_theme.h"
#include "app/kit/letter_avatar.h"
#include "app/kit/model_widget_list.h"
#include "app/kit/screen_texts.h"
#include "app/kit/snack_bar.h"
#include "app/kit/vertical_scroll_area.h"
#include "app/l10n/user_text.h"
#include "app/service/detached_task.h"
#include "app/service/service_failure.h"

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

// The last message as "by: text", or, before there is one, the head count and the member names.
// The count adds both lists: 2 parents and 3 children give n = 5.
QString groupSubtitle(const FamilyGroup &g)
{
    const QString people = groupText(QStringLiteral("grp.people"),
                                     {{QStringLiteral("n"), QString::number(g.parents.size() + g.children.size())}});
    if (!g.last)
        return people + QStringLiteral(" · ") + joinedList(groupMemberNames(g));
    return g.last->by + QStringLiteral(": ") + g.last->text;
}

} // namespace

// Builds the rows from the controller's fields alone. A key starts with "p:" for a proposal or
// "g:" for a group, so the two cannot collide, and holds the family id, so equal group ids in two
// families stay apart; without a family id that part is empty, as in "g::7". Each row carries its
// own copy of the group. A group without an entry in unreadCounts gets 0.
QList<GroupListRow> groupListRows(const FamilyGroupsController &groups)
{
    QList<GroupListRow> rows;
    for (const FamilyGroup &g : groups.groups) {
        const QString family = g.familyId.value_or(QString());
        if (g.canEdit) {
            for (const GroupPendingDevice &d : g.pending)
                rows.append({QStringLiteral("p:%1:%2:%3").arg(family, g.id, d.deviceId), g, d, 0});
        }
        rows.append({QStringLiteral("g:%1:%2").arg(family, g.id), g, std::nullopt, groups.unreadCounts.value(g.id)});
    }
    return rows;
}

GroupListModel::GroupListModel(QObject *parent)
    : KeyedListModel<GroupListRow>([](const GroupListRow &r) { return r.key; }, parent)
{
}

// A proposal row also displays its group's name, not the device's. Other roles and invalid indexes
// go to the base class.
QVariant GroupListModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::DisplayRole && checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return at(index.row()).group.name;
    return KeyedListModel<GroupListRow>::data(index, role);
}

// Connects to changed before the load starts, so a load that ends at once is noticed too. The
// model is filled with what the controller already holds, without waiting for the reply.
FamilyGroupsScreen::FamilyGroupsScreen(FamilyGroupsController &groups, QWidget *parent)
    : Screen(parent), m_groups(groups), m_model(new GroupListModel(this))
{
    setObjectName(QStringLiteral("familyGroupsScreen"));
    connect(&m_groups, &FamilyGroupsController::changed, this, [this] { refresh(); });
    auto *f5 = new QShortcut(QKeySequence::Refresh, this);
    // F5 acts only while the focus is in this screen or one of its children, so a shortcut with
    // the same key elsewhere in the window does not become ambiguous.
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, &FamilyGroupsScreen::reload);
    m_model->setItems(groupListRows(m_groups));
    startDetached(loadGroups(m_groups));
}

void FamilyGroupsScreen::reload()
{
    startDetached(loadGroups(m_groups));
}

// Creates the widgets that apply() uses without a null check, so it has to run before the first
// apply(). The stack holds three pages, progress, list and empty, of which apply() shows one.
void FamilyGroupsScreen::setupContent()
{
    auto *column = new QVBoxLayout(body());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const PageBar top = pageBar(this, groupText(QStringLiteral("grp.title")), body());
    QWidget *bar = top.bar;
    QHBoxLayout *barRow = top.row;
    QToolButton *refreshButton = pageBarButton(QStringLiteral("⟳"), membersText(QStringLiteral("mem.refresh")), QStringLiteral("groupsRefresh"), bar);
    connect(refreshButton, &QToolButton::clicked, this, &FamilyGroupsScreen::reload);
    barRow->addWidget(refreshButton);
    m_create = new QPushButton(QStringLiteral("＋ ") + groupText(QStringLiteral("grp.create")), bar);
    m_create->setObjectName(QStringLiteral("groupCreate"));
    setStyleRole(m_create, QStringLiteral("filled"));
    connect(m_create, &QPushButton::clicked, this, &FamilyGroupsScreen::createGroup);
    barRow->addWidget(m_create);
    column->addWidget(bar);

    auto *area = new QWidget(body());
    m_stack = new QStackedLayout(area);
    m_progress = progressPage(QStringLiteral("groupsLoading"), area);
    m_stack->addWidget(m_progress);

    auto *rows = new ModelWidgetList(
        m_model, [this](const QModelIndex &i, QWidget *p) { return buildRow(i, p); },
        [this](QWidget *w, const QModelIndex &i) { updateRow(w, i); });
    rows->setObjectName(QStringLiteral("groupsList"));
    rows->rowsLayout()->setSpacing(8);
    auto *holder = new QWidget;
    auto *holderColumn = new QVBoxLayout(holder);
    holderColumn->setContentsMargins(16, 8, 16, 16);
    holderColumn->addWidget(rows);
    // Takes up the spare height, so a few cards stay at the top at their own size.
    holderColumn->addStretch(1);
    rows->setParent(holder);
    m_list = verticalScrollArea(holder, area);
    m_stack->addWidget(m_list);

    m_emptyPage = new QWidget(area);
    auto *emptyColumn = new QVBoxLayout(m_emptyPage);
    emptyColumn->setContentsMargins(32, 32, 32, 32);
    emptyColumn->addStretch(1);
    auto *icon = new QLabel(QStringLiteral("👪"), m_emptyPage);
    icon->setAlignment(Qt::AlignCenter);
    icon->setFont(appFont(TextStyle::emptyGlyph, icon->font()));
    emptyColumn->addWidget(icon);
    m_empty = new QLabel(m_emptyPage);
    m_empty->setObjectName(QStringLiteral("groupsEmpty"));
    m_empty->setWordWrap(true);
    m_empty->setAlignment(Qt::AlignCenter);
    setStyleRole(m_empty, QStringLiteral("secondary"));
    emptyColumn->addWidget(m_empty);
    emptyColumn->addStretch(1);
    m_stack->addWidget(m_emptyPage);
    column->addWidget(area, 1);
}

// The order of the tests is the rule: progress until the first load has finished, then the list
// whenever there are groups, and only then the empty page. A failed reload that keeps the groups
// therefore leaves the list on screen, and the error text shows only when there is nothing to
// list.
void FamilyGroupsScreen::apply()
{
    m_model->setItems(groupListRows(m_groups));
    m_create->setVisible(m_groups.canEdit);
    QWidget *page = nullptr;
    if (!m_groups.loaded) {
        page = m_progress;
    } else if (!m_groups.groups.isEmpty()) {
        page = m_list;
    } else {
        page = m_emptyPage;
        // The error comes first, because an empty list after a failed load does not mean that the
        // family has no groups. Otherwise the text depends on whether the member may create one.
        const QString text = m_groups.error ? *m_groups.error
            : m_groups.canEdit             ? groupText(QStringLiteral("grp.empty"))
                                           : groupText(QStringLiteral("grp.emptyMember"));
        if (m_empty->text() != text)
            m_empty->setText(text);
    }
    if (m_stack->currentWidget() != page)
        m_stack->setCurrentWidget(page);
}

// Makes the fixed parts and the connections once and leaves the changing texts to updateRow. That
// method finds the labels by object name and uses them unchecked, so a name changed here must be
// changed there as well.
QWidget *FamilyGroupsScreen::buildRow(const QModelIndex &index, QWidget *parent)
{
    const GroupListRow &row = m_model->at(index.row());
    auto *frame = new QFrame(parent);
    setStyleRole(frame, QStringLiteral("card"));
    // Copied for the click handlers, which run long after the reference to the model's row may
    // have ended.
    const QString key = row.key;
    if (row.proposal) {
        // The devices icon and the text, then the two answers right-aligned below.
        auto *column = new QVBoxLayout(frame);
        column->setContentsMargins(14, 10, 14, 10);
        column->setSpacing(8);
        auto *textRow = new QHBoxLayout;
        textRow->setSpacing(12);
        column->addLayout(textRow);
        auto *buttons = new QHBoxLayout;
        buttons->addStretch(1);
        column->addLayout(buttons);
        frame->setObjectName(QStringLiteral("groupProposal:") + row.group.id + QLatin1Char(':') + row.proposal->deviceId);
        auto *icon = new QLabel(frame);
        icon->setObjectName(QStringLiteral("proposalIcon"));
        // Rendered for the screen's pixel ratio to stay sharp: at a ratio of 2 the 28 by 28 icon
        // has 56 by 56 pixels.
        icon->setPixmap(appIcon(AppIconName::devices, currentTheme().accent).pixmap(QSize(28, 28), devicePixelRatioF()));
        textRow->addWidget(icon, 0, Qt::AlignTop);
        auto *text = new QLabel(frame);
        text->setObjectName(QStringLiteral("proposalText"));
        text->setWordWrap(true);
        textRow->addWidget(text, 1);
        auto *skip = new QPushButton(groupText(QStringLiteral("grp.skip")), frame);
        skip->setObjectName(QStringLiteral("proposalSkip"));
        setStyleRole(skip, QStringLiteral("text"));
        auto *add = new QPushButton(groupText(QStringLiteral("grp.add")), frame);
        add->setObjectName(QStringLiteral("proposalAdd"));
        setStyleRole(add, QStringLiteral("filled"));
        // Looks the proposal up again by key, so a click on one that has gone does nothing. A row
        // found under a "p:" key has its proposal set, and answer() takes its own copy of the
        // group, so the model may change while the request runs.
        const auto run = [this, key](bool yes) {
            const int r = m_model->rowOf(key);
            if (r < 0)
                return;
            const GroupListRow &current = m_model->at(r);
            startDetached(answer(this, current.group, current.proposal->deviceId, yes));
        };
        connect(skip, &QPushButton::clicked, this, [run] { run(false); });
        connect(add, &QPushButton::clicked, this, [run] { run(true); });
        buttons->addWidget(skip);
        buttons->addWidget(add);
    } else {
        auto *layout = new QHBoxLayout(frame);
        layout->setContentsMargins(14, 10, 14, 10);
        layout->setSpacing(12);
        frame->setObjectName(QStringLiteral("group:") + row.group.id);
        auto *avatar = new LetterAvatar(row.group.name, 40, LetterAvatar::Shape::circle, frame);
        avatar->setObjectName(QStringLiteral("groupAvatar"));
        layout->addWidget(avatar);
        auto *button = new QPushButton(frame);
        button->setObjectName(QStringLiteral("groupOpen"));
        setStyleRole(button, QStringLiteral("text leading plain"));
        button->setFlat(true);
        auto *texts = new QVBoxLayout(button);
        texts->setContentsMargins(0, 0, 0, 0);
        texts->setSpacing(2);
        auto *name = new QLabel(button);
        name->setObjectName(QStringLiteral("groupName"));
        setStyleRole(name, QStringLiteral("semibold"));
        // Lets clicks on the label reach the button beneath it, so the whole text area opens the
        // chat.
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *subtitle = new QLabel(button);
        subtitle->setObjectName(QStringLiteral("groupSubtitle"));
        subtitle->setWordWrap(true);
        setStyleRole(subtitle, QStringLiteral("secondary caption"));
        subtitle->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(name);
        texts->addWidget(subtitle);
        // A QPushButton computes its size from its own text and icon, not from a layout inside it,
        // so room for the two labels has to be asked for.
        button->setMinimumHeight(48);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        layout->addWidget(button, 1);
        auto *badge = new QLabel(frame);
        badge->setObjectName(QStringLiteral("groupUnread"));
        badge->setAlignment(Qt::AlignCenter);
        badge->setFixedHeight(20);
        badge->setMinimumWidth(20);
        layout->addWidget(badge);
        connect(button, &QPushButton::clicked, this, [this, key] {
            const int r = m_model->rowOf(key);
            if (r >= 0)
                openGroupChat(m_groups, m_model->at(r).group.id, this);
        });
    }
    // The first fill takes the same path as later updates, so a new card and a refreshed one
    // cannot differ in these texts.
    updateRow(frame, index);
    return frame;
}

// The key's prefix fixes whether a row is a proposal or a group, so the card built for a key has
// the labels looked up here.
void FamilyGroupsScreen::updateRow(QWidget *frame, const QModelIndex &index)
{
    const GroupListRow &row = m_model->at(index.row());
    if (row.proposal) {
        frame->findChild<QLabel *>(QStringLiteral("proposalText"))
            ->setText(groupText(QStringLiteral("grp.pending"), {{QStringLiteral("child"), row.proposal->childName},
                                                                {QStringLiteral("device"), row.proposal->deviceName},
                                                                {QStringLiteral("group"), row.group.name}}));
        return;
    }
    frame->findChild<QLabel *>(QStringLiteral("groupName"))->setText(row.group.name);
    auto *subtitle = frame->findChild<QLabel *>(QStringLiteral("groupSubtitle"));
    // Two lines at most.
    const QString text = groupSubtitle(row.group);
    const QFontMetrics metrics(subtitle->font());
    // elidedText measures the text as one line, so the budget is two label widths: 320 gives 640
    // pixels. A label not yet laid out may be narrower, and the floor of 200 then leaves 400.
    subtitle->setText(metrics.elidedText(text, Qt::ElideRight, 2 * qMax(200, subtitle->width())));
    auto *badge = frame->findChild<QLabel *>(QStringLiteral("groupUnread"));
    // Both branches set text and style, because the same label goes back to the arrow when the
    // count returns to 0.
    if (row.unread > 0) {
        badge->setText(QString::number(row.unread));
        setStyleRole(badge, QStringLiteral("badge orange"));
    } else {
        badge->setText(QStringLiteral("›"));
        setStyleRole(badge, QStringLiteral("secondary"));
    }
}

// Opens the chat of the group that the editor returns; an outcome without a group opens nothing.
// The callback is bound to this screen and is dropped if the screen goes first.
void FamilyGroupsScreen::createGroup()
{
    QPointer<FamilyGroupsScreen> self(this);
    QCoro::connect(editFamilyGroup(this, m_groups, std::nullopt), this, [self](GroupEditorOutcome outcome) {
        if (self && outcome.group)
            openGroupChat(self->m_groups, outcome.group->id, self);
    });
}

// Static, with the group and the device id taken by value: the coroutine frame owns them, and the
// screen is held only by a QPointer. A ServiceFailure is shown if the screen still exists and is
// otherwise dropped.
QCoro::Task<> FamilyGroupsScreen::answer(FamilyGroupsScreen *screen, FamilyGroup group, QString deviceId, bool add)
{
    QPointer<FamilyGroupsScreen> self(screen);
    try {
        // A QCoro task starts running at the call, so the plain pointer is read here before
        // anything has suspended.
        co_await answerGroupProposal(screen->m_groups, std::move(group), std::move(deviceId), add);
    } catch (const ServiceFailure &e) {
        if (self)
            showSnackBar(self, serviceMessageText(e));
    }
}
