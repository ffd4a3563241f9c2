#include "app/devices/device_status_card.h"

#include "app/devices/device_action_runner.h"
#include "app/devices/device_commands.h"
#include "app/kit/quick_block_rows.h"
#include "app/kit/device_rule_screens.h"
#include "app/kit/wrapped_label.h"
#include "app/service/quick_block_state.h"
#include "app/devices/device_issues.h"
#include "app/devices/device_presence.h"
#include "app/devices/device_widgets.h"
#include "app/devices/extra_time.h"
#include "app/devices/ios_peek.h"
#include "app/devices/ring_device.h"
#include "app/l10n/current_catalogue.h"
#include "app/service/api/service_api.h"
#include "app/l10n/live_session_text.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"
#include "app/service/child_device.h"
#include "app/kit/access_rules.h"
#include "app/kit/confirm_dialog.h"
#include "app/kit/device_card_actions.h"
#include "app/kit/formatting.h"
#include "app/service/service_client.h"
#include "app/kit/snack_bar.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/app_theme.h"
#include "app/kit/flow_layout.h"
#include "app/devices/device_rail.h"
#include "app/home/home_destinations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>
#include <limits>

namespace {
bool remoteViewShown(const FamilyStore &state, const ChildDevice &device);
bool quickBlockShown(const FamilyStore &state, const ChildDevice &device);
} // namespace

namespace {

int todaysBonus(const DevicePolicy &policy, const QDateTime &now)
{
    return policy.bonusDate == formatIsoDate(now.toLocalTime().date()) ? policy.bonusMin : 0;
}

std::optional<int> todaysAllowance(const DevicePolicy &policy, const QDateTime &now)
{
    const auto limit = todayLimitMinutes(policy, now);
    if (!limit)
        return std::nullopt;
    return *limit + todaysBonus(policy, now);
}

bool isLocked(const ChildDevice &device, const QDateTime &now)
{
    return device.status.locked || isLockedByParent(device.policy, now);
}

QLabel *cardLabel(const QString &name, const QString &text, TextStyle style, QWidget *parent)
{
    auto *label = new WrappedLabel(text, parent);
    label->setObjectName(name);
    label->setFont(appFont(style, label->font()));
    setStyleRole(label, QStringLiteral("onTint"));
    return label;
}

// Runs `then` with the answer of a question that the card asked, as long
// as the owner lives.
template<typename T, typename Then>
void whenAnswered(QCoro::Task<T> question, QObject *owner, Then then)
{
    QCoro::connect(std::move(question), owner, [then](T answer) { then(std::move(answer)); });
}

// Rings the device and tells the parent how it went.
QCoro::Task<> ringAndTell(const DeviceApi &devices, QString id, bool ios, QPointer<QWidget> context)
{
    bool sent = false;
    bool online = false;
    try {
        online = co_await ringDevice(devices, std::move(id));
        sent = true;
    } catch (const std::exception &) {
    }
    if (context)
        showSnackBar(context, ringOutcomeText(sent, online, ios));
}

} // namespace

QString deviceStatusLine(const ChildDevice &device, const QDateTime &now)
{
    const S &s = currentCatalogue();
    const DevicePolicy &policy = device.policy;
    if (isLockedByParent(policy, now)) {
        if (policy.lockedUntil && !policy.lockedNow)
            return s.deviceStatusLockedUntil(formatClockTime(*policy.lockedUntil));
        return s.deviceLockedByParent();
    }
    if (device.status.locked) {
        if (device.status.lockReason == QLatin1String("schedule"))
            return s.deviceDowntimeInProgress();
        if (device.status.lockReason == QLatin1String("dailyLimit"))
            return s.deviceTimeUpToday();
        return s.deviceStateLocked();
    }
    if (!device.status.remainingMin)
        return s.deviceNoLimitToday();
    return s.deviceAmountLeft(formatShortDuration(*device.status.remainingMin));
}

std::optional<double> deviceRingValue(const ChildDevice &device, const QDateTime &now)
{
    if (isLocked(device, now))
        return 0.0;
    const auto allowance = todaysAllowance(device.policy, now);
    if (!device.status.remainingMin || !allowance || *allowance == 0)
        return std::nullopt;
    return std::clamp(double(*device.status.remainingMin) / *allowance, 0.0, 1.0);
}

DeviceStatusCard::DeviceStatusCard(SignedInSession &session, const ChildDevice &device, DeviceActionRunner &runner,
                                   QWidget *parent)
    : Component(parent), m_session(session), m_state(session.store()), m_deviceId(device.id), m_runner(runner)
{
    setObjectName(QStringLiteral("statusCard"));
}

DeviceStatusCard::~DeviceStatusCard() = default;

void DeviceStatusCard::setDevice(const QString &deviceId)
{
    m_deviceId = deviceId;
    refresh();
}

namespace {

// Places in the card's action row that registered actions are placed by.
constexpr int kRingOrder = 7;
constexpr int kRemoteOrder = 9;
constexpr int kPowerOrder = 11;

enum OptionalSlot { usageSlot, batterySlot, warningsSlot, quickBlockSlot, pauseSlot, endPauseSlot, slotCount };



} // namespace

void DeviceStatusCard::setupContent()
{
    auto *outer = new QVBoxLayout(body());
    outer->setContentsMargins(0, 0, 0, 0);
    m_frame = new QFrame(body());
    m_frame->setObjectName(QStringLiteral("statusCard.frame"));
    m_locked.reset();
    outer->addWidget(m_frame);
    auto *column = new QVBoxLayout(m_frame);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(8);

    // Header: platform, name on one line, presence.
    auto *header = new QHBoxLayout;
    m_platform = new QLabel(m_frame);
    m_platform->setObjectName(QStringLiteral("statusCard.platform"));
    setStyleRole(m_platform, QStringLiteral("onTint glyph"));
    header->addWidget(m_platform);
    m_name = new ElidedLabel(m_frame);
    m_name->setObjectName(QStringLiteral("statusCard.name"));
    m_name->setFont(appFont(TextStyle::pageTitle, m_name->font()));
    setStyleRole(m_name, QStringLiteral("onTint"));
    header->addWidget(m_name, 1);
    m_presence = new StatusPill(QString(), QStringLiteral("idle"), QStringLiteral("statusCard.presence"), m_frame);
    header->addWidget(m_presence);
    column->addLayout(header);

    // Main row: ring and texts.
    auto *main = new QHBoxLayout;
    m_ring = timeRing(std::nullopt, QString(), QString(), m_frame);
    m_ring->setObjectName(QStringLiteral("statusCard.timeRing"));
    main->addWidget(m_ring);
    m_texts = new QVBoxLayout;
    m_statusLine = cardLabel(QStringLiteral("statusCard.statusLine"), QString(), TextStyle::statusLine, m_frame);
    m_texts->addWidget(m_statusLine);
    m_optional = QList<QWidget *>(slotCount, nullptr);
    m_texts->addStretch(1);
    main->addLayout(m_texts, 1);
    column->addLayout(main);
    m_actions = std::make_unique<SectionColumn>(column, m_frame, column->count());
}

void DeviceStatusCard::setOptionalLabel(int slot, const QString &name, const QString &text)
{
    QWidget *&widget = m_optional[slot];
    // An emptied line is hidden and kept for the next device that has one.
    if (text.isEmpty()) {
        if (widget)
            widget->hide();
        return;
    }
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        if (label->text() != text)
            label->setText(text);
        label->show();
        return;
    }
    QLabel *label = cardLabel(name, text, TextStyle::statusDetail, m_frame);
    widget = label;
    // After the status line and the slots before this one.
    int index = 1;
    for (int i = 0; i < slot; ++i)
        index += m_optional.at(i) ? 1 : 0;
    m_texts->insertWidget(index, label);
}

void DeviceStatusCard::apply()
{
    const ChildDevice *found = findStateDevice(m_state, m_deviceId);
    if (!found)
        return;
    const ChildDevice device = *found;
    requestIosPeek(m_session, device);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const S &s = currentCatalogue();
    const bool online = isDeviceOnline(device, now);
    const bool locked = isLocked(device, now);

    if (m_locked != locked) {
        m_locked = locked;
        m_frame->setProperty("locked", locked);
        setStyleRole(m_frame, locked ? QStringLiteral("statusFrame locked") : QStringLiteral("statusFrame"));
    }
    m_name->setFullText(device.name);
    const QString platform = devicePlatformGlyph(device);
    if (m_platform->text() != platform)
        m_platform->setText(platform);
    m_presence->setText(presenceText(device, now));
    m_presence->setDot(online ? QStringLiteral("live") : QStringLiteral("idle"));
    m_presence->setProperty("online", online);

    const std::optional<int> remaining = device.status.remainingMin;
    const QString centre = locked ? QStringLiteral("🔒") : remaining ? formatMinutesCompact(*remaining) : QStringLiteral("∞");
    const QString caption = locked ? QString() : remaining ? s.deviceLeftWord() : s.rulesNoLimitInline();
    m_ring->setValue(deviceRingValue(device, now), centre, caption);
    const QString statusLine = deviceStatusLine(device, now);
    if (m_statusLine->text() != statusLine)
        m_statusLine->setText(statusLine);

    QStringList usage;
    if (device.status.todayMin)
        usage << s.deviceUsedAmount(formatShortDuration(*device.status.todayMin));
    if (const auto allowance = todaysAllowance(device.policy, now)) {
        const int bonus = todaysBonus(device.policy, now);
        const QString suffix = bonus >= 1 ? QStringLiteral(" (+") + formatShortDuration(bonus) + QLatin1Char(')') : QString();
        usage << s.deviceAllowedAmount(formatShortDuration(*allowance), suffix);
    }
    setOptionalLabel(usageSlot, QStringLiteral("statusCard.usageLine"), usage.join(QStringLiteral(" · ")));

    QString battery;
    const auto fix = m_state.state().deviceLocations.constFind(device.id);
    if (fix != m_state.state().deviceLocations.constEnd() && fix->batteryPercent) {
        battery = (fix->charging == true ? QStringLiteral("🔌 ") : QStringLiteral("🔋 "))
            + QLocale().toString(*fix->batteryPercent) + QLocale().percent();
    }
    setOptionalLabel(batterySlot, QStringLiteral("statusCard.battery"), battery);

    QStringList warnings;
    for (const QString &code : device.status.warnings) {
        if (const auto text = issueText(code))
            warnings << *text;
    }
    setOptionalLabel(warningsSlot, QStringLiteral("statusCard.warnings"),
                     warnings.isEmpty() ? QString()
                                        : QStringLiteral("⚠ ") + s.deviceFeaturesNotTurnedOn(warnings.join(QStringLiteral(", "))));
    const QuickBlockState blocks = computeQuickBlockState(device, now.toLocalTime());
    setOptionalLabel(quickBlockSlot, QStringLiteral("statusCard.quickBlock"),
                     isAnythingBlockedNow(blocks) ? QStringLiteral("⛔ ") + quickBlockNowLine(blocks) : QString());
    const bool paused = device.status.pausedUntil && *device.status.pausedUntil > now;
    setOptionalLabel(pauseSlot, QStringLiteral("statusCard.pause"),
                     paused ? s.deviceManagementPausedUntil(formatClockTime(*device.status.pausedUntil)) : QString());

    // The end-pause button: there while paused for a member who may edit.
    const QString endKey = QStringLiteral("endPause:") + device.id;
    QWidget *&end = m_optional[endPauseSlot];
    if (paused && canEdit(m_state)) {
        if (!end) {
            auto *button = new QPushButton(s.deviceResumeManagementNow(), m_frame);
            button->setObjectName(QStringLiteral("statusCard.endPause"));
            setStyleRole(button, QStringLiteral("onTintOutline"));
            SignedInSession *st = &m_session;
            DeviceActionRunner *run = &m_runner;
            QObject::connect(button, &QPushButton::clicked, this, [this, run, st] {
                const ChildDevice *current = findStateDevice(st->store(), m_deviceId);
                if (!current)
                    return;
                const QString deviceId = current->id;
                const DevicePolicy next = endPausePolicy(current->policy, QDateTime::currentDateTimeUtc());
                run->run(QStringLiteral("endPause:") + deviceId, [st, deviceId, next]() { return putDevicePolicy(*st, deviceId, next); },
                         currentCatalogue().deviceResumeSent());
            });
            int index = 1;
            for (int i = 0; i < endPauseSlot; ++i)
                index += m_optional.at(i) ? 1 : 0;
            m_texts->insertWidget(index, button, 0, Qt::AlignLeft);
            end = button;
        }
        end->setEnabled(!m_runner.isRunning(endKey));
    } else if (end) {
        end->hide();
        end->setParent(nullptr);
        end->deleteLater();
        end = nullptr;
    }
    for (QWidget *w : std::as_const(m_optional)) {
        if (w && isVisible() && !w->testAttribute(Qt::WA_WState_ExplicitShowHide))
            w->show();
    }

    // Actions: lock or unlock, extra time, power off for a computer, ...;
    // one row whose buttons are kept from device to device where both
    // offer them.
    m_actions->begin();
    if (canManageDevice(m_state, device)) {
        const QList<ActionShown> actions = actionsOf(device);
        m_actions->add(
            QStringLiteral("actions"), true, [this](QWidget *parent) { return actionRow(parent); },
            [this, actions](QWidget *row) { showActions(actions, row); });
    }
    m_actions->end();
}

namespace {

// Row 9: the remote view, where the live sessions registered it.
bool remoteViewShown(const FamilyStore &state, const ChildDevice &device)
{
    if (!hasHomeDestination(QStringLiteral("remoteView")) || !hasFeatureAccess(state, device, QStringLiteral("remote")))
        return false;
    if (isDesktopDevice(device))
        return deviceSupportsFeature(device.status, QStringLiteral("remote"));
    return device.platform == DevicePlatform::android && device.status.features.contains(QStringLiteral("remote"));
}

// Study time: the quick block sheet of the rules layer.
bool quickBlockShown(const FamilyStore &state, const ChildDevice &device)
{
    return hasFeatureAccess(state, device, QStringLiteral("lock")) && supportsQuickBlock(device)
        && hasDeviceScreen(deviceRuleScreens::quickBlockSheet);
}

} // namespace

QList<DeviceStatusCard::ActionShown> DeviceStatusCard::actionsOf(const ChildDevice &device)
{
    const S &s = currentCatalogue();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QList<ActionShown> actions;
    SignedInSession *state = &m_session;
    DeviceActionRunner *runner = &m_runner;
    int addedBelow = std::numeric_limits<int>::min();
    // A round action whose click hands the card, the action's key and the
    // device on.
    auto actionButton = [&](const QString &kind, const QString &icon, const QString &label, const QString &name,
                            std::function<void(QPointer<QWidget>, QString, QString)> onClick) {
        const QString id = device.id;
        const QString key = kind + QLatin1Char(':') + id;
        QPointer<QWidget> context(m_frame);
        actions.append({name, icon, label, m_runner.isRunning(key), [onClick, context, key, id] { onClick(context, key, id); }});
    };
    if (hasFeatureAccess(m_state, device, QStringLiteral("lock"))) {
        const bool parentLock = isLockedByParent(device.policy, now);
        const QString label = parentLock ? s.deviceUnlock() : s.deviceLockNow();
        actionButton(QStringLiteral("lock"), parentLock ? QStringLiteral("🔓") : QStringLiteral("🔒"), label,
                     QStringLiteral("statusCard.lock"), [runner, state, parentLock](QPointer<QWidget>, QString key, QString id) {
                         // The newest policy when the click comes.
                         const ChildDevice *current = findStateDevice(state->store(), id);
                         if (!current)
                             return;
                         const DevicePolicy next = lockTogglePolicy(current->policy, parentLock);
                         runner->run(key, [state, id, next]() { return putDevicePolicy(*state, id, next); },
                                     currentCatalogue().commonSavedDeviceUpdates());
                     });
        actionButton(QStringLiteral("extra"), QStringLiteral("＋"), s.limitAddTime(), QStringLiteral("statusCard.extraTime"),
                     [runner, state](QPointer<QWidget> context, QString key, QString id) {
                         const ChildDevice *current = findStateDevice(state->store(), id);
                         if (!current)
                             return;
                         whenAnswered(promptExtraTime(context, current->childName), runner, [runner, state, id, key](std::optional<int> m) {
                             if (m)
                                 runner->run(key, [state, id, m]() { return grantExtraTimeTo(*state, id, *m); },
                                             currentCatalogue().commonSavedDeviceUpdates());
                         });
                     });
    }
    if (quickBlockShown(m_state, device)) {
        const bool active = isAnythingBlockedNow(computeQuickBlockState(device, now.toLocalTime()));
        actionButton(QStringLiteral("quickBlock"), QStringLiteral("📚"),
                     liveSessionText(active ? QStringLiteral("qb.actionOn") : QStringLiteral("qb.internet")),
                     QStringLiteral("statusCard.quickBlock"), [state](QPointer<QWidget> context, QString, QString id) {
                         if (DeviceScreenOpener open = deviceScreen(deviceRuleScreens::quickBlockSheet); open && context)
                             open(*state, id, context);
                     });
    }
    // Actions other features register, each at its place among these.
    const QList<RegisteredDeviceCardAction> registered = deviceCardActions(m_session, device);
    const auto addRegistered = [&](int below) {
        for (const RegisteredDeviceCardAction &r : registered) {
            if (r.order >= below || r.order < addedBelow)
                continue;
            QPointer<QWidget> context(m_frame);
            actions.append({r.action.name, r.action.icon, r.action.label, false, [run = r.action.run, context] {
                                if (context && run)
                                    run(context);
                            }});
        }
        addedBelow = below;
    };
    addRegistered(kRingOrder);
    if (supportsRing(device) && hasFeatureAccess(m_state, device, QStringLiteral("location"))) {
        const bool ios = device.platform == DevicePlatform::ios;
        actionButton(QStringLiteral("ring"), QStringLiteral("☎"), ringText(QStringLiteral("action")),
                     QStringLiteral("statusCard.ring"), [ios, runner, state](QPointer<QWidget> context, QString, QString id) {
                         whenAnswered(confirmRing(context, ios), runner, [runner, state, id, ios](bool yes) {
                             if (yes)
                                 QCoro::connect(ringAndTell(state->api().devices, id, ios, runner->context()), runner, [] {});
                         });
                     });
    }
    // Power off (a computer) and screen off (an Android device) both send
    // the shut-down command once the parent has confirmed it.
    using Confirm = QCoro::Task<bool> (*)(QPointer<QWidget>, QString);
    const auto shutDownAfter = [runner, state](Confirm confirm) {
        return [runner, state, confirm](QPointer<QWidget> context, QString key, QString id) {
            const ChildDevice *current = findStateDevice(state->store(), id);
            if (!current)
                return;
            whenAnswered(confirm(context, current->name), runner, [runner, state, id, key](bool confirmed) {
                if (confirmed)
                    runner->run(key, [state, id]() { return sendDeviceCommand(state->api().devices, id, DeviceCommandType::shutdown); }, {});
            });
        };
    };
    addRegistered(kRemoteOrder);
    if (remoteViewShown(m_state, device)) {
        actionButton(QStringLiteral("remote"), QStringLiteral("🖥"), s.remoteControlButton(), QStringLiteral("statusCard.remoteView"),
                     [state](QPointer<QWidget> context, QString, QString id) {
                         const ChildDevice *current = findStateDevice(state->store(), id);
                         if (!current || !context)
                             return;
                         if (HomeOpener open = homeDestination(QStringLiteral("remoteView")))
                             open({*state, context, current});
                     });
    }
    addRegistered(kPowerOrder);
    if (hasFeatureAccess(m_state, device, QStringLiteral("power"))) {
        if (isDesktopDevice(device))
            actionButton(QStringLiteral("power"), QStringLiteral("⏻"), s.deviceShutDown(), QStringLiteral("statusCard.powerOff"),
                         shutDownAfter(&confirmPowerOff));
        if (device.platform == DevicePlatform::android)
            actionButton(QStringLiteral("screenOff"), QStringLiteral("⏻"), liveSessionText(QStringLiteral("scr.off")),
                         QStringLiteral("statusCard.screenOff"), shutDownAfter(&confirmScreenOff));
    }
    addRegistered(std::numeric_limits<int>::max());
    return actions;
}

QWidget *DeviceStatusCard::actionRow(QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("statusCard.actions"));
    row->setAttribute(Qt::WA_TranslucentBackground);
    // Wraps onto a second line where the card is narrow, so that no
    // button is cut; 10 apart either way.
    auto *flow = new FlowLayout(row, 10, 10);
    flow->setContentsMargins(0, 0, 0, 0);
    m_actionButtons.clear();
    return row;
}

void DeviceStatusCard::showActions(const QList<ActionShown> &actions, QWidget *row)
{
    // The buttons another device offers too stay and show its values; the
    // others go, the missing ones are made, all in the row's order.
    QHash<QString, HeaderActionButton *> kept;
    for (HeaderActionButton *button : std::as_const(m_actionButtons)) {
        const QString name = button->button()->objectName();
        const bool wanted = std::any_of(actions.cbegin(), actions.cend(), [&](const ActionShown &a) { return a.name == name; });
        if (wanted) {
            kept.insert(name, button);
            continue;
        }
        row->layout()->removeWidget(button);
        button->hide();
        button->setParent(nullptr);
        button->deleteLater();
    }
    QList<HeaderActionButton *> ordered;
    m_actionRuns.clear();
    for (const ActionShown &a : actions) {
        HeaderActionButton *button = kept.value(a.name);
        if (button) {
            button->setShown(a.icon, a.label, a.busy);
        } else {
            button = new HeaderActionButton(a.icon, a.label, a.name, a.busy, row);
            QObject::connect(button, &HeaderActionButton::clicked, row, [this, name = a.name] {
                // The action of the device shown when the click comes.
                if (const std::function<void()> run = m_actionRuns.value(name))
                    run();
            });
        }
        m_actionRuns.insert(a.name, a.run);
        ordered.append(button);
    }
    QLayout *flow = row->layout();
    bool inOrder = flow->count() == ordered.size();
    for (int i = 0; inOrder && i < ordered.size(); ++i)
        inOrder = flow->itemAt(i)->widget() == ordered.at(i);
    if (!inOrder) {
        for (HeaderActionButton *button : std::as_const(ordered))
            flow->removeWidget(button);
        for (HeaderActionButton *button : std::as_const(ordered)) {
            flow->addWidget(button);
            if (row->isVisible() && !button->testAttribute(Qt::WA_WState_ExplicitShowHide))
                button->show();
        }
    }
    m_actionButtons = ordered;
}

namespace {

// The yes/no dialog; true when confirmed and the context is still shown.
QCoro::Task<bool> confirmWhileShown(QWidget *shown, QString title, QString body)
{
    const QPointer<QWidget> context(shown);
    if (!context)
        co_return false;
    const bool confirmed = co_await showConfirmDialog(context, title, body);
    co_return confirmed && context;
}

} // namespace

QCoro::Task<bool> confirmPowerOff(QPointer<QWidget> context, QString deviceName)
{
    const S &s = currentCatalogue();
    return confirmWhileShown(context, s.deviceShutDownConfirm(deviceName), s.deviceShutDownHint());
}

QCoro::Task<bool> confirmScreenOff(QPointer<QWidget> context, QString deviceName)
{
    return confirmWhileShown(context, liveSessionText(QStringLiteral("scr.offTitle"), {{QStringLiteral("name"), deviceName}}),
                             liveSessionText(QStringLiteral("scr.offBody")));
}
