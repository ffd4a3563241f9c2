#include "app/devices/device_dashboard.h"

#include "app/devices/child_app_update_card.h"
#include "app/devices/child_device_password_screen.h"
#include "app/devices/device_action_runner.h"
#include "app/devices/device_commands.h"
#include "app/devices/device_issue_cards.h"
#include "app/devices/device_issues.h"
#include "app/devices/device_presence.h"
#include "app/devices/device_status_card.h"
#include "app/devices/device_widgets.h"
#include "app/devices/ios_limits_card.h"
#include "app/devices/missing_permissions_card.h"
#include "app/devices/power_notify_sheet.h"
#include "app/devices/top_entries_list.h"
#include "app/devices/running_apps_card.h"
#include "app/devices/weekly_limit_editor.h"
#include "app/l10n/current_catalogue.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"
#include "app/service/child_device.h"
#include "app/service/live_frame_sender.h"
#include "app/kit/access_rules.h"
#include "app/kit/formatting.h"
#include "app/home/home_destinations.h"
#include "app/home/home_screen.h"
#include "app/kit/access_rules.h"
#include "app/home/home_tabs.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/section_header.h"
#include "app/kit/snack_bar.h"
#include "app/kit/vertical_scroll_area.h"

#include <QLabel>
#include <QPushButton>
#include <QPointer>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QString screenTimeSummary(const DevicePolicy &policy, const QDateTime &now)
{
    const S &s = currentCatalogue();
    if (!policy.dailyLimitMin && policy.weeklyLimitsMin.isEmpty())
        return s.rulesNoLimit();
    const QString daily = policy.dailyLimitMin ? formatShortDuration(*policy.dailyLimitMin) : s.rulesNoLimitInline();
    if (policy.weeklyLimitsMin.isEmpty())
        return s.rulesLimitPerDay(daily);
    const auto today = todayLimitMinutes(policy, now);
    return s.rulesTodayWeekdays(today ? formatShortDuration(*today) : s.rulesNoLimitInline(), daily);
}

QString powerNotifySummary(const DevicePolicy &policy)
{
    const S &s = currentCatalogue();
    if (policy.notifyPowerOn && policy.notifyPowerOff)
        return s.devicePowerAlertOnAndOff();
    if (policy.notifyPowerOn)
        return s.powerAlertWhenOn();
    if (policy.notifyPowerOff)
        return s.devicePowerAlertWhenOff();
    return s.commonOff();
}

QWidget *topAppsSection(const ChildDevice &device, QWidget *parent)
{
    QFrame *card = dashboardCard(QStringLiteral("topAppsCard"), currentCatalogue().deviceMostUsedToday(), parent);
    QList<QPair<QString, int>> entries;
    for (auto it = device.status.todayTopApps.cbegin(); it != device.status.todayTopApps.cend(); ++it)
        entries.append({it.key(), it.value()});
    QSet<QString> blocked;
    if (device.policy.apps.enabled) {
        for (const QString &app : device.policy.apps.blockedApps)
            blocked.insert(app);
    }
    card->layout()->addWidget(topEntriesList(QStringLiteral("topApps"), entries, formatShortDuration, 5, blocked, card));
    return card;
}

} // namespace

DeviceDashboard::DeviceDashboard(SignedInSession &session, const ChildDevice &device, std::function<void()> openRequests,
                                 QWidget *parent, DeviceActionRunner *sharedRunner)
    : Component(parent), m_session(session)
    , m_state(session.store()), m_deviceId(device.id), m_openRequests(std::move(openRequests)),
      m_runner(sharedRunner ? sharedRunner : new DeviceActionRunner(this, this))
{
    setObjectName(QStringLiteral("deviceDashboard"));
    m_runner->setContext(this);
    m_observer = connect(&m_state, &FamilyStore::changed, this, [this] { rebuild(); });
    connect(m_runner, &DeviceActionRunner::changed, this, [this] { rebuild(); });
}

DeviceDashboard::~DeviceDashboard()
{
    QObject::disconnect(m_observer);
}

void DeviceDashboard::setDevice(const QString &deviceId)
{
    m_deviceId = deviceId;
    rebuild();
}

void DeviceDashboard::setChildAppManifest(ChildAppManifest *manifest)
{
    m_manifest = manifest;
    rebuild();
}

QWidget *DeviceDashboard::lockAllRow(const QString &childName, const QList<ChildDevice> &devices, QWidget *parent)
{
    const S &s = currentCatalogue();
    auto *row = new QFrame(parent);
    row->setObjectName(QStringLiteral("lockAll"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(4, 0, 4, 0);
    auto *text = new QLabel(s.familyChildDeviceCount(childName, int(devices.size())), row);
    text->setObjectName(QStringLiteral("lockAll.text"));
    line->addWidget(text, 1);
    const bool allLocked = std::all_of(devices.cbegin(), devices.cend(), [](const ChildDevice &d) { return d.policy.lockedNow; });
    QStringList ids;
    for (const ChildDevice &d : devices)
        ids << d.id;
    const QString key = QStringLiteral("lockAll:") + childName;
    auto *button = new QPushButton(allLocked ? s.unlockAllDevices() : s.lockAllDevices(), row);
    button->setObjectName(QStringLiteral("lockAll.button"));
    button->setEnabled(!m_runner->isRunning(key));
    SignedInSession *session = &m_session;
    DeviceActionRunner *runner = m_runner;
    connect(button, &QPushButton::clicked, this, [runner, session, ids, allLocked, key] {
        runner->run(key, [session, ids, allLocked]() { return setLockedNowForAll(*session, ids, !allLocked); },
                    currentCatalogue().commonSavedDeviceUpdates());
    });
    line->addWidget(button);
    return row;
}

void DeviceDashboard::setupContent()
{
    auto *outer = new QVBoxLayout(body());
    outer->setContentsMargins(0, 0, 0, 0);
    auto *page = new QWidget;
    QScrollArea *scroll = verticalScrollArea(page, body());
    scroll->setObjectName(QStringLiteral("deviceDashboard.scroll"));
    outer->addWidget(scroll);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);

    const ChildDevice *found = findStateDevice(m_state, m_deviceId);
    if (!found || found->platform == DevicePlatform::samsungTv) {
        column->addStretch(1);
        return;
    }
    const ChildDevice device = *found;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const S &s = currentCatalogue();

    // What needs attention.
    const QList<DeviceIssue> issues = collectDeviceIssues(m_state, device, now);
    QList<DeviceIssue> protection;
    for (const DeviceIssue &issue : issues) {
        if (issue.kind == DeviceIssueKind::protection)
            protection.append(issue);
    }
    if (device.platform == DevicePlatform::ios && device.status.iosProtection)
        column->addWidget(new IosProtectionCard(*device.status.iosProtection, page));
    else if (!protection.isEmpty())
        column->addWidget(new ProtectionIssuesCard(protection, page));
    int index = 0;
    for (const DeviceIssue &issue : issues) {
        if (issue.kind == DeviceIssueKind::protection)
            continue;
        std::function<void()> tap;
        if (issue.kind == DeviceIssueKind::request)
            tap = m_openRequests;
        column->addWidget(deviceIssueRow(issue, QStringLiteral("issue%1").arg(index++), tap, page));
    }
    if (isInOtherFamily(m_state.state(), device))
        column->addWidget(sharedDeviceNotice(device.sharedBy.value_or(QString()), page));
    if (!canEdit(m_state))
        column->addWidget(viewOnlyNotice(page));

    column->addWidget(new DeviceStatusCard(m_session, device, *m_runner, page));
    if (device.platform == DevicePlatform::ios)
        column->addWidget(new IosLimitsCard(page));
    if (m_manifest && isChildAppUpdateAvailable(*m_manifest, device))
        column->addWidget(new ChildAppUpdateCard(m_session, device, *m_manifest, page));

    if (!missingPermissions(device.status).isEmpty())
        column->addWidget(missingPermissionsCard(m_session, device, *m_runner, page));
    if (device.platform == DevicePlatform::windows || device.platform == DevicePlatform::macos
        || device.platform == DevicePlatform::android) {
        column->addWidget(runningAppsCard(m_session, device, isDeviceOnline(device, now), *m_runner, page));
    }

    // All devices of the child at once.
    const QList<ChildDevice> siblings = devicesMatching(m_state, device.childName);
    if (siblings.size() >= 2 && canUseDeviceFeature(m_state, device, QStringLiteral("lock")))
        column->addWidget(lockAllRow(device.childName, siblings, page));

    // Rules: the editors that exist so far.
    if (hasFeatureAccess(m_state, device, QStringLiteral("rules"))) {
        column->addWidget(new SectionHeader(s.rulesTitle(), page));
        QList<QWidget *> cards;
        const DevicePolicy &policy = device.policy;
        auto *screenTime = new RuleCard(QStringLiteral("rule.screenTime"), QStringLiteral("⏳"), s.rulesScreenTime(),
                                        screenTimeSummary(policy, now),
                                        policy.dailyLimitMin || !policy.weeklyLimitsMin.isEmpty(), page);
        FamilyStore *state = &m_state;
        SignedInSession *session = &m_session;
        const QString id = device.id;
        // Runs a card's action on the newest copy of the device for a
        // member who may edit; the others get the no-permission text.
        auto ifAllowed = [this, state, id](std::function<void(const ChildDevice &)> action) {
            const ChildDevice *current = findStateDevice(*state, id);
            if (!current)
                return;
            if (!canEdit(*state)) {
                showSnackBar(this, featureDeniedText());
                return;
            }
            action(*current);
        };
        auto openIfAllowed = [this, state, ifAllowed](std::function<Screen *(const ChildDevice &)> make) {
            ifAllowed([this, make](const ChildDevice &d) { openAdaptiveScreen(make(d), this); });
        };
        connect(screenTime, &RuleCard::tapped, this, [session, openIfAllowed] {
            openIfAllowed([session](const ChildDevice &d) { return new WeeklyLimitEditor(*session, d); });
        });
        cards << screenTime;
        auto *password = new RuleCard(QStringLiteral("rule.password"), QStringLiteral("***"),
                                      isDesktopDevice(device) ? s.computerPasswordTitle() : s.computerPasswordDeviceLabel(),
                                      policy.pcPassword ? s.commonSet() : s.commonNotSet(), policy.pcPassword.has_value(),
                                      page);
        connect(password, &RuleCard::tapped, this, [session, openIfAllowed] {
            openIfAllowed([session](const ChildDevice &d) { return new ChildDevicePasswordScreen(*session, d); });
        });
        cards << password;
        if (device.platform != DevicePlatform::ios) {
            auto *power = new RuleCard(QStringLiteral("rule.power"), QStringLiteral("⏻"), s.powerAlertsTitle(),
                                       powerNotifySummary(policy), policy.notifyPowerOn || policy.notifyPowerOff, page);
            connect(power, &RuleCard::tapped, this, [this, session, ifAllowed] {
                ifAllowed([this, session](const ChildDevice &d) {
                    SheetOptions options;
                    options.scrollControlled = true;
                    options.useSafeArea = true;
                    QCoro::connect(showModalSheet(this, new PowerNotifySheet(*session, d), options), this,
                                   [](const QVariant &) {});
                });
            });
            cards << power;
        }
        column->addWidget(new ActionTileGrid(cards, page));
    }
    if (!device.status.todayTopApps.isEmpty())
        column->addWidget(topAppsSection(device, page));
    column->addStretch(1);
}

DeviceActionRunner &deviceActionsOf(SignedInSession &session)
{
    const QString name = QStringLiteral("deviceActions");
    auto *runner = session.findChild<DeviceActionRunner *>(name, Qt::FindDirectChildrenOnly);
    if (!runner) {
        runner = new DeviceActionRunner(nullptr, &session);
        runner->setObjectName(name);
    }
    return *runner;
}

void registerDeviceDashboard(LocalLockConfirm confirm)
{
    setHomeTabContent(HomeTab::overview, [](SignedInSession &session, const ChildDevice &device, QWidget *parent) -> QWidget * {
        auto *dashboard = new DeviceDashboard(session, device, {}, parent, &deviceActionsOf(session));
        QPointer<DeviceDashboard> page(dashboard);
        dashboard->setOpenRequests([page] {
            for (QWidget *w = page; w; w = w->parentWidget()) {
                if (auto *home = qobject_cast<HomeScreen *>(w)) {
                    home->selectTab(int(HomeTab::requests));
                    return;
                }
            }
        });
        return dashboard;
    });
    // The main menu's uninstall-code entry: the device password screen.
    setHomeDestination(QStringLiteral("uninstallCode"), [confirm](const HomeContext &home) {
        if (home.device)
            openAdaptiveScreen(new ChildDevicePasswordScreen(home.session, *home.device, confirm), home.context);
    });
}
