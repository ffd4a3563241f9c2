#include "app/devices/device_dashboard.h"
#include "app/devices/device_rail.h"
#include "app/devices/device_rules_header.h"
#include "app/devices/weekly_limits.h"
#include "app/kit/text_label.h"

#include "app/devices/add_device_screen.h"
#include "app/devices/child_app_update_card.h"
#include "app/devices/child_device_password_screen.h"
#include "app/devices/device_action_runner.h"
#include "app/devices/device_commands.h"
#include "app/service/policy_saves.h"
#include "app/service/device_locks.h"
#include "app/kit/device_rule_screens.h"
#include "app/kit/language_choice.h"
#include "app/kit/app_theme.h"
#include "app/kit/shown_task.h"
#include "app/l10n/history_text.h"
#include "app/service/ios_app_rules.h"
#include <QCheckBox>
#include "app/devices/device_issue_cards.h"
#include "app/devices/device_issues.h"
#include "app/devices/device_presence.h"
#include "app/devices/device_status_card.h"
#include "app/devices/device_widgets.h"
#include "app/devices/ios_limits_card.h"
#include "app/kit/dashboard_sections.h"
#include "app/devices/location_card.h"
#include "app/kit/location_text.h"
#include "app/kit/locate_now_action.h"
#include "app/kit/location_screen_hook.h"
#include "app/devices/missing_permissions_card.h"
#include "app/devices/power_notify_sheet.h"
#include "app/kit/process_display_name.h"
#include "app/kit/top_entries_list.h"
#include "app/devices/running_apps_card.h"
#include "app/devices/top_app_action.h"
#include "app/devices/tv_device_card.h"
#include "app/devices/update_controller_manifest.h"
#include "app/devices/weekly_limit_editor.h"
#include "app/l10n/current_catalogue.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"
#include "app/service/family_sync.h"
#include "app/service/child_device.h"
#include "app/service/live_frame_sender.h"
#include "app/kit/dialog_layout.h"
#include "app/kit/formatting.h"
#include "app/home/home_destinations.h"
#include "app/home/home_screen.h"
#include "app/kit/access_rules.h"
#include "app/home/home_tabs.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/rule_editor_openers.h"
#include "app/kit/shown_task.h"
#include "app/kit/section_header.h"
#include "app/kit/snack_bar.h"
#include "app/kit/vertical_scroll_area.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QPointer>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QKeySequence>
#include <QAction>

namespace {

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

// Today's apps by the names a parent knows them by.
QList<QPair<QString, int>> topAppEntries(const ChildDevice &device)
{
    QList<QPair<QString, int>> entries;
    const QList<AppCatalogueEntry> &custom = device.policy.apps.customApps;
    for (auto it = device.status.todayTopApps.cbegin(); it != device.status.todayTopApps.cend(); ++it)
        entries.append({processDisplayName(it.key(), custom), it.value()});
    return entries;
}

// The display names of the blocked apps; none while app rules are off.
QSet<QString> blockedAppNames(const ChildDevice &device)
{
    QSet<QString> blocked;
    if (device.policy.apps.enabled) {
        for (const QString &app : device.policy.apps.blockedApps)
            blocked.insert(processDisplayName(app, device.policy.apps.customApps));
    }
    return blocked;
}

DeviceDashboard::FilterCards filterCardsOf(const DevicePolicy &policy)
{
    DeviceDashboard::FilterCards f;
    f.webOn = policy.web.enabled;
    f.webLevel = policy.web.level;
    f.appsOn = policy.apps.enabled;
    f.blockedApps = int(policy.apps.blockedApps.size());
    QSet<QString> limited;
    for (auto it = policy.appLimits.keyBegin(); it != policy.appLimits.keyEnd(); ++it)
        limited.insert(*it);
    for (auto it = policy.appWindows.keyBegin(); it != policy.appWindows.keyEnd(); ++it)
        limited.insert(*it);
    f.limitedApps = int(limited.size());
    f.installBlocked = policy.install.block;
    for (const Schedule &rule : policy.schedules)
        f.enabledSchedules += rule.enabled;
    f.shotsOn = policy.screenshots.enabled;
    f.shotsEveryMin = policy.screenshots.intervalSec / 60;
    return f;
}

// Computers whose child program takes screenshots; Android devices that
// report screenshots or remote view among their features.
bool showsScreenshotsCard(const ChildDevice &device)
{
    if (!ruleEditorFactory(QStringLiteral("screenshotSettings")))
        return false;
    if (device.platform == DevicePlatform::windows || device.platform == DevicePlatform::macos)
        return deviceSupportsFeature(device.status, QStringLiteral("screenshots"));
    return device.platform == DevicePlatform::android
        && (device.status.features.contains(QStringLiteral("shots")) || device.status.features.contains(QStringLiteral("remote")));
}

DeviceDashboard::FilterCards filterCardsOf(const ChildDevice &device)
{
    DeviceDashboard::FilterCards f = filterCardsOf(device.policy);
    f.shotsCard = showsScreenshotsCard(device);
    return f;
}

// What the access rules read: a change of any of it re-checks the cards.
auto accessInputs(const FamilyStore &store)
{
    const FamilyState &state = store.state();
    return std::make_tuple(state.role, state.permissions, state.memberships, state.ownFamilyId);
}

// Sets the rule cards' titles, texts and on states from the rules'
// inputs; a card the grid does not hold (apps and power on an iPhone) is
// passed over.
template<typename Rules>
void showRuleValues(const Rules &rules, QWidget *grid)
{
    const S &s = currentCatalogue();
    const auto &[screenTimeText, screenTimeOn, desktop, passwordSet, ios, powerText, powerOn, filters, editable] = rules;
    Q_UNUSED(ios);
    Q_UNUSED(editable);
    const auto show = [grid](const QString &name, const QString &title, const QString &text, bool on) {
        if (auto *card = grid->findChild<RuleCard *>(name))
            card->setValues(title, text, on);
    };
    show(QStringLiteral("rule.screenTime"), s.rulesScreenTime(), screenTimeText, screenTimeOn);
    show(QStringLiteral("rule.web"), s.webFilterTitle(), filters.webOn ? webFilterLevelLabel(filters.webLevel) : s.commonOff(),
         filters.webOn);
    QString appsText = filters.appsOn ? s.appsBlockedLimitedCount(filters.blockedApps, filters.limitedApps) : s.commonOff();
    if (filters.installBlocked)
        appsText += QStringLiteral(" · ") + s.installsBlockedState();
    show(QStringLiteral("rule.apps"), s.appsGamesAndApps(), appsText, filters.appsOn || filters.installBlocked);
    show(QStringLiteral("rule.schedules"), s.scheduleTitle(), s.schedulesOnCount(filters.enabledSchedules),
         filters.enabledSchedules > 0);
    show(QStringLiteral("rule.screenshots"), s.screenshotsShortTitle(),
         filters.shotsOn ? s.screenshotsEveryMinutesInformed(filters.shotsEveryMin) : s.commonOff(), filters.shotsOn);
    show(QStringLiteral("rule.password"), desktop ? s.computerPasswordTitle() : s.computerPasswordDeviceLabel(),
         passwordSet ? s.commonSet() : s.commonNotSet(), passwordSet);
    show(QStringLiteral("rule.power"), s.powerAlertsTitle(), powerText, powerOn);
}

} // namespace

DeviceDashboard::DeviceDashboard(SignedInSession &session, const ChildDevice &device, std::function<void()> openRequests,
                                 QWidget *parent, DeviceActionRunner *sharedRunner)
    : Component(parent), m_session(session), m_state(session.store()), m_deviceId(device.id), m_openRequests(std::move(openRequests)),
      m_runner(sharedRunner ? sharedRunner : new DeviceActionRunner(this, this))
{
    setObjectName(QStringLiteral("deviceDashboard"));
    m_runner->setContext(this);
    // The one place the page hears of the store.
    connect(&m_state, &FamilyStore::changed, this, &DeviceDashboard::applyChange);
    connect(m_runner, &DeviceActionRunner::changed, this, [this] {
        ++m_runnerGeneration;
        refresh();
    });
}

DeviceDashboard::~DeviceDashboard() = default;

void DeviceDashboard::setDevice(const QString &deviceId)
{
    if (m_deviceId == deviceId)
        return;
    m_deviceId = deviceId;
    refresh();
    // Another device's page starts at its top.
    if (auto *scroll = findChild<QScrollArea *>(QStringLiteral("deviceDashboard.scroll")))
        scroll->verticalScrollBar()->setValue(0);
}

void DeviceDashboard::showDevice(const QString &deviceId)
{
    setDevice(deviceId);
}

void DeviceDashboard::setChildAppManifest(ChildAppManifest *manifest)
{
    m_manifest = manifest;
    refresh();
}

QWidget *DeviceDashboard::lockAllRow(QWidget *parent)
{
    auto *row = new QFrame(parent);
    row->setObjectName(QStringLiteral("lockAll"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(4, 0, 4, 0);
    auto *text = new TextLabel(QString(), row);
    text->setObjectName(QStringLiteral("lockAll.text"));
    text->setWordWrap(true);
    line->addWidget(text, 1);
    auto *button = new QPushButton(row);
    button->setObjectName(QStringLiteral("lockAll.button"));
    SignedInSession *state = &m_session;
    DeviceActionRunner *runner = m_runner;
    // What the row shows when the click comes (it is kept for every child).
    connect(button, &QPushButton::clicked, this, [runner, state, button] {
        const QString childName = button->property("childName").toString();
        const bool allLocked = button->property("allLocked").toBool();
        runner->run(QStringLiteral("lockAll:") + childName,
                    [state, childName, allLocked]() { return lockAllDevicesOf(*state, childName, !allLocked); },
                    currentCatalogue().commonSavedDeviceUpdates());
    });
    line->addWidget(button);
    return row;
}

void DeviceDashboard::showLockAll(const QString &childName, const QList<ChildDevice> &devices, QWidget *row)
{
    const S &s = currentCatalogue();
    row->findChild<QLabel *>(QStringLiteral("lockAll.text"))->setText(s.familyChildDeviceCount(childName, int(devices.size())));
    const bool allLocked = std::all_of(devices.cbegin(), devices.cend(), [](const ChildDevice &d) { return d.policy.lockedNow; });
    auto *button = row->findChild<QPushButton *>(QStringLiteral("lockAll.button"));
    button->setText(allLocked ? s.unlockAllDevices() : s.lockAllDevices());
    button->setEnabled(!m_runner->isRunning(QStringLiteral("lockAll:") + childName));
    button->setProperty("childName", childName);
    button->setProperty("allLocked", allLocked);
}

QWidget *DeviceDashboard::addDeviceButton(QWidget *parent)
{
    QPushButton *add = textButton(QString(), QStringLiteral("addDeviceForChild"), parent);
    SignedInSession *session = &m_session;
    // For the child shown when the click comes (the row is kept for every child).
    connect(add, &QPushButton::clicked, this, [this, session, add] {
        openAdaptiveScreen(new AddDeviceScreen(*session, add->property("childName").toString()), this);
    });
    auto *row = new QWidget(parent);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(add);
    line->addStretch(1);
    return row;
}

void DeviceDashboard::showAddDevice(const QString &childName, QWidget *row)
{
    auto *add = row->findChild<QPushButton *>(QStringLiteral("addDeviceForChild"));
    add->setText(currentCatalogue().deviceAdd() + QStringLiteral(" · ") + childName);
    add->setProperty("childName", childName);
}

QWidget *DeviceDashboard::locationSection(const QString &deviceId, QWidget *parent)
{
    auto *section = new QWidget(parent);
    section->setObjectName(QStringLiteral("locationSection"));
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new SectionHeader(locationText(QStringLiteral("title")), section));
    // Kept from device to device: the buttons act on the device it shows.
    auto *card = new LocationCard(m_session, deviceId, section);
    card->locateNow = [this, card] { return requestLocateNow(card, m_session, card->deviceId()); };
    if (hasLocationScreen()) {
        card->openMap = [this, card] {
            if (const ChildDevice *device = m_session.store().state().device(card->deviceId()))
                openLocationScreen(m_session, *device, card);
        };
    }
    column->addWidget(card);
    return section;
}

void DeviceDashboard::setupContent()
{
    auto *outer = new QVBoxLayout(body());
    outer->setContentsMargins(0, 0, 0, 0);
    m_page = new QWidget;
    QScrollArea *scroll = verticalScrollArea(m_page, body());
    scroll->setObjectName(QStringLiteral("deviceDashboard.scroll"));
    outer->addWidget(scroll);
    auto *column = new QVBoxLayout(m_page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    // Reloading the family: a button at the top and F5 anywhere on the page.
    auto *top = new QHBoxLayout;
    top->addStretch(1);
    m_refresh = new QPushButton(QStringLiteral("⟳  ") + currentCatalogue().commonRefresh(), m_page);
    m_refresh->setObjectName(QStringLiteral("dashboard.refresh"));
    m_refresh->setToolTip(currentCatalogue().commonRefresh() + QStringLiteral(" (F5)"));
    setStyleRole(m_refresh, QStringLiteral("text"));
    connect(m_refresh, &QPushButton::clicked, this, &DeviceDashboard::reloadFamily);
    top->addWidget(m_refresh);
    column->addLayout(top);
    auto *reload = new QAction(currentCatalogue().commonRefresh(), this);
    reload->setObjectName(QStringLiteral("dashboard.refreshAction"));
    reload->setShortcut(QKeySequence::Refresh);
    reload->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(reload, &QAction::triggered, this, &DeviceDashboard::reloadFamily);
    addAction(reload);
    column->addStretch(1);
    m_sections = std::make_unique<SectionColumn>(column, m_page, 1); // below the refresh row
    // Cards that come and go from device to device wait off the page for
    // the next device that shows them.
    m_sections->setRetained([](const QString &key) {
        return key == QLatin1String("protection") || key == QLatin1String("permissions") || key == QLatin1String("topApps")
            || key.startsWith(QLatin1String("issue:"));
    });
}

void DeviceDashboard::reloadFamily()
{
    // One reload at a time: a second press while one runs sends nothing.
    if (m_reloading)
        return;
    m_reloading = true;
    m_refresh->setEnabled(false);
    QPointer<DeviceDashboard> self(this);
    QCoro::connect(m_session.family().loadFamily(), this, [self] {
        if (!self)
            return;
        self->m_reloading = false;
        if (self->m_refresh)
            self->m_refresh->setEnabled(true);
    });
}

bool DeviceDashboard::shows(const FamilyChange &what) const
{
    // Changes of invitations, smart-TV flags or link codes alone show
    // nothing here; the home screen hands over a new selection. Unread chat
    // counts stand on the status card's message button.
    if (what.family || what.deviceList || what.requests || what.locations || what.clock || what.chats)
        return true;
    if (what.devices.contains(m_deviceId))
        return true;
    // The lock-all row reads the child's other devices.
    const ChildDevice *device = m_state.state().device(m_deviceId);
    if (!device || what.devices.isEmpty())
        return false;
    for (const QString &id : what.devices) {
        const ChildDevice *other = m_state.state().device(id);
        if (other && other->childName == device->childName)
            return true;
    }
    return false;
}

void DeviceDashboard::applyChange(const FamilyChange &what)
{
    if (shows(what))
        refresh();
}

void DeviceDashboard::apply()
{
    m_sections->begin();
    const ChildDevice *found = findStateDevice(m_state, m_deviceId);
    if (found && found->platform == DevicePlatform::samsungTv) {
        // A smart TV has its own panel in place of everything else; it
        // follows the store itself.
        const QString id = found->id;
        m_sections->keep(
            QStringLiteral("tv:") + id, [this, id](QWidget *page) { return new TvDeviceCard(m_session, id, page); },
            [](QWidget *) {});
    } else if (found) {
        addSections(*found);
    }
    m_sections->end();
}

void DeviceDashboard::addSections(const ChildDevice &device)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const S &s = currentCatalogue();
    const auto access = accessInputs(m_state);

    // What needs attention.
    const QList<DeviceIssue> issues = collectDeviceIssues(m_state, device, now);
    QList<DeviceIssue> protection;
    for (const DeviceIssue &issue : issues) {
        if (issue.kind == DeviceIssueKind::protection)
            protection.append(issue);
    }
    // Kept while shown, so that a change of colour fades.
    if (device.platform == DevicePlatform::ios && device.status.iosProtection) {
        const IosProtection ios = *device.status.iosProtection;
        m_sections->keep(
            QStringLiteral("iosProtection"), [ios](QWidget *page) { return new IosProtectionCard(ios, page); },
            [ios](QWidget *card) { static_cast<IosProtectionCard *>(card)->setProtection(ios); });
    } else if (!protection.isEmpty()) {
        m_sections->keep(
            QStringLiteral("protection"), [protection](QWidget *page) { return new ProtectionIssuesCard(protection, page); },
            [protection](QWidget *card) { static_cast<ProtectionIssuesCard *>(card)->setIssues(protection); });
    }
    int index = 0;
    for (const DeviceIssue &issue : issues) {
        if (issue.kind == DeviceIssueKind::protection)
            continue;
        const QString name = QStringLiteral("issue%1").arg(index++);
        // A row of the same kind and place shows another device's issue.
        m_sections->add(
            QStringLiteral("issue:%1").arg(int(issue.kind)), name,
            [this, issue, name](QWidget *page) {
                std::function<void()> tap;
                if (issue.kind == DeviceIssueKind::request) {
                    tap = [this] {
                        if (m_openRequests)
                            m_openRequests();
                    };
                }
                return deviceIssueRow(issue, name, tap, page);
            },
            [issue](QWidget *row) { showDeviceIssue(static_cast<TappableFrame *>(row), issue); });
    }
    if (isInOtherFamily(m_state.state(), device)) {
        const QString sharedBy = device.sharedBy.value_or(QString());
        m_sections->add(QStringLiteral("shared"), sharedBy, [sharedBy](QWidget *page) { return sharedDeviceNotice(sharedBy, page); });
    }
    if (!canEdit(m_state))
        m_sections->add(QStringLiteral("viewOnly"), true, [](QWidget *page) { return viewOnlyNotice(page); });

    m_sections->keep(
        QStringLiteral("status"),
        [this, device](QWidget *page) { return new DeviceStatusCard(m_session, device, *m_runner, page); },
        [this](QWidget *card) { static_cast<DeviceStatusCard *>(card)->setDevice(m_deviceId); });
    if (device.platform == DevicePlatform::ios)
        m_sections->add(QStringLiteral("iosLimits"), true, [](QWidget *page) { return new IosLimitsCard(page); });
    for (const DashboardSection &section : dashboardSections()) {
        if (!section.appliesTo(device))
            continue;
        const auto make = section.make;
        m_sections->add(QStringLiteral("registered:") + section.key, std::make_tuple(device, QDate::currentDate()),
                        [make, device](QWidget *page) { return make(device, page); });
    }
    if (m_manifest && isChildAppUpdateAvailable(*m_manifest, device)) {
        ChildAppManifest *manifest = m_manifest;
        m_sections->keep(
            QStringLiteral("childUpdate:%1:%2").arg(device.id).arg(quintptr(manifest)),
            [this, device, manifest](QWidget *page) { return new ChildAppUpdateCard(m_session, device, *manifest, page); },
            [](QWidget *card) { static_cast<ChildAppUpdateCard *>(card)->followState(); });
    }

    if (!missingPermissions(device.status).isEmpty()) {
        // What the card shows, not whose it is: another device that lacks
        // the same keeps it, its buttons asking the device shown.
        const QStringList missing = missingPermissions(device.status);
        QList<bool> asking;
        for (const QString &permission : missing)
            asking.append(m_runner->isRunning(askPermissionKey(device.id, permission)));
        m_sections->add(QStringLiteral("permissions"),
                        std::make_tuple(missing, device.status.warnings.contains(QStringLiteral("accessibilityOff")), access,
                                        asking),
                        [this, device](QWidget *page) {
                            return missingPermissionsCard(m_session, device, *m_runner, page, [this] { return m_deviceId; });
                        });
    }
    // Another device for the same child.
    const QString child = device.childName.trimmed();
    if (canUseDeviceFeature(m_state, device, QStringLiteral("devices")) && !isInOtherFamily(m_state.state(), device)
        && !child.isEmpty()) {
        m_sections->add(
            QStringLiteral("addDevice"), true, [this](QWidget *page) { return addDeviceButton(page); },
            [this, child](QWidget *row) { showAddDevice(child, row); });
    }
    // All devices of the child at once.
    const QList<ChildDevice> siblings = devicesMatching(m_state, device.childName);
    if (siblings.size() >= 2 && canUseDeviceFeature(m_state, device, QStringLiteral("lock"))) {
        QList<std::pair<QString, bool>> locks;
        for (const ChildDevice &d : siblings)
            locks.append({d.id, d.policy.lockedNow});
        const QString childName = device.childName;
        m_sections->add(
            QStringLiteral("lockAll"), true, [this](QWidget *page) { return lockAllRow(page); },
            [this, childName, siblings](QWidget *row) { showLockAll(childName, siblings, row); });
    }

    if (supportsLocation(device) && hasFeatureAccess(m_state, device, QStringLiteral("location"))) {
        const QString id = device.id;
        // Built again only when the location screen comes or goes (its button).
        m_sections->add(
            QStringLiteral("location"), hasLocationScreen(), [this, id](QWidget *page) { return locationSection(id, page); },
            [id](QWidget *section) { section->findChild<LocationCard *>()->setDevice(id); });
    }
    if (device.platform == DevicePlatform::windows || device.platform == DevicePlatform::macos
        || device.platform == DevicePlatform::android) {
        const bool online = isDeviceOnline(device, now);
        // One card for every device: its rows are given the shown device's
        // apps, its buttons act on the device shown.
        m_sections->keep(
            QStringLiteral("runningApps"),
            [this, device, online](QWidget *page) {
                return runningAppsCard(m_session, device, online, *m_runner, page, [this] { return m_deviceId; });
            },
            [device, online](QWidget *card) { showRunningApps(static_cast<QFrame *>(card), device, online); });
    }

    // One-tap modes: timed locks and study time, built by the rules layer.
    if (canUseDeviceFeature(m_state, device, QStringLiteral("lock"))) {
        if (DeviceCardBuilder modes = deviceCard(deviceRuleScreens::modeCards)) {
            const DevicePolicy &p = device.policy;
            const auto inputs = std::make_tuple(device.id, p.lockedUntil, p.quickBlock, p.internetOkUntil, p.gamesOkUntil,
                                                p.schedules, device.status.features, now.time().minute());
            const QString id = device.id;
            m_sections->add(QStringLiteral("modeCards"), inputs, [this, modes, id](QWidget *page) -> QWidget * {
                auto *section = new QWidget(page);
                auto *column = new QVBoxLayout(section);
                column->setContentsMargins(0, 0, 0, 0);
                column->addWidget(new SectionHeader(currentCatalogue().quickModesTitle(), section));
                if (QWidget *strip = modes(m_session, id, section))
                    column->addWidget(strip);
                return section;
            });
        }
    }
    // Rules: the editors that exist so far.
    if (hasFeatureAccess(m_state, device, QStringLiteral("rules"))) {
        m_sections->add(QStringLiteral("rulesHeader"), true, [](QWidget *page) { return new SectionHeader(currentCatalogue().rulesTitle(), page); });
        const DevicePolicy &policy = device.policy;
        const auto rules = std::make_tuple(screenTimeSummary(policy, now), policy.dailyLimitMin.has_value() || !policy.weeklyLimitsMin.isEmpty(),
                                           isDesktopDevice(device), policy.pcPassword.has_value(),
                                           device.platform == DevicePlatform::ios, powerNotifySummary(policy),
                                           policy.notifyPowerOn || policy.notifyPowerOff, filterCardsOf(device),
                                           canEdit(m_state));
        // The same cards show another device of the same kind.
        const bool ios = device.platform == DevicePlatform::ios;
        const bool shotsCard = std::get<7>(rules).shotsCard;
        const bool editable = canEdit(m_state);
        m_sections->add(
            QStringLiteral("rules"), std::make_tuple(ios, shotsCard, editable),
            [this, ios, shotsCard, editable](QWidget *page) { return ruleCards(ios, shotsCard, editable, page); },
            [rules](QWidget *grid) { showRuleValues(rules, grid); });
        if (device.platform == DevicePlatform::ios && hasDeviceScreen(deviceRuleScreens::iosControls)) {
            const auto inputs = std::make_tuple(device.id, policy.ios, device.status.iosGroups, canEdit(m_state));
            m_sections->add(QStringLiteral("iosApps"), inputs, [this](QWidget *page) { return iosAppsCard(page); });
        }
        // The child program's language on the device.
        if (hasDeviceScreen(deviceRuleScreens::deviceLanguage)) {
            const std::optional<QString> language = policy.language;
            m_sections->add(QStringLiteral("language"), std::make_tuple(device.id, language), [this, language](QWidget *page) {
                const S &texts = currentCatalogue();
                const QString shown = language ? nativeLanguageName(*language) : QString();
                auto *card = new RuleCard(QStringLiteral("rule.language"), QStringLiteral("🌐"), QStringLiteral("amber"), texts.childDeviceLanguageTitle(),
                                          shown.isEmpty() ? texts.childDeviceLanguageAsInstalled() : shown, language.has_value(), page);
                connect(card, &RuleCard::tapped, this, [this] {
                    deviceScreen(deviceRuleScreens::deviceLanguage)(m_session, m_deviceId, this);
                });
                return new ActionTileGrid({card}, page);
            });
        }
    }
    if (!device.status.todayTopApps.isEmpty()) {
        // Built once with today's entries, then given the new ones.
        const auto fill = [this](QWidget *card) {
            const ChildDevice *d = findStateDevice(m_state, m_deviceId);
            if (!d)
                return;
            auto *list = card->findChild<TopEntriesList *>(QStringLiteral("topApps"));
            list->setEntries(topAppEntries(*d), blockedAppNames(*d));
            // A member who may edit blocks or limits an app with a tap.
            std::function<void(const QString &)> tap;
            if (canEdit(m_state))
                tap = [this](const QString &name) { openTopApp(name); };
            list->setTapAction(std::move(tap));
        };
        m_sections->keep(
            QStringLiteral("topApps"),
            [fill](QWidget *page) {
                QFrame *card = dashboardCard(QStringLiteral("topAppsCard"), currentCatalogue().deviceMostUsedToday(), page);
                card->layout()->addWidget(new TopEntriesList(QStringLiteral("topApps"), formatShortDuration, 5, card));
                fill(card);
                return card;
            },
            fill);
    }
    Q_UNUSED(s);
}

void DeviceDashboard::openTopApp(const QString &name)
{
    SignedInSession *session = &m_session;
    startTopAppAction(this, m_session, *m_runner, m_deviceId, name, [this, session] {
        const ChildDevice *current = findStateDevice(m_state, m_deviceId);
        const RuleEditorFactory make = ruleEditorFactory(QStringLiteral("appRules"));
        if (!current || !make)
            return;
        if (!canEdit(m_state)) {
            showSnackBar(this, featureDeniedText());
            return;
        }
        openAdaptiveScreen(make(*session, *current), this);
    });
}

QList<QWidget *> DeviceDashboard::filterRuleCards(bool ios, bool shotsCard, bool editable,
                                                 const std::function<void(std::function<Screen *(const ChildDevice &)>)> &openIfAllowed,
                                                 QWidget *parent)
{
    SignedInSession *session = &m_session;
    // A registered editor opened for the newest copy of the device.
    const auto opener = [session, openIfAllowed](const QString &name) {
        return [session, openIfAllowed, name] {
            if (const RuleEditorFactory make = ruleEditorFactory(name))
                openIfAllowed([session, make](const ChildDevice &d) { return make(*session, d); });
        };
    };
    // A switch's change saved onto the device's policy as the state holds it.
    const auto saveChange = [this, session](std::function<void(DevicePolicy &)> edit) {
        const ChildDevice *current = findStateDevice(m_state, m_deviceId);
        if (!current)
            return;
        DevicePolicy next = current->policy;
        edit(next);
        startShown(this, putDevicePolicy(*session, current->id, std::move(next)));
    };
    QList<QWidget *> cards;
    auto *web = new RuleCard(QStringLiteral("rule.web"), QStringLiteral("🌐"), QStringLiteral("teal"), {}, {}, false, parent);
    connect(web, &RuleCard::tapped, this, opener(QStringLiteral("webFilter")));
    if (editable) {
        web->showSwitch();
        connect(web, &RuleCard::switched, this, [saveChange](bool on) {
            saveChange([on](DevicePolicy &p) { p.web.enabled = on; });
        });
    }
    cards << web;
    if (!ios) {
        auto *apps = new RuleCard(QStringLiteral("rule.apps"), QStringLiteral("🎮"), QStringLiteral("purple"), {}, {}, false, parent);
        connect(apps, &RuleCard::tapped, this, opener(QStringLiteral("appRules")));
        if (editable) {
            apps->showSwitch();
            connect(apps, &RuleCard::switched, this, [saveChange](bool on) {
                saveChange([on](DevicePolicy &p) {
                    p.apps.enabled = on;
                    // Turning the filter off also lifts the install block.
                    if (!on)
                        p.install = InstallRules{};
                });
            });
        }
        cards << apps;
    }
    auto *schedules = new RuleCard(QStringLiteral("rule.schedules"), QStringLiteral("🗓"), QStringLiteral("orange"), {}, {}, false, parent);
    connect(schedules, &RuleCard::tapped, this, opener(QStringLiteral("schedules")));
    cards << schedules;
    if (shotsCard) {
        auto *shots = new RuleCard(QStringLiteral("rule.screenshots"), QStringLiteral("▣"), QStringLiteral("amber"), {}, {}, false, parent);
        connect(shots, &RuleCard::tapped, this, opener(QStringLiteral("screenshotSettings")));
        cards << shots;
    }
    return cards;
}

namespace {

// "{n} app groups" and "{n} locked" of the reported groups, or "No app groups yet".
QString iosAppGroupsSummary(const ChildDevice &device)
{
    const QList<IosGroup> &groups = device.status.iosGroups;
    if (groups.isEmpty())
        return historyText(QStringLiteral("groupNone"));
    const QJsonObject rules = device.policy.ios.value_or(QJsonObject()).value(QLatin1String("groups")).toObject();
    int locked = 0;
    for (const IosGroup &g : groups)
        locked += rules.value(g.id).toObject().value(QLatin1String("locked")) == QJsonValue(true) ? 1 : 0;
    QString text = historyText(QStringLiteral("groupCount")).replace(QStringLiteral("{n}"), QString::number(groups.size()));
    if (locked > 0)
        text += QStringLiteral(" · ") + historyText(QStringLiteral("groupLocked")).replace(QStringLiteral("{n}"), QString::number(locked));
    return text;
}

} // namespace

QWidget *DeviceDashboard::iosAppsCard(QWidget *parent)
{
    const ChildDevice *d = findStateDevice(m_state, m_deviceId);
    if (!d)
        return new QWidget(parent);
    SignedInSession *session = &m_session;
    const bool active = iosAppRulesActive(*d);
    auto *apps = new RuleCard(QStringLiteral("rule.iosApps"), QStringLiteral("📱"), QStringLiteral("purple"), historyText(QStringLiteral("entry")),
                              iosAppGroupsSummary(*d), active, parent);
    connect(apps, &RuleCard::tapped, this, [this, session] { deviceScreen(deviceRuleScreens::iosControls)(*session, m_deviceId, this); });
    auto *toggle = new QCheckBox(historyText(QStringLiteral("entrySub")), apps);
    toggle->setObjectName(QStringLiteral("rule.iosApps.switch"));
    toggle->setChecked(active);
    setStyleRole(toggle, QStringLiteral("muted caption"));
    connect(toggle, &QCheckBox::clicked, this, [this, session, toggle](bool on) {
        const ChildDevice *current = findStateDevice(m_state, m_deviceId);
        if (!current)
            return;
        if (!canEdit(m_state)) {
            toggle->setChecked(!on);
            showSnackBar(this, featureDeniedText());
            return;
        }
        startShown(this, toggleIosAppRules(*session, *current, on));
    });
    if (apps->layout())
        apps->layout()->addWidget(toggle);
    return apps;
}

QWidget *DeviceDashboard::ruleCards(bool ios, bool shotsCard, bool editable, QWidget *parent)
{
    QList<QWidget *> cards;
    auto *screenTime = new RuleCard(QStringLiteral("rule.screenTime"), QStringLiteral("⏳"), QStringLiteral("accent"), {}, {}, false, parent);
    FamilyStore *state = &m_state;
    SignedInSession *session = &m_session;
    // Runs a card's action on the newest copy of the shown device for a
    // member who may edit; the others get the no-permission text.
    auto ifAllowed = [this, state](std::function<void(const ChildDevice &)> action) {
        const ChildDevice *current = findStateDevice(*state, m_deviceId);
        if (!current)
            return;
        if (!canEdit(*state)) {
            showSnackBar(this, featureDeniedText());
            return;
        }
        action(*current);
    };
    auto openIfAllowed = [this, state](std::function<Screen *(const ChildDevice &)> make) {
        openDeviceScreenIfAllowed(*state, m_deviceId, this, make);
    };
    connect(screenTime, &RuleCard::tapped, this, [session, openIfAllowed] {
        openIfAllowed([session](const ChildDevice &d) { return new WeeklyLimitEditor(*session, d); });
    });
    cards << screenTime;
    cards << filterRuleCards(ios, shotsCard, editable, openIfAllowed, parent);
    auto *password = new RuleCard(QStringLiteral("rule.password"), QStringLiteral("***"), QStringLiteral("brand"), {}, {}, false, parent);
    connect(password, &RuleCard::tapped, this, [this, session, openIfAllowed] {
        openIfAllowed([this, session](const ChildDevice &d) { return new ChildDevicePasswordScreen(*session, d, m_confirm); });
    });
    cards << password;
    if (!ios) {
        auto *power = new RuleCard(QStringLiteral("rule.power"), QStringLiteral("⏻"), QStringLiteral("green"), {}, {}, false, parent);
        connect(power, &RuleCard::tapped, this, [this, session, ifAllowed] {
            ifAllowed([this, session](const ChildDevice &d) {
                SheetOptions options;
                options.scrollControlled = true;
                options.useSafeArea = true;
                QCoro::connect(showModalSheet(this, new PowerNotifySheet(*session, d), options), this, [](const QVariant &) {});
            });
        });
        cards << power;
    }
    return new ActionTileGrid(cards, parent);
}

DeviceActionRunner &deviceActionsOf(SignedInSession &session)
{
    const QString name = QStringLiteral("deviceActions");
    auto *runner = session.controller<DeviceActionRunner>(name);
    if (!runner) {
        runner = new DeviceActionRunner(nullptr);
        runner->setObjectName(name);
        session.adoptController(runner, [runner] { runner->dispose(); });
    }
    return *runner;
}

void registerDeviceDashboard(LocalLockConfirm confirm, std::function<UpdateControllerManifest *()> manifest)
{
    registerDeviceRuleCards();
    registerDeviceRail([manifest]() -> AppUpdateController * {
        UpdateControllerManifest *published = manifest ? manifest() : nullptr;
        return published ? published->controller() : nullptr;
    });
    setHomeTabContent(HomeTab::overview, [confirm, manifest](SignedInSession &session, const ChildDevice &device,
                                                             QWidget *parent) -> QWidget * {
        auto *dashboard = new DeviceDashboard(session, device, {}, parent, &deviceActionsOf(session));
        dashboard->setLocalLockConfirm(confirm);
        if (UpdateControllerManifest *published = manifest ? manifest() : nullptr) {
            dashboard->setChildAppManifest(published);
            // A manifest read later shows the update card then.
            QObject::connect(published, &UpdateControllerManifest::changed, dashboard, &Component::refresh);
        }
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
