/*
 * Builds the web history of one day as a widget: an optional chip, then either a list, the hourly
 * chart or a text saying why there is nothing to show. The day's sites are grouped through a small
 * cache, filtered to the browsed ones unless all are wanted, and turned into rows for a
 * WebHistoryList. The chip doesn't refilter the view itself; it only reports its new state through
 * the callback.
 */
#include "app/reports/web_history_view.h"

#include "app/kit/app_theme.h"
#include "app/kit/formatting.h"
#include "app/l10n/current_catalogue.h"
#include "app/l10n/usage_report_text.h"
#include "app/reports/hourly_usage_chart.h"
#include "app/reports/site_blocking.h"
#include "app/reports/web_history_list.h"
#include "app/reports/web_history_model.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

QLabel *centredText(const QString &text, const QString &name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setContentsMargins(24, 24, 24, 24);
    setStyleRole(label, QStringLiteral("muted"));
    return label;
}

// The sites of a day, grouped once: the screen builds the view again for the
// same day when the parent switches between the list and the hours or shows
// all hosts. Only the last day is kept; another day replaces it.
QList<SiteUsage> sitesOfDay(const UsageDay &day)
{
    // Keeps the inputs of the grouping beside its result, so that a later call can tell whether
    // the result still applies.
    struct Grouped {
        QMap<QString, int> domains;
        QMap<QString, QList<int>> visits;
        QString serviceHost;
        QList<SiteUsage> sites;
    };
    static std::optional<Grouped> last;
    const QString serviceHost = serviceHostName();
    // Compares contents, not just the date, so a reload of the same day with new visits is grouped
    // again. The service host is an input to the grouping and so belongs to the key.
    if (!last || last->serviceHost != serviceHost || last->domains != day.domains || last->visits != day.visits)
        last = Grouped{day.domains, day.visits, serviceHost, groupAppUsage(day.domains, day.visits, serviceHost)};
    // Returned by value: the caller removes sites from its copy, and the cached list must stay
    // complete.
    return last->sites;
}

} // namespace

WebHistoryList *siteListView(const QList<SiteUsage> &sites, const DevicePolicy &policy, const QSet<QString> &blocked,
                             const std::function<void(const SiteUsage &)> &onOpen, QWidget *parent)
{
    auto *list = new WebHistoryList(onOpen, parent);
    list->setContentsMargins(12, 12, 12, 12);
    list->historyModel()->setRows(sites, siteListRows(sites, policy, blocked));
    return list;
}

QWidget *sitesByHourView(const QList<SiteUsage> &sites, const DevicePolicy &policy, const QSet<QString> &blocked,
                         const std::function<void(const SiteUsage &)> &onOpen, QWidget *parent)
{
    QList<int> values;
    QList<WebHistoryRow> rows = sitesByHourRows(sites, policy, blocked, &values);
    QList<int> hours;
    // Takes the hours from the headers, so the chart's sections follow the rows: latest hour
    // first, and -1 at the end if some sites have no times.
    for (const WebHistoryRow &row : std::as_const(rows)) {
        if (row.header)
            hours.append(row.hour);
    }
    auto *list = new WebHistoryList(onOpen);
    WebHistoryModel *model = list->historyModel();
    model->setRows(sites, std::move(rows));
    // The row is looked up when the chart asks for it. The model is a child of the list, so the
    // captured pointer is valid for as long as the list exists.
    return new HourlyUsageChart(values, usageReportText(QStringLiteral("perHourWeb")), hours, list,
                                [model](int hour) { return model->headerRow(hour); }, parent);
}

QWidget *webHistoryView(const WebHistoryInputs &inputs, QWidget *parent)
{
    QList<SiteUsage> sites = inputs.day ? sitesOfDay(*inputs.day) : QList<SiteUsage>();
    const QSet<QString> browsed = inputs.day ? inputs.day->browsed : QSet<QString>();
    // Counted before the filter below removes these sites. An empty browsed set turns the filter
    // off: nothing counts as hidden, all sites stay and no chip appears.
    const int hidden = browsed.isEmpty() ? 0
                                         : int(std::count_if(sites.begin(), sites.end(),
                                                             [&](const SiteUsage &s) { return !browsed.contains(s.name); }));
    // With 10 sites of which 3 were browsed, hidden is 7 and 3 sites stay. With all domains shown
    // the 10 remain, and hidden is still 7, so the chip stays available for switching back.
    if (!browsed.isEmpty() && !inputs.showAllDomains)
        sites.erase(std::remove_if(sites.begin(), sites.end(), [&](const SiteUsage &s) { return !browsed.contains(s.name); }),
                    sites.end());

    auto *view = new QWidget(parent);
    view->setObjectName(QStringLiteral("webHistory"));
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    if (hidden != 0) {
        const QString label = usageReportText(inputs.showAllDomains ? QStringLiteral("onlyBrowsed") : QStringLiteral("showAll"),
                                              {{QStringLiteral("n"), QString::number(hidden)}});
        auto *chip = new QPushButton(label, view);
        chip->setObjectName(QStringLiteral("webHistory.chip"));
        setStyleRole(chip, QStringLiteral("chip"));
        chip->setCheckable(true);
        // Set before the signal is connected; otherwise building the view would itself call the
        // callback.
        chip->setChecked(inputs.showAllDomains);
        // The lambda needs its own copy, because the inputs are only a reference and may be gone
        // by the time the chip is toggled.
        auto onToggle = inputs.onShowAllDomains;
        QObject::connect(chip, &QPushButton::toggled, view, [onToggle](bool on) {
            if (onToggle)
                onToggle(on);
        });
        auto *chipRow = new QHBoxLayout;
        chipRow->setContentsMargins(12, 8, 12, 0);
        chipRow->addWidget(chip);
        chipRow->addStretch(1);
        column->addLayout(chipRow);
    }
    if (sites.isEmpty()) {
        // Nothing hidden means the day has no sites at all. Otherwise there are sites, but the
        // filter removed every one, and the chip above can bring them back.
        if (hidden == 0) {
            const QDate d = inputs.selectedDay;
            column->addWidget(centredText(currentCatalogue().dailyLogEmpty(d.day(), d.month(), currentCatalogue().dailyLogKindWeb(), inputs.deviceName),
                                          QStringLiteral("webHistory.noData"), view),
                              1);
        } else {
            column->addWidget(centredText(usageReportText(QStringLiteral("noBrowsed")), QStringLiteral("webHistory.noBrowsed"), view), 1);
        }
        return view;
    }
    // Worked out once here and shared by all rows, whichever layout is chosen.
    const QSet<QString> blocked = blockedDomainsOf(inputs.policy);
    column->addWidget(inputs.byHour ? sitesByHourView(sites, inputs.policy, blocked, inputs.onOpenSite, view)
                                    : siteListView(sites, inputs.policy, blocked, inputs.onOpenSite, view),
                      1);
    return view;
}
