/*
 * Loads two weeks of usage for one device and shows them as a scrollable report. A load runs as a
 * coroutine and leaves its outcome in the tab's state, after which a refresh swaps the scroll
 * area's widget for a loading indicator, a retry message or the report. Store changes take the
 * same refresh path but start no new load, and they keep the present widgets when the device data
 * behind the report is unchanged. Resetting the remembered device is what forces a rebuild, so it
 * must go with each change of the loaded days.
 */
#include "app/reports/weekly_usage_tab.h"

#include "app/kit/app_theme.h"
#include "app/kit/formatting.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/retry_message.h"
#include "app/kit/section_header.h"
#include "app/kit/top_entries_list.h"
#include "app/l10n/current_catalogue.h"
#include "app/l10n/history_text.h"
#include "app/l10n/text_tables.h"
#include "app/reports/seven_day_chart.h"
#include "app/reports/usage_day_screen.h"
#include "app/reports/usage_load.h"
#include "app/reports/weekly_usage.h"
#include "app/service/api/service_api.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

QFrame *card(QWidget *parent)
{
    // The frame always gets a QVBoxLayout; weeklyUsageContent relies on that when it casts the
    // summary card's layout.
    auto *frame = new QFrame(parent);
    setStyleRole(frame, QStringLiteral("card"));
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(0);
    return frame;
}

QList<QPair<QString, int>> entriesOf(const QMap<QString, int> &map)
{
    // Entries come out in key order, as QMap iterates, not by minutes.
    QList<QPair<QString, int>> entries;
    for (auto it = map.begin(); it != map.end(); ++it)
        entries.append({it.key(), it.value()});
    return entries;
}

QString siteMinutesText(int minutes)
{
    return textTables::shared().text(QStringLiteral("min"), {{QStringLiteral("n"), QString::number(minutes)}});
}

// What the tab's content depends on, beyond the loaded days.
bool sameInputs(const ChildDevice &a, const ChildDevice &b)
{
    // Compared field by field so that other device changes do not rebuild the tab. A device field
    // newly used in weeklyUsageContent must be added here, or the old widgets stay up after it
    // changes.
    return a.id == b.id && a.childName == b.childName && a.platform == b.platform && a.policy == b.policy &&
           a.status.installedApps == b.status.installedApps && a.status.iosGroups == b.status.iosGroups &&
           a.status.iosAllAppsUsage == b.status.iosAllAppsUsage;
}

} // namespace

WeeklyUsageTab::WeeklyUsageTab(SignedInSession &session, QString deviceId, QWidget *parent, QDate today)
    : Component(parent), m_session(session), m_storeGuard(&session.store()), m_deviceId(std::move(deviceId)),
      m_selectedDay(today)
{
    setObjectName(QStringLiteral("weeklyUsage"));
    // A change in the store only redraws from the days already held; it does not fetch usage
    // again. Before the content is built there is nothing to redraw.
    connect(&m_session.store(), &FamilyStore::changed, this, [this] {
        if (isBuilt())
            refresh();
    });
    load();
}

void WeeklyUsageTab::showDevice(const QString &deviceId)
{
    if (deviceId == m_deviceId)
        return;
    m_deviceId = deviceId;
    load();
}

void WeeklyUsageTab::load()
{
    // m_session.store() may only be reached while the guard is set, so this check comes before the
    // lookup.
    if (!m_storeGuard)
        return;
    const ChildDevice *device = m_session.store().state().device(m_deviceId);
    if (!device)
        return;
    // Each started load takes a new number, and an answer carrying an older one is dropped. If
    // load 1 is still waiting when another device starts load 2, the answer to load 1 finds 1 != 2
    // and leaves the state alone.
    const int generation = ++m_generation;
    m_state = LoadState::loading;
    // Without the remembered device apply() cannot take its shortcut, so the next refresh builds
    // new content.
    m_shownDevice.reset();
    if (isBuilt())
        refresh();
    QPointer<WeeklyUsageTab> self(this);
    const UsageApi api = m_session.api().usage;
    // Everything the coroutine needs is passed by value, because parameters are copied into its
    // frame while captures would live in the lambda object, which is gone once load() returns. The
    // device is a copy too, so the wait does not depend on the store's own object.
    auto task = [](UsageApi api, ChildDevice device, QString from, QString to, QPointer<WeeklyUsageTab> self,
                   int generation) -> QCoro::Task<> {
        UsageLoad load = co_await loadUsage(api, device, from, to);
        // The tab or the store may have gone during the wait, so `self` is tested first, before
        // any member is read through it.
        if (!self || !self->m_storeGuard || self->m_generation != generation)
            co_return;
        self->m_state = load.failed ? LoadState::failed : LoadState::loaded;
        self->m_days = std::move(load.days);
        self->m_error = load.error;
        // The days have changed even if the device has not; without this reset apply() could find
        // equal inputs and keep widgets built from the old days.
        self->m_shownDevice.reset();
        if (self->isBuilt())
            self->refresh();
    };
    // The range is inclusive at both ends: the selected day and the 13 days before it.
    QCoro::connect(task(api, *device, formatIsoDate(twoWeeksStart(m_selectedDay)), formatIsoDate(m_selectedDay), self,
                        generation),
                   this, [] {});
}

void WeeklyUsageTab::setupContent()
{
    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(body());
    m_scroll->setObjectName(QStringLiteral("weeklyUsage.scroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    layout->addWidget(m_scroll);
    // A new scroll area holds nothing yet, so both marks of earlier content are cleared and the
    // next apply() fills it.
    m_content = nullptr;
    m_shownDevice.reset();
}

void WeeklyUsageTab::apply()
{
    if (!m_storeGuard)
        return;
    const ChildDevice *device = m_session.store().state().device(m_deviceId);
    // Only a loaded report may be kept. While loading or after a failure m_shownDevice is empty,
    // so those states always go on to showContent().
    if (m_content && m_state == LoadState::loaded && device && m_shownDevice && sameInputs(*m_shownDevice, *device))
        return; // a push that changes nothing shown: keep the widgets and the scroll
    showContent();
}

void WeeklyUsageTab::showContent()
{
    const ChildDevice *device = m_session.store().state().device(m_deviceId);
    QWidget *content = nullptr;
    // Failure is tested before the device, so the retry message shows even if the device has left
    // the store. Retrying calls load(), which sets the state back to loading.
    if (m_state == LoadState::failed) {
        auto *retry = new RetryMessage(m_error, [this] { load(); });
        retry->setObjectName(QStringLiteral("weeklyUsage.retry"));
        content = retry;
    } else if (m_state == LoadState::loading || !device) {
        content = loadingIndicator(QStringLiteral("weeklyUsage.loading"));
    } else {
        content = weeklyUsageContent(*device, m_days, m_selectedDay, [this](std::optional<QDate> day) { openDayUsage(day); });
        // The copy is taken only when a report was built, as the reference for the next
        // sameInputs() check.
        m_shownDevice = *device;
    }
    // Read the position before the swap: QScrollArea::setWidget() puts the scroll bars back to
    // zero.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    // setWidget() would delete the old widget at once. Taking it out and deleting it later matters
    // because a click inside it, such as on retry, may be what led here.
    if (QWidget *old = m_scroll->takeWidget())
        old->deleteLater();
    m_content = content;
    m_scroll->setWidget(content);
    // Only a report gets its position back; the loading indicator and the retry message start at
    // the top.
    if (m_state == LoadState::loaded)
        m_scroll->verticalScrollBar()->setValue(scrolled);
}

QWidget *weeklyUsageContent(const ChildDevice &device, const QList<UsageDay> &days, const QDate &today,
                            const std::function<void(std::optional<QDate>)> &openDay, QWidget *parent)
{
    const auto &s = currentCatalogue();
    // Totals, limits and blocked sites are computed anew on each build, so a policy change shows
    // without another load.
    const WeeklyUsage week = summarizeWeeklyUsage(days, today, device.policy);
    auto *content = new QWidget(parent);
    content->setObjectName(QStringLiteral("weeklyUsage.content"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 4, 16, 24);
    column->setSpacing(8);

    QFrame *summary = card(content);
    summary->setObjectName(QStringLiteral("weeklyUsage.summary"));
    auto *summaryColumn = static_cast<QVBoxLayout *>(summary->layout());
    auto *title = new QLabel(s.reportLastSevenDaysOf(device.childName), summary);
    setStyleRole(title, QStringLiteral("secondary"));
    summaryColumn->addWidget(title);
    summaryColumn->addSpacing(4);
    auto *totalRow = new QHBoxLayout;
    totalRow->setSpacing(10);
    auto *total = new QLabel(formatShortDuration(week.weekTotal), summary);
    total->setObjectName(QStringLiteral("weeklyUsage.total"));
    total->setFont(currentTheme().heading1);
    totalRow->addWidget(total);
    // With nothing used in the earlier week there is no base to compare with, so the badge is left
    // out.
    if (week.previousTotal > 0)
        totalRow->addWidget(new WeekChangeBadge(week.weekTotal, week.previousTotal, summary), 0, Qt::AlignVCenter);
    totalRow->addStretch(1);
    summaryColumn->addLayout(totalRow);
    // Always divided by seven, days without usage included, and rounded down: 500 minutes give 71
    // a day.
    auto *average = new QLabel(s.reportDailyAverage(formatShortDuration(week.weekTotal / 7)), summary);
    average->setObjectName(QStringLiteral("weeklyUsage.average"));
    setStyleRole(average, QStringLiteral("secondary note"));
    summaryColumn->addWidget(average);
    summaryColumn->addSpacing(16);
    // The callback is captured by value, since the chart outlives the `openDay` reference. The
    // lambda also turns the chart's plain date into the optional that the callback takes.
    summaryColumn->addWidget(new SevenDayUsageChart(week.thisWeek, week.dailyMinutes, week.dailyLimits,
                                                    [openDay](QDate day) { openDay(day); }, summary));
    column->addWidget(summary);

    if (!week.appMinutes.isEmpty()) {
        column->addWidget(new SectionHeader(s.reportMostUsedApps(), content));
        QFrame *apps = card(content);
        // Only the shown apps are named: naming reads the device's apps.
        QList<QPair<QString, int>> rows;
        // Entries are cut to five by process key first and named afterwards, so two processes that
        // share a shown name remain separate rows.
        for (const auto &[process, minutes] : topEntries(entriesOf(week.appMinutes), 5))
            rows.append({appUsageRowName(device, process), minutes});
        apps->layout()->addWidget(topEntriesList(QStringLiteral("weeklyUsage.apps"), rows, formatShortDuration, 5, {}, apps));
        column->addWidget(apps);
    }
    if (!week.siteMinutes.isEmpty()) {
        column->addWidget(new SectionHeader(s.reportMostVisitedSites(), content));
        QFrame *sites = card(content);
        // Sites need no naming step, so the whole map is passed on with the limit of five, and the
        // blocked set uses the same keys as the entries.
        sites->layout()->addWidget(topEntriesList(QStringLiteral("weeklyUsage.sites"), entriesOf(week.siteMinutes),
                                                  siteMinutesText, 5, week.blockedSites, sites));
        column->addWidget(sites);
        // How the sites' minutes are counted.
        auto *estimate = new QLabel(s.reportWebTimeEstimateNote(), content);
        estimate->setObjectName(QStringLiteral("weeklyUsage.webEstimate"));
        setStyleRole(estimate, QStringLiteral("secondary note"));
        estimate->setWordWrap(true);
        column->addWidget(estimate);
    }
    const bool ios = device.platform == DevicePlatform::ios;
    // The placeholder needs both maps to be empty; with apps but no sites, the site section is
    // simply absent.
    if (week.appMinutes.isEmpty() && week.siteMinutes.isEmpty()) {
        auto *none = new QLabel(ios ? historyCoverageText(device) : s.reportNoDataSevenDays(), content);
        none->setObjectName(QStringLiteral("weeklyUsage.none"));
        none->setAlignment(Qt::AlignCenter);
        none->setWordWrap(true);
        none->setContentsMargins(24, 24, 24, 24);
        column->addWidget(none);
    }
    // Shown on iOS whether or not there was usage, so it can follow either the lists or the
    // placeholder.
    if (ios) {
        auto *note = new QLabel(historyNoteText(), content);
        note->setObjectName(QStringLiteral("weeklyUsage.iosNote"));
        setStyleRole(note, QStringLiteral("secondary note"));
        note->setAlignment(Qt::AlignCenter);
        note->setWordWrap(true);
        note->setContentsMargins(4, 0, 4, 8);
        column->addWidget(note);
    }
    column->addSpacing(12);
    auto *details = new QPushButton(QStringLiteral("☰  ") + s.dailyLogView(), content);
    details->setObjectName(QStringLiteral("weeklyUsage.details"));
    setStyleRole(details, QStringLiteral("outlined"));
    // `content` is the connection's context, so the connection ends with this build of the report.
    // An empty date asks for the day report's default day.
    QObject::connect(details, &QPushButton::clicked, content, [openDay] { openDay(std::nullopt); });
    column->addWidget(details);
    column->addStretch(1);
    return content;
}

// Reached from the chart with a date and from the details button without one. Nothing opens if the
// device is no longer in the store.
void WeeklyUsageTab::openDayUsage(std::optional<QDate> date)
{
    const ChildDevice *device = m_session.store().state().device(m_deviceId);
    if (!device)
        return;
    openAdaptiveScreen(new UsageDayScreen(m_session, m_deviceId, date), this);
}
