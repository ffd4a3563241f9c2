/*
 * Edits a working copy of a group's name, parents and devices, and sends it only on saving. The
 * constructor fills that copy from the group or from defaults, the tick rows change it, and each
 * tick triggers a refresh so that apply() recounts the people. save() and askDelete() check the
 * state and start detached coroutines, which hold the busy flag while a request runs. Both
 * coroutines close the screen with a GroupEditorOutcome on success and leave it open on failure.
 * editFamilyGroup() hands that outcome to its caller.
 */
#include "app/family/group_editor_screen.h"

#include "app/family/family_groups_controller.h"
#include "app/family/family_page_parts.h"
#include "app/kit/app_theme.h"
#include "app/kit/dialog_layout.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/screen_texts.h"
#include "app/kit/section_header.h"
#include "app/kit/snack_bar.h"
#include "app/kit/vertical_scroll_area.h"
#include "app/l10n/user_text.h"
#include "app/service/detached_task.h"
#include "app/service/service_failure.h"
#include "app/service/signed_in_session.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The comparison is case-sensitive, so "Windows" or an empty platform gets the fallback glyph.
QString platformGlyph(const QString &platform)
{
    if (platform == QLatin1String("windows") || platform == QLatin1String("macos"))
        return QStringLiteral("💻");
    if (platform == QLatin1String("ios") || platform == QLatin1String("android"))
        return QStringLiteral("📱");
    return QStringLiteral("📟");
}

// The delete question: "Cancel" answers no, "Delete group" in the warning
// colours yes.
class DeleteGroupDialog : public Screen
{
public:
    explicit DeleteGroupDialog(QString name) : m_name(std::move(name)) { setObjectName(QStringLiteral("deleteGroupDialog")); }

protected:
    void setupContent() override
    {
        QPushButton *cancel = textButton(groupText(QStringLiteral("grp.cancel")), QStringLiteral("cancelButton"), body());
        QPushButton *confirm = filledButton(groupText(QStringLiteral("grp.delete")), QStringLiteral("confirmButton"), body());
        setStyleRole(confirm, QStringLiteral("solidDanger"));
        // The value passed to close() is the dialog's answer, which runDelete() receives when its
        // wait ends.
        connect(cancel, &QPushButton::clicked, this, [this] { close(false); });
        connect(confirm, &QPushButton::clicked, this, [this] { close(true); });
        QVBoxLayout *column = buildDialogLayout(body(), groupText(QStringLiteral("grp.delete")), {cancel, confirm});
        auto *text = new QLabel(groupText(QStringLiteral("grp.deleteConfirm"), {{QStringLiteral("name"), m_name}}), body());
        text->setObjectName(QStringLiteral("dialogBody"));
        text->setWordWrap(true);
        column->addWidget(text);
    }

private:
    QString m_name;
};

// The frame comes with a vertical layout already set; callers add their rows through layout().
QFrame *card(QWidget *parent)
{
    auto *frame = new QFrame(parent);
    setStyleRole(frame, QStringLiteral("card"));
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(2);
    return frame;
}

} // namespace

// Children are told apart by name, not by device, ignoring case and outer spaces. With two parents
// and selected devices of "Mia", " mia " and "Ben", the set holds "mia" and "ben", so the result
// is 2 + 2 = 4. A selected id that no candidate has adds nobody.
int countGroupPeople(const QStringList &parents, const QSet<QString> &devices, const QList<GroupCandidateDevice> &candidates)
{
    QSet<QString> children;
    for (const GroupCandidateDevice &d : candidates) {
        if (devices.contains(d.id))
            children.insert(d.childName.trimmed().toCaseFolded());
    }
    return int(parents.size() + children.size());
}

// Whether a group is given decides the mode for the screen's whole life. An existing group's
// devices are flattened over its children, each id once: the set answers whether a device is
// ticked, the list keeps the order. A new group starts with the default name and, if the user id
// is known, the user as its first parent.
GroupEditorScreen::GroupEditorScreen(FamilyGroupsController &groups, std::optional<FamilyGroup> group, QWidget *parent)
    : Screen(parent), m_groups(groups), m_group(std::move(group))
{
    setObjectName(QStringLiteral("groupEditorScreen"));
    if (m_group) {
        m_name = m_group->name;
        for (const GroupParent &p : m_group->parents)
            m_parents << p.uid;
        for (const GroupChild &c : m_group->children) {
            for (const QString &id : c.deviceIds) {
                if (!m_devices.contains(id)) {
                    m_devices.insert(id);
                    m_deviceOrder << id;
                }
            }
        }
    } else {
        m_name = groupText(QStringLiteral("grp.defaultName"));
        if (m_groups.me)
            m_parents << *m_groups.me;
    }
}

int GroupEditorScreen::peopleCount() const
{
    return countGroupPeople(m_parents, m_devices, m_groups.candidates.devices);
}

void GroupEditorScreen::setupContent()
{
    auto *column = new QVBoxLayout(body());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const PageBar top = pageBar(this, groupText(m_group ? QStringLiteral("grp.edit") : QStringLiteral("grp.create")), body());
    QWidget *bar = top.bar;
    QHBoxLayout *barRow = top.row;
    // A new group has nothing to delete, so m_delete stays null and apply() has to test it.
    if (m_group) {
        m_delete = new QToolButton(bar);
        m_delete->setObjectName(QStringLiteral("groupDelete"));
        m_delete->setText(QStringLiteral("🗑 ") + groupText(QStringLiteral("grp.delete")));
        m_delete->setToolButtonStyle(Qt::ToolButtonTextOnly);
        m_delete->setAutoRaise(true);
        setStyleRole(m_delete, QStringLiteral("error"));
        connect(m_delete, &QToolButton::clicked, this, &GroupEditorScreen::askDelete);
        barRow->addWidget(m_delete);
    }
    column->addWidget(bar);

    auto *content = new QWidget(body());
    auto *list = new QVBoxLayout(content);
    list->setContentsMargins(16, 8, 16, 24);
    list->setSpacing(8);
    auto *nameLabel = new QLabel(groupText(QStringLiteral("grp.name")), content);
    setStyleRole(nameLabel, QStringLiteral("secondary caption"));
    list->addWidget(nameLabel);
    // Filled from m_name, which follows each keystroke, so building the content again keeps what
    // was typed. The name does not affect the footer, hence no refresh on typing.
    m_nameField = new QLineEdit(m_name, content);
    m_nameField->setObjectName(QStringLiteral("groupName"));
    m_nameField->setMaxLength(40);
    setStyleRole(m_nameField, QStringLiteral("boxed"));
    connect(m_nameField, &QLineEdit::textChanged, this, [this](const QString &t) { m_name = t; });
    list->addWidget(m_nameField);

    list->addWidget(new SectionHeader(groupText(QStringLiteral("grp.parents")), content));
    QFrame *parents = card(content);
    // Rows come from the candidates, not from the group. A parent of the group who is not a
    // candidate has no row here but stays in m_parents, and is still counted and sent.
    for (const GroupParent &p : m_groups.candidates.parents) {
        QString label = p.name;
        if (m_groups.me && p.uid == *m_groups.me)
            label += QLatin1Char(' ') + groupText(QStringLiteral("grp.you"));
        auto *check = new QCheckBox(label, parents);
        check->setObjectName(QStringLiteral("parent:") + p.uid);
        // Ticked before the signal is connected. Otherwise the initial tick would run the handler
        // below, moving the parent to the end of the list and refreshing a half-built screen.
        check->setChecked(m_parents.contains(p.uid));
        const QString uid = p.uid;
        connect(check, &QCheckBox::toggled, this, [this, uid](bool on) {
            // Removing first keeps each uid in the list at most once, and ticking again puts it
            // last: from a, b, unticking and reticking a gives b, a.
            m_parents.removeAll(uid);
            if (on)
                m_parents << uid;
            refresh();
        });
        parents->layout()->addWidget(check);
    }
    list->addWidget(parents);

    list->addWidget(new SectionHeader(groupText(QStringLiteral("grp.children")), content));
    auto *hint = new QLabel(groupText(QStringLiteral("grp.childHint")), content);
    hint->setWordWrap(true);
    setStyleRole(hint, QStringLiteral("muted caption"));
    list->addWidget(hint);
    // One card per child, in the order the names first occur.
    QStringList childOrder;
    // Names are compared exactly here, unlike in countGroupPeople(): "Mia" and "mia" get two cards
    // but count as one person.
    for (const GroupCandidateDevice &d : m_groups.candidates.devices) {
        if (!childOrder.contains(d.childName))
            childOrder << d.childName;
    }
    for (const QString &child : childOrder) {
        QFrame *frame = card(content);
        auto *header = new QLabel(QStringLiteral("👤  ") + child, frame);
        setStyleRole(header, QStringLiteral("semibold"));
        frame->layout()->addWidget(header);
        for (const GroupCandidateDevice &d : m_groups.candidates.devices) {
            if (d.childName != child)
                continue;
            auto *check = new QCheckBox(platformGlyph(d.platform) + QStringLiteral("  ") + d.name, frame);
            check->setObjectName(QStringLiteral("device:") + d.id);
            check->setChecked(m_devices.contains(d.id));
            const QString id = d.id;
            connect(check, &QCheckBox::toggled, this, [this, id](bool on) {
                // The set and the ordered list must change together, as one drives the ticks and
                // the count and the other is what gets sent.
                m_devices.remove(id);
                m_deviceOrder.removeAll(id);
                if (on) {
                    m_devices.insert(id);
                    m_deviceOrder << id;
                }
                refresh();
            });
            frame->layout()->addWidget(check);
        }
        list->addWidget(frame);
    }
    list->addStretch(1);
    // Only the form scrolls; the top bar and the footer with the count and the save button stay in
    // view.
    column->addWidget(verticalScrollArea(content, body()), 1);

    auto *footer = new QFrame(body());
    footer->setObjectName(QStringLiteral("groupEditorBar"));
    setStyleRole(footer, QStringLiteral("panel"));
    auto *footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(16, 10, 16, 10);
    m_count = new QLabel(footer);
    m_count->setObjectName(QStringLiteral("groupPeopleCount"));
    footerRow->addWidget(m_count, 1);
    m_save = new QPushButton(groupText(QStringLiteral("grp.save")), footer);
    m_save->setObjectName(QStringLiteral("groupSave"));
    setStyleRole(m_save, QStringLiteral("filled"));
    connect(m_save, &QPushButton::clicked, this, &GroupEditorScreen::save);
    footerRow->addWidget(m_save);
    column->addWidget(footer);
}

void GroupEditorScreen::apply()
{
    const int n = peopleCount();
    m_count->setText(groupText(QStringLiteral("grp.people"), {{QStringLiteral("n"), QString::number(n)}}));
    // Too many people only changes the style of the count. The save button stays enabled, so that
    // a click can explain the refusal through save().
    setStyleRole(m_count, n > kMaxPeople ? QStringLiteral("warning semibold") : QStringLiteral("secondary"));
    m_save->setEnabled(!m_busy);
    m_save->setText(m_busy ? QStringLiteral("⏳ ") + groupText(QStringLiteral("grp.save")) : groupText(QStringLiteral("grp.save")));
    if (m_delete)
        m_delete->setEnabled(!m_busy);
}

void GroupEditorScreen::setBusy(bool busy)
{
    m_busy = busy;
    refresh();
}

// The checks run in order, and the first that fails ends the attempt: a request already running, a
// name of spaces only, then the count. Eight people pass, nine are refused.
void GroupEditorScreen::save()
{
    if (m_busy)
        return;
    if (m_name.trimmed().isEmpty()) {
        showSnackBar(this, groupText(QStringLiteral("grp.needName")));
        return;
    }
    if (peopleCount() > kMaxPeople) {
        showSnackBar(this, groupText(QStringLiteral("grp.tooMany")));
        return;
    }
    // Set before the coroutine starts, so a second click cannot send the same request again.
    setBusy(true);
    startDetached(runSave(this));
}

// Static, with the screen as a guarded pointer, because the user may close the editor during the
// request. Everything the request needs is copied into the coroutine first, so it no longer
// depends on the screen's fields, and later edits do not alter what is being sent.
QCoro::Task<> GroupEditorScreen::runSave(GroupEditorScreen *screen)
{
    QPointer<GroupEditorScreen> self(screen);
    FamilyGroupsController *groups = &screen->m_groups;
    QPointer<FamilyGroupsController> controller(groups);
    const QString name = screen->m_name.trimmed();
    const QStringList parents = screen->m_parents;
    const QStringList devices = screen->m_deviceOrder;
    const std::optional<FamilyGroup> editing = screen->m_group;
    std::optional<QString> failure;
    GroupEditorOutcome outcome;
    try {
        if (editing) {
            // Named first: GCC 12 destroys a temporary argument of a
            // coroutine twice.
            GroupChanges changes{name, parents, devices, std::nullopt};
            co_await updateFamilyGroup(*groups, *editing, std::move(changes));
            if (controller) {
                // The update itself yields no group, so the saved state is looked up by id; if it
                // is not found, the outcome carries none.
                if (const FamilyGroup *g = controller->findGroup(editing->id))
                    outcome.group = *g;
            }
        } else {
            outcome.group = co_await createFamilyGroup(*groups, name, parents, devices);
        }
    } catch (const ServiceFailure &e) {
        // The message is only stored here and shown after the check that the screen still exists.
        // Exceptions of other types are not handled and leave the coroutine.
        failure = serviceMessageText(e);
    }
    if (!self)
        co_return;
    if (failure) {
        showSnackBar(self, *failure);
        // The editor stays open with its input intact, so the user can try again.
        self->setBusy(false);
        co_return;
    }
    self->close(QVariant::fromValue(outcome));
}

// runDelete() dereferences m_group without a test, so a new group must be turned away here.
void GroupEditorScreen::askDelete()
{
    if (m_busy || !m_group)
        return;
    startDetached(runDelete(this));
}

QCoro::Task<> GroupEditorScreen::runDelete(GroupEditorScreen *screen)
{
    QPointer<GroupEditorScreen> self(screen);
    const FamilyGroup group = *screen->m_group;
    const QVariant answer = co_await showAppDialog(screen, new DeleteGroupDialog(group.name));
    // The question may stay open for long, so everything is checked again after it: the screen may
    // be gone, the answer may not be a yes, or a save may have started meanwhile.
    if (!self || !resultIsTrue(answer) || self->m_busy)
        co_return;
    // Busy only from here on, so declining the question leaves the editor as it was.
    self->setBusy(true);
    std::optional<QString> failure;
    try {
        co_await deleteFamilyGroup(self->m_groups, group);
    } catch (const ServiceFailure &e) {
        failure = serviceMessageText(e);
    }
    if (!self)
        co_return;
    if (failure) {
        showSnackBar(self, *failure);
        self->setBusy(false);
        co_return;
    }
    // The deleted flag is what makes the chat screen that opened this editor close as well.
    self->close(QVariant::fromValue(GroupEditorOutcome{true, std::nullopt}));
}

QCoro::Task<GroupEditorOutcome> editFamilyGroup(QWidget *context, FamilyGroupsController &groups, std::optional<FamilyGroup> group)
{
    const QVariant result = co_await pushAdaptiveScreen(new GroupEditorScreen(groups, std::move(group)), context);
    // Leaving without saving or deleting gives no such value, and the caller then gets the default
    // outcome: not deleted, no group.
    if (result.canConvert<GroupEditorOutcome>())
        co_return result.value<GroupEditorOutcome>();
    co_return GroupEditorOutcome{};
}
