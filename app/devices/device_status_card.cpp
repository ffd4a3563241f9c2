#include "app/devices/device_status_card.h"

#include "app/devices/device_action_runner.h"
#include "app/devices/device_commands.h"
#include "app/devices/device_issues.h"
#include "app/devices/device_presence.h"
#include "app/devices/device_widgets.h"
#include "app/devices/extra_time.h"
#include "app/devices/ios_peek.h"
#include "app/devices/ring_device.h"
#include "app/l10n/current_catalogue.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"
#include "app/service/child_device.h"
#include "app/kit/access_rules.h"
#include "app/kit/confirm_dialog.h"
#include "app/kit/formatting.h"
#include "app/service/service_client.h"
#include "app/kit/snack_bar.h"
#include "app/kit/navigation_kit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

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

QLabel *cardLabel(const QString &name, const QString &text, int pointSize, bool bold, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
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
QCoro::Task<> ringAndTell(const ServiceClient &client, QString id, bool ios, QPointer<QWidget> context)
{
    bool sent = false;
    bool online = false;
    try {
        online = co_await ringDevice(client, std::move(id));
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
            return s.deviceLockedUntil(formatClockTime(*policy.lockedUntil));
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
    : Component(parent), m_session(session)
    , m_state(session.store()), m_deviceId(device.id), m_runner(runner)
{
    setObjectName(QStringLiteral("statusCard"));
}

void DeviceStatusCard::setupContent()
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

    auto *outer = new QVBoxLayout(body());
    outer->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(body());
    frame->setObjectName(QStringLiteral("statusCard.frame"));
    frame->setProperty("locked", locked);
    frame->setStyleSheet(locked ? QStringLiteral("#statusCard\\.frame { border-radius: 18px; background: qlineargradient("
                                                 "x1:0, y1:0, x2:1, y2:1, stop:0 #6D3B1F, stop:1 #E07A1F); }")
                                : QStringLiteral("#statusCard\\.frame { border-radius: 18px; background: qlineargradient("
                                                 "x1:0, y1:0, x2:1, y2:1, stop:0 #0E6B5C, stop:1 #1FA38C); }"));
    outer->addWidget(frame);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(8);

    // Header: name and presence.
    auto *header = new QHBoxLayout;
    header->addWidget(cardLabel(QStringLiteral("statusCard.name"), device.name, 15, true, frame), 1);
    header->addWidget(new StatusPill(presenceText(device, now), online ? QColor(0x4C, 0xD9, 0x64) : QColor(0xB0, 0xB0, 0xB0),
                                     QStringLiteral("statusCard.presence"), frame));
    header->itemAt(header->count() - 1)->widget()->setProperty("online", online);
    column->addLayout(header);

    // Main row: ring and texts.
    auto *main = new QHBoxLayout;
    const std::optional<int> remaining = device.status.remainingMin;
    const QString centre = locked ? QStringLiteral("🔒") : remaining ? formatMinutesCompact(*remaining) : QStringLiteral("∞");
    const QString caption = locked ? QString() : remaining ? s.deviceLeftWord() : s.rulesNoLimitInline();
    auto *ring = new UsageRing(deviceRingValue(device, now), centre, caption, frame);
    ring->setObjectName(QStringLiteral("statusCard.ring"));
    main->addWidget(ring);
    auto *texts = new QVBoxLayout;
    texts->addWidget(cardLabel(QStringLiteral("statusCard.statusLine"), deviceStatusLine(device, now), 17, true, frame));

    QStringList usage;
    if (device.status.todayMin)
        usage << s.deviceUsedAmount(formatShortDuration(*device.status.todayMin));
    if (const auto allowance = todaysAllowance(device.policy, now)) {
        const int bonus = todaysBonus(device.policy, now);
        const QString suffix = bonus >= 1 ? QStringLiteral(" (+") + formatShortDuration(bonus) + QLatin1Char(')') : QString();
        usage << s.deviceAllowedAmount(formatShortDuration(*allowance), suffix);
    }
    if (!usage.isEmpty())
        texts->addWidget(cardLabel(QStringLiteral("statusCard.usageLine"), usage.join(QStringLiteral(" · ")), 11, false, frame));

    const auto fix = m_state.state().deviceLocations.constFind(device.id);
    if (fix != m_state.state().deviceLocations.constEnd() && fix->batteryPercent) {
        const QString battery = (fix->charging == true ? QStringLiteral("🔌 ") : QStringLiteral("🔋 "))
            + QLocale().toString(*fix->batteryPercent) + QLocale().percent();
        texts->addWidget(cardLabel(QStringLiteral("statusCard.battery"), battery, 11, false, frame));
    }

    QStringList warnings;
    for (const QString &code : device.status.warnings) {
        if (const auto text = issueText(code))
            warnings << *text;
    }
    if (!warnings.isEmpty()) {
        texts->addWidget(cardLabel(QStringLiteral("statusCard.warnings"),
                                   QStringLiteral("⚠ ") + s.deviceFeaturesNotTurnedOn(warnings.join(QStringLiteral(", "))),
                                   11, false, frame));
    }
    if (device.status.pausedUntil && *device.status.pausedUntil > now) {
        texts->addWidget(cardLabel(QStringLiteral("statusCard.pause"),
                                   s.deviceManagementPausedUntil(formatClockTime(*device.status.pausedUntil)), 11, false,
                                   frame));
        if (canEdit(m_state)) {
            const QString key = QStringLiteral("endPause:") + device.id;
            auto *end = new QPushButton(s.deviceResumeManagementNow(), frame);
            end->setObjectName(QStringLiteral("statusCard.endPause"));
            end->setEnabled(!m_runner.isRunning(key));
            end->setStyleSheet(QStringLiteral("QPushButton { color: white; border: 1px solid rgba(255,255,255,0.6); "
                                              "border-radius: 8px; padding: 4px 10px; background: transparent; }"));
            SignedInSession *session = &m_session;
            const QString deviceId = device.id;
            DeviceActionRunner *run = &m_runner;
            QObject::connect(end, &QPushButton::clicked, frame, [run, session, deviceId, key] {
                const ChildDevice *current = findStateDevice(session->store(), deviceId);
                if (!current)
                    return;
                const DevicePolicy next = endPausePolicy(current->policy, QDateTime::currentDateTimeUtc());
                run->run(key, [session, deviceId, next]() { return putDevicePolicy(*session, deviceId, next); },
                         currentCatalogue().deviceResumeSent());
            });
            texts->addWidget(end, 0, Qt::AlignLeft);
        }
    }
    texts->addStretch(1);
    main->addLayout(texts, 1);
    column->addLayout(main);

    // Actions: lock or unlock, and power off for a computer.
    if (!canManageDevice(m_state, device))
        return;
    auto *actions = new QHBoxLayout;
    SignedInSession *session = &m_session;
    const QString id = device.id;
    DeviceActionRunner *runner = &m_runner;
    // A round action whose click hands the card and the action's key on.
    auto actionButton = [&](const QString &kind, const QString &icon, const QString &label, const QString &name,
                            std::function<void(QPointer<QWidget>, QString)> onClick) {
        const QString key = kind + QLatin1Char(':') + device.id;
        auto *button = new HeaderActionButton(icon, label, name, m_runner.isRunning(key), frame);
        QPointer<QWidget> context(frame);
        QObject::connect(button, &HeaderActionButton::clicked, frame, [onClick, context, key] { onClick(context, key); });
        actions->addWidget(button);
    };
    if (hasFeatureAccess(m_state, device, QStringLiteral("lock"))) {
        const bool parentLock = isLockedByParent(device.policy, now);
        const QString key = QStringLiteral("lock:") + device.id;
        const QString label = parentLock ? s.deviceUnlock() : s.deviceLockNow();
        const DevicePolicy next = lockTogglePolicy(device.policy, parentLock);
        auto *button = new HeaderActionButton(parentLock ? QStringLiteral("🔓") : QStringLiteral("🔒"), label,
                                              QStringLiteral("statusCard.lock"), m_runner.isRunning(key), frame);
        QObject::connect(button, &HeaderActionButton::clicked, frame, [runner, session, id, next, key] {
            runner->run(key, [session, id, next]() { return putDevicePolicy(*session, id, next); },
                        currentCatalogue().commonSavedDeviceUpdates());
        });
        actions->addWidget(button);
        const QString childName = device.childName;
        actionButton(QStringLiteral("extra"), QStringLiteral("＋"), s.limitAddTime(), QStringLiteral("statusCard.extraTime"),
                     [childName, runner, session, id](QPointer<QWidget> context, QString key) {
                         whenAnswered(promptExtraTime(context, childName), runner, [runner, session, id, key](std::optional<int> m) {
                             if (m)
                                 runner->run(key, [session, id, m]() { return grantExtraTimeTo(*session, id, *m); },
                                             currentCatalogue().commonSavedDeviceUpdates());
                         });
                     });
    }
    if (supportsRing(device) && hasFeatureAccess(m_state, device, QStringLiteral("location"))) {
        const bool ios = device.platform == DevicePlatform::ios;
        actionButton(QStringLiteral("ring"), QStringLiteral("☎"), ringText(QStringLiteral("action")),
                     QStringLiteral("statusCard.ring"), [ios, runner, session, id](QPointer<QWidget> context, QString) {
                         whenAnswered(confirmRing(context, ios), runner, [runner, session, id, ios](bool yes) {
                             if (yes)
                                 QCoro::connect(ringAndTell(session->client(), id, ios, runner->context()), runner, [] {});
                         });
                     });
    }
    if (isDesktopDevice(device) && hasFeatureAccess(m_state, device, QStringLiteral("power"))) {
        const QString name = device.name;
        actionButton(QStringLiteral("power"), QStringLiteral("⏻"), s.deviceShutDown(), QStringLiteral("statusCard.powerOff"),
                     [name, runner, session, id](QPointer<QWidget> context, QString key) {
                         whenAnswered(confirmPowerOff(context, name), runner, [runner, session, id, key](bool confirmed) {
                             if (confirmed)
                                 runner->run(key, [session, id]() {
                                     return sendDeviceCommand(session->client(), id, DeviceCommandType::shutdown);
                                 }, {});
                         });
                     });
    }
    actions->addStretch(1);
    column->addLayout(actions);
}

QCoro::Task<bool> confirmPowerOff(QPointer<QWidget> context, QString deviceName)
{
    if (!context)
        co_return false;
    const S &s = currentCatalogue();
    const bool confirmed = co_await showConfirmDialog(context, s.deviceShutDownConfirm(deviceName), s.deviceShutDownHint());
    co_return confirmed && context;
}
