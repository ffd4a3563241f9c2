/*
 * Lets a member view and change the ios part of one device's policy. setupContent creates the
 * widgets without their values and records the group ids, and apply fills in lock states, limit
 * texts and switches from the store. A click copies the current ios object, changes one key and
 * passes the whole object to save, so nothing is written into the page's own state. The store's
 * change signal then brings the page up to date, with a full rebuild only when the device is gone
 * or its list of groups differs.
 */
#include "app/rules/ios_controls_screen.h"

#include "app/kit/screen_top_bar.h"
#include "app/kit/app_theme.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/rule_texts.h"
#include "app/kit/shown_task.h"
#include "app/l10n/history_text.h"
#include "app/rules/child_request_answer.h"
#include "app/rules/time_slot_editor_screen.h"
#include "app/service/family_store.h"
#include "app/service/ios_app_rules.h"
#include "app/service/policy_saves.h"
#include "app/service/signed_in_session.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Each key serves three purposes, so renaming one touches them all: it is the key in the ios
// object, the key of the tile's text (with "Sub" added for the subtitle) and the end of the object
// name. "denyInstall" gives "denyInstallSub" and "ios.denyInstall".
const QStringList &switchKeys()
{
    static const QStringList keys{QStringLiteral("allowOnly"), QStringLiteral("denyInstall"), QStringLiteral("noPrivate")};
    return keys;
}

// Empty roles leave the label's style as it is.
QLabel *text(const QString &value, const QString &name, const QString &roles, QWidget *parent)
{
    auto *label = new QLabel(value, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    if (!roles.isEmpty())
        setStyleRole(label, roles);
    return label;
}

// A missing or malformed "groups" reads as empty, so the first rule of a device can be inserted
// the same way as later ones.
QJsonObject groupsOf(const QJsonObject &ios)
{
    const QJsonValue groups = ios.value(QLatin1String("groups"));
    return groups.isObject() ? groups.toObject() : QJsonObject();
}

} // namespace

QList<ScheduleSlot> parseIosGroupWindows(const QJsonObject &rule)
{
    QList<ScheduleSlot> slots;
    const QJsonValue windows = rule.value(QLatin1String("windows"));
    if (!windows.isArray())
        return slots;
    // Slots keep the order of the array; nothing is sorted or merged here.
    for (const QJsonValue &item : windows.toArray()) {
        if (!item.isObject())
            continue;
        try {
            slots.append(ScheduleSlot::fromJson(item.toObject()));
        } catch (const std::exception &) {
            // A slot that does not read is skipped, as the app windows reader does.
        }
    }
    return slots;
}

QString iosGroupLimitSummary(const QJsonObject &rule)
{
    QStringList parts;
    const QJsonValue limit = rule.value(QLatin1String("limitMin"));
    // The test is on the type, not the value: a limit of 0 shows as 0 minutes, and only a missing
    // or non-numeric one as no limit.
    if (limit.isDouble())
        parts.append(QString::number(limit.toInt()) + QLatin1Char(' ') + historyText(QStringLiteral("min")));
    else
        parts.append(historyText(QStringLiteral("noLimit")));
    for (const ScheduleSlot &slot : parseIosGroupWindows(rule))
        parts.append(formatScheduleSlot(slot));
    return parts.join(QStringLiteral(" · "));
}

// Works on its own copy of the rule, so the caller's stays unchanged. With limit 45 and no slots,
// {"locked": true, "limitMin": 30, "windows": [...]} becomes {"locked": true, "limitMin": 45}.
QJsonObject iosRuleWithLimit(QJsonObject rule, const std::optional<int> &limit, const QList<ScheduleSlot> &slots)
{
    if (limit)
        rule.insert(QStringLiteral("limitMin"), *limit);
    else
        rule.remove(QStringLiteral("limitMin"));
    // No windows is stored as a missing key, not as an empty array.
    if (slots.isEmpty()) {
        rule.remove(QStringLiteral("windows"));
    } else {
        QJsonArray windows;
        for (const ScheduleSlot &slot : slots)
            windows.append(scheduleSlotToJson(slot));
        rule.insert(QStringLiteral("windows"), windows);
    }
    return rule;
}

IosControlsScreen::IosControlsScreen(SignedInSession &session, QString deviceId, QWidget *parent)
    : Screen(parent), m_session(session), m_deviceId(std::move(deviceId))
{
    setObjectName(QStringLiteral("iosControls"));
    m_observer = connect(&m_session.store(), &FamilyStore::changed, this, [this](const FamilyChange &what) {
        // Changes that concern other devices only are ignored, and before the page is built there
        // are no widgets to update.
        if (!isBuilt() || !(what.devices.contains(m_deviceId) || what.deviceList || what.family))
            return;
        const ChildDevice *d = device();
        QStringList ids;
        if (d)
            for (const IosGroup &g : d->status.iosGroups)
                ids << g.id;
        // The comparison includes the order: a page built for "a", "b" is rebuilt when the device
        // reports "b", "a". With equal ids the existing cards are kept and only get new values.
        if (!d || ids != m_groupIds)
            rebuild();
        else
            refresh();
    });
}

IosControlsScreen::~IosControlsScreen()
{
    // Qt would drop the connection by itself only in ~QObject, when this class's members are
    // already gone; the handler reads m_deviceId and m_groupIds, so it is cut off here.
    disconnect(m_observer);
}

// Looked up on every call instead of being kept, so callers see the present state. Null when the
// state has no such device.
const ChildDevice *IosControlsScreen::device() const
{
    return m_session.store().state().device(m_deviceId);
}

// Without a device or an ios part the result is an empty object, which apply shows as all switches
// off and all groups open.
QJsonObject IosControlsScreen::currentIos() const
{
    const ChildDevice *d = device();
    return d && d->policy.ios ? *d->policy.ios : QJsonObject();
}

// Asked when the page is built, to enable the controls, and again in save, since the right to edit
// may change in between.
bool IosControlsScreen::editable() const
{
    const ChildDevice *d = device();
    return d && canEdit(m_session.store(), d);
}

// An unknown group or a value that is not an object gives an empty rule: open, with no limit and
// no windows.
QJsonObject IosControlsScreen::iosGroupRule(const QString &groupId) const
{
    const QJsonValue rule = groupsOf(currentIos()).value(groupId);
    return rule.isObject() ? rule.toObject() : QJsonObject();
}

// Expects the complete ios object, not only the changed key; callers therefore start from
// currentIos. It does nothing when the device is gone or may not be edited, which also covers
// calls to the public setters that do not come from a disabled control.
void IosControlsScreen::save(QJsonObject ios)
{
    const ChildDevice *d = device();
    if (!d || !editable())
        return;
    startShown(this, saveDevicePolicyMap(m_session, *d, std::move(ios)));
}

void IosControlsScreen::putIosGroupRule(const QString &groupId, const QJsonObject &rule)
{
    // QJsonObject has value semantics, so changing the copy of "groups" does not reach ios until
    // it is inserted again. The rules of the other groups travel along unchanged.
    QJsonObject ios = currentIos();
    QJsonObject groups = groupsOf(ios);
    groups.insert(groupId, rule);
    ios.insert(QStringLiteral("groups"), groups);
    save(ios);
}

void IosControlsScreen::setIosSwitch(const QString &key, bool on)
{
    QJsonObject ios = currentIos();
    // Off is stored as an explicit false; the key is not removed.
    ios.insert(key, on);
    save(ios);
}

void IosControlsScreen::setIosGroupLocked(const QString &groupId, bool locked)
{
    // The full rule is read first so that its limit and windows survive the change of the lock.
    QJsonObject rule = iosGroupRule(groupId);
    rule.insert(QStringLiteral("locked"), locked);
    putIosGroupRule(groupId, rule);
}

// The parameters are taken by value because the coroutine outlives the click that starts it.
QCoro::Task<> IosControlsScreen::editIosGroupLimit(QString groupId, QString name)
{
    // The screen can be destroyed while the editor is open; after the co_await members are reached
    // only through this pointer.
    QPointer<IosControlsScreen> self(this);
    const QJsonObject rule = iosGroupRule(groupId);
    const QJsonValue limit = rule.value(QLatin1String("limitMin"));
    const std::optional<int> minutes = limit.isDouble() ? std::optional<int>(limit.toInt()) : std::nullopt;
    const auto result = co_await editTimeSlots(this, name, QString(), minutes, parseIosGroupWindows(rule));
    if (!self || !result)
        co_return;
    // The rule is read again after the wait. If the group was locked elsewhere while the editor
    // was open, that lock stays; only limitMin and windows come from the editor.
    self->putIosGroupRule(groupId, iosRuleWithLimit(self->iosGroupRule(groupId), result->limit, result->slots));
}

void IosControlsScreen::setupContent()
{
    auto *outer = new QVBoxLayout(body());
    outer->setContentsMargins(0, 0, 0, 0);
    const ChildDevice *d = device();
    // The ids must match the cards built below: the observer compares them with the device's
    // groups, and apply uses them to find the cards.
    m_groupIds.clear();
    // The page's frame: its title (none without the device) with the
    // control that leaves it.
    auto *bar = new ScreenTopBar(this, d ? historyText(QStringLiteral("title")) : QString(), body());
    bar->setObjectName(QStringLiteral("ios.title"));
    outer->addWidget(bar);
    if (!d) {
        outer->addStretch(1);
        return;
    }
    for (const IosGroup &g : d->status.iosGroups)
        m_groupIds << g.id;
    const bool edit = editable();
    auto *scroll = new QScrollArea(body());
    scroll->setObjectName(QStringLiteral("ios.scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget(scroll);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(10);
    scroll->setWidget(page);
    outer->addWidget(scroll, 1);

    column->addWidget(text(historyText(QStringLiteral("groups")), QStringLiteral("ios.groups"), QStringLiteral("bold"), page));
    auto *help = new QFrame(page);
    setStyleRole(help, QStringLiteral("card"));
    auto *helpColumn = new QVBoxLayout(help);
    auto *helpTitle = new QPushButton(QStringLiteral("ⓘ ") + historyText(QStringLiteral("helpTitle")), help);
    helpTitle->setObjectName(QStringLiteral("ios.helpTitle"));
    setStyleRole(helpTitle, QStringLiteral("text leading semibold"));
    auto *helpBody = text(historyText(QStringLiteral("help")), QStringLiteral("ios.help"), QStringLiteral("note"), help);
    // The help starts open when there are no groups to show, and folded otherwise.
    helpBody->setVisible(m_groupIds.isEmpty());
    connect(helpTitle, &QPushButton::clicked, helpBody, [helpBody] { helpBody->setVisible(!helpBody->isVisible()); });
    helpColumn->addWidget(helpTitle);
    helpColumn->addWidget(helpBody);
    column->addWidget(help);
    if (m_groupIds.isEmpty())
        column->addWidget(text(historyText(QStringLiteral("noGroups")), QStringLiteral("ios.noGroups"), QStringLiteral("card"), page));

    for (const IosGroup &g : d->status.iosGroups) {
        auto *card = new QFrame(page);
        // The id in the name lets apply find this card. The names of the controls inside repeat
        // from card to card, so they have to be looked up within their card.
        card->setObjectName(QStringLiteral("ios.group:") + g.id);
        setStyleRole(card, QStringLiteral("card"));
        auto *cardColumn = new QVBoxLayout(card);
        auto *lock = new QCheckBox(g.name, card);
        lock->setObjectName(QStringLiteral("ios.locked"));
        setStyleRole(lock, QStringLiteral("semibold"));
        lock->setEnabled(edit);
        // A copy for the lambda, which lives on after the loop's reference has ended.
        const QString id = g.id;
        // clicked is sent for the user's action only. With toggled, the setChecked in apply would
        // save each value that arrives from the store back to it.
        connect(lock, &QCheckBox::clicked, this, [this, id](bool on) { setIosGroupLocked(id, on); });
        cardColumn->addWidget(lock);
        cardColumn->addWidget(text(QString(), QStringLiteral("ios.lockedText"), QStringLiteral("muted caption indented"), card));
        auto *limit = new QPushButton(card);
        limit->setObjectName(QStringLiteral("ios.limit"));
        setStyleRole(limit, QStringLiteral("text leading"));
        limit->setEnabled(edit);
        const QString name = g.name;
        connect(limit, &QPushButton::clicked, this, [this, id, name] { startShown(this, editIosGroupLimit(id, name)); });
        cardColumn->addWidget(limit);
        column->addWidget(card);
    }

    column->addSpacing(8);
    column->addWidget(text(historyText(QStringLiteral("other")), QStringLiteral("ios.other"), QStringLiteral("bold"), page));
    auto *others = new QFrame(page);
    setStyleRole(others, QStringLiteral("card"));
    auto *othersColumn = new QVBoxLayout(others);
    for (const QString &key : switchKeys()) {
        auto *tile = new QCheckBox(historyText(key), others);
        tile->setObjectName(QStringLiteral("ios.") + key);
        tile->setEnabled(edit);
        // clicked for the same reason as with the group locks: apply sets these boxes too.
        connect(tile, &QCheckBox::clicked, this, [this, key](bool on) { setIosSwitch(key, on); });
        othersColumn->addWidget(tile);
        othersColumn->addWidget(text(historyText(key + QStringLiteral("Sub")), QString(), QStringLiteral("muted caption indented"), others));
    }
    column->addWidget(others);
    column->addWidget(text(historyText(QStringLiteral("note")), QStringLiteral("ios.note"), QStringLiteral("muted caption"), page));
    column->addStretch(1);
}

// Writes the current values into the widgets that setupContent made, and creates nothing.
void IosControlsScreen::apply()
{
    const QJsonObject ios = currentIos();
    for (const QString &id : std::as_const(m_groupIds)) {
        auto *card = findChild<QFrame *>(QStringLiteral("ios.group:") + id);
        if (!card)
            continue;
        const QJsonObject rule = iosGroupRule(id);
        // Only a JSON true counts as locked; a missing key, the number 1 or the text "true" shows
        // as open.
        const bool locked = rule.value(QLatin1String("locked")) == QJsonValue(true);
        // The three controls are used without a null check, so their names here and in
        // setupContent must stay the same.
        card->findChild<QCheckBox *>(QStringLiteral("ios.locked"))->setChecked(locked);
        card->findChild<QLabel *>(QStringLiteral("ios.lockedText"))
            ->setText((locked ? QStringLiteral("🔒 ") : QStringLiteral("🔓 ")) + historyText(locked ? QStringLiteral("locked") : QStringLiteral("open")));
        card->findChild<QPushButton *>(QStringLiteral("ios.limit"))
            ->setText(QStringLiteral("⏱ ") + historyText(QStringLiteral("limit")) + QStringLiteral(": ") + iosGroupLimitSummary(rule)
                      + QStringLiteral("  ›"));
    }
    for (const QString &key : switchKeys()) {
        if (auto *tile = findChild<QCheckBox *>(QStringLiteral("ios.") + key))
            tile->setChecked(ios.value(key) == QJsonValue(true));
    }
}
