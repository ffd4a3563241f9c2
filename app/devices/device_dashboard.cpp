#include "app/devices/device_dashboard.h"

#include "app/devices/device_action_runner.h"
#include "app/devices/device_issues.h"
#include "app/devices/device_presence.h"
#include "app/devices/device_status_card.h"
#include "app/devices/device_widgets.h"
#include "app/devices/missing_permissions_card.h"
#include "app/devices/running_apps_card.h"
#include "app/devices/weekly_limit_editor.h"
#include "app/l10n/current_catalogue.h"
#include "app/service/app_state_store.h"
#include "app/service/child_device.h"
#include "app/service/live_frame_sender.h"
#include "app/shell/access_rules.h"
#include "app/shell/formatting.h"
#include "app/shell/navigation_kit.h"
#include "app/shell/section_header.h"
#include "app/shell/snack_bar.h"

#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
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

QFrame *issueRow(const DeviceIssue &issue, int index, std::function<void()> onTap, QWidget *parent)
{
    auto *row = new RuleCard(QStringLiteral("issue%1").arg(index), issue.kind == DeviceIssueKind::request ? QStringLiteral("✋")
                                                                                                        : QStringLiteral("⚠"),
                             issue.title, issue.body, false, parent);
    row->findChild<QLabel *>(row->objectName() + QStringLiteral(".state"))->hide();
    if (onTap)
        QObject::connect(row, &RuleCard::tapped, parent, std::move(onTap));
    else
        row->setCursor(Qt::ArrowCursor);
    return row;
}

QWidget *topAppsSection(const ChildDevice &device, QWidget *parent)
{
    QFrame *card = dashboardCard(QStringLiteral("topAppsCard"), currentCatalogue().deviceMostUsedToday(), parent);
    auto *column = static_cast<QVBoxLayout *>(card->layout());
    QList<QPair<QString, int>> entries;
    for (auto it = device.status.todayTopApps.cbegin(); it != device.status.todayTopApps.cend(); ++it)
        entries.append({it.key(), it.value()});
    std::stable_sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    const int top = entries.isEmpty() ? 1 : qMax(1, entries.first().second);
    const std::set<QString> blocked = device.policy.apps.enabled ? device.policy.apps.blockedApps : std::set<QString>{};
    for (int i = 0; i < qMin(5, int(entries.size())); ++i) {
        auto *row = new QHBoxLayout;
        QString name = entries.at(i).first;
        if (blocked.count(name))
            name += QStringLiteral(" ⛔");
        auto *label = new QLabel(name, card);
        label->setMinimumWidth(140);
        row->addWidget(label);
        auto *bar = new QProgressBar(card);
        bar->setRange(0, top);
        bar->setValue(entries.at(i).second);
        bar->setTextVisible(false);
        bar->setFixedHeight(8);
        row->addWidget(bar, 1);
        row->addWidget(new QLabel(formatShortDuration(entries.at(i).second), card));
        column->addLayout(row);
    }
    return card;
}

} // namespace

DeviceDashboard::DeviceDashboard(AppStateStore &state, const ChildDevice &device, std::function<void()> openRequests,
                                 QWidget *parent)
    : Component(parent), m_state(state), m_deviceId(device.id), m_openRequests(std::move(openRequests)),
      m_runner(new DeviceActionRunner(this, this))
{
    setObjectName(QStringLiteral("deviceDashboard"));
    m_observer = m_state.addObserver(this, [this] { rebuild(); });
    connect(m_runner, &DeviceActionRunner::changed, this, [this] { rebuild(); });
}

DeviceDashboard::~DeviceDashboard()
{
    m_state.removeObserver(m_observer);
}

void DeviceDashboard::setDevice(const QString &deviceId)
{
    m_deviceId = deviceId;
    rebuild();
}

void DeviceDashboard::setupContent()
{
    auto *outer = new QVBoxLayout(body());
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(body());
    scroll->setObjectName(QStringLiteral("deviceDashboard.scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto *page = new QWidget(scroll);
    scroll->setWidget(page);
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
    if (!protection.isEmpty()) {
        QFrame *card = dashboardCard(QStringLiteral("protectionCard"),
                                     protection.first().title + QStringLiteral(" (%1)").arg(protection.size()), page);
        card->setStyleSheet(QStringLiteral("#protectionCard { background: #FDECEA; border: 1px solid #F5C2BC; border-radius: 14px; }"));
        for (int i = 0; i < protection.size(); ++i) {
            auto *line = new QLabel(QStringLiteral("• ") + protection.at(i).body, card);
            line->setObjectName(QStringLiteral("protection%1").arg(i));
            line->setWordWrap(true);
            card->layout()->addWidget(line);
        }
        column->addWidget(card);
    }
    int index = 0;
    for (const DeviceIssue &issue : issues) {
        if (issue.kind == DeviceIssueKind::protection)
            continue;
        std::function<void()> tap;
        if (issue.kind == DeviceIssueKind::request)
            tap = m_openRequests;
        column->addWidget(issueRow(issue, index++, tap, page));
    }
    if (isInOtherFamily(m_state, device))
        column->addWidget(sharedDeviceNotice(device.sharedBy.value_or(QString()), page));
    if (!canEdit(m_state))
        column->addWidget(viewOnlyNotice(page));

    column->addWidget(new DeviceStatusCard(m_state, device, *m_runner, page));

    if (!missingPermissions(device.status).isEmpty())
        column->addWidget(missingPermissionsCard(m_state, device, *m_runner, page));
    if (device.platform == DevicePlatform::windows || device.platform == DevicePlatform::macos
        || device.platform == DevicePlatform::android) {
        column->addWidget(runningAppsCard(m_state, device, isDeviceOnline(device, now), *m_runner, page));
    }

    // Rules: the editors that exist so far.
    if (hasFeatureAccess(m_state, device, QStringLiteral("rules"))) {
        column->addWidget(new SectionHeader(s.rulesTitle(), page));
        QList<QWidget *> cards;
        const DevicePolicy &policy = device.policy;
        auto *screenTime = new RuleCard(QStringLiteral("rule.screenTime"), QStringLiteral("⏳"), s.rulesScreenTime(),
                                        screenTimeSummary(policy, now),
                                        policy.dailyLimitMin || !policy.weeklyLimitsMin.isEmpty(), page);
        AppStateStore *state = &m_state;
        const QString id = device.id;
        connect(screenTime, &RuleCard::tapped, this, [this, state, id] {
            const ChildDevice *current = findStateDevice(*state, id);
            if (!current)
                return;
            if (!canEdit(*state)) {
                showSnackBar(this, featureDeniedText());
                return;
            }
            openAdaptiveScreen(new WeeklyLimitEditor(*state, *current), this);
        });
        cards << screenTime;
        cards << new RuleCard(QStringLiteral("rule.password"), QStringLiteral("🔑"),
                              device.platform == DevicePlatform::windows || device.platform == DevicePlatform::macos
                                  ? s.computerPasswordTitle()
                                  : s.computerPasswordDeviceLabel(),
                              policy.pcPassword ? s.commonSet() : s.commonNotSet(), policy.pcPassword.has_value(), page);
        column->addWidget(new ActionTileGrid(cards, page));
    }
    if (!device.status.todayTopApps.isEmpty())
        column->addWidget(topAppsSection(device, page));
    column->addStretch(1);
}
