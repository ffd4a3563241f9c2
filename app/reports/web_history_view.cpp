#include "app/reports/web_history_view.h"

#include "app/kit/app_theme.h"
#include "app/kit/formatting.h"
#include "app/l10n/current_catalogue.h"
#include "app/l10n/usage_report_text.h"
#include "app/reports/hourly_usage_chart.h"
#include "app/reports/site_blocking.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMap>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

SiteRow::SiteRow(const SiteUsage &site, bool blocked, const QString &subtitle, const QString &trailing,
                 std::function<void(const SiteUsage &)> onOpen, QWidget *parent)
    : QFrame(parent), m_site(site), m_onOpen(std::move(onOpen))
{
    setObjectName(QStringLiteral("site.") + site.name);
    setProperty("blocked", blocked);
    setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(10);
    auto *icon = new QLabel(blocked ? QStringLiteral("⛔") : QStringLiteral("🌐"), this);
    icon->setObjectName(objectName() + QStringLiteral(".icon"));
    setStyleRole(icon, blocked ? QStringLiteral("red") : QStringLiteral("muted"));
    row->addWidget(icon);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto *title = new QLabel(site.name, this);
    title->setObjectName(objectName() + QStringLiteral(".title"));
    texts->addWidget(title);
    if (!subtitle.isEmpty()) {
        auto *sub = new QLabel(subtitle, this);
        sub->setObjectName(objectName() + QStringLiteral(".subtitle"));
        setStyleRole(sub, QStringLiteral("muted caption"));
        sub->setWordWrap(true);
        texts->addWidget(sub);
    }
    row->addLayout(texts, 1);
    if (!trailing.isEmpty()) {
        auto *end = new QLabel(trailing, this);
        end->setObjectName(objectName() + QStringLiteral(".trailing"));
        setStyleRole(end, QStringLiteral("muted caption"));
        row->addWidget(end);
    }
}

void SiteRow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_onOpen)
        m_onOpen(m_site);
}

namespace {

QString timeSpan(const QList<int> &times)
{
    if (times.isEmpty())
        return QString();
    if (times.first() == times.last())
        return formatTimeOfDay(times.first());
    return formatTimeOfDay(times.first()) + QStringLiteral(" – ") + formatTimeOfDay(times.last());
}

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

} // namespace

QWidget *siteListView(const QList<SiteUsage> &sites, const DevicePolicy &policy, const QSet<QString> &blocked,
                      const std::function<void(const SiteUsage &)> &onOpen, QWidget *parent)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(2);
    for (const SiteUsage &site : sites) {
        column->addWidget(new SiteRow(site, isDomainBlocked(site.name, blocked, policy), timeSpan(site.times),
                                      currentCatalogue().reportVisitCount(site.total), onOpen, content));
    }
    column->addStretch(1);
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("webHistory.list"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    return scroll;
}

QWidget *sitesByHourView(const QList<SiteUsage> &sites, const DevicePolicy &policy, const QSet<QString> &blocked,
                         const std::function<void(const SiteUsage &)> &onOpen, QWidget *parent)
{
    struct InHour {
        const SiteUsage *site;
        QList<int> times;
    };
    QMap<int, QList<InHour>> hours;
    QList<const SiteUsage *> unknown;
    for (const SiteUsage &site : sites) {
        if (site.times.isEmpty()) {
            unknown.append(&site);
            continue;
        }
        for (int t : site.times) {
            QList<InHour> &list = hours[std::clamp(t / 60, 0, 23)];
            if (list.isEmpty() || list.last().site != &site)
                list.append(InHour{&site, {}});
            list.last().times.append(t);
        }
    }
    QList<int> values(24, 0);
    QList<UsageHourGroup> groups;
    for (auto it = hours.end(); it != hours.begin();) {
        --it;
        values[it.key()] = int(it.value().size());
        QList<InHour> inHour = it.value();
        std::stable_sort(inHour.begin(), inHour.end(), [](const InHour &a, const InHour &b) { return a.times.size() > b.times.size(); });
        UsageHourGroup group{it.key(), usageReportText(QStringLiteral("sites"), {{QStringLiteral("n"), QString::number(inHour.size())}}), {}};
        for (const InHour &entry : inHour) {
            QStringList shown;
            for (int t : entry.times)
                shown.append(formatTimeOfDay(t));
            group.rows.append(new SiteRow(*entry.site, isDomainBlocked(entry.site->name, blocked, policy),
                                          shown.join(QStringLiteral(" · ")), QString(), onOpen));
        }
        groups.append(std::move(group));
    }
    if (!unknown.isEmpty()) {
        UsageHourGroup group{-1, usageReportText(QStringLiteral("sites"), {{QStringLiteral("n"), QString::number(unknown.size())}}), {}};
        for (const SiteUsage *site : unknown)
            group.rows.append(new SiteRow(*site, false, QString(), currentCatalogue().reportVisitCount(site->total), onOpen));
        groups.append(std::move(group));
    }
    return new HourlyUsageChart(values, usageReportText(QStringLiteral("perHourWeb")), std::move(groups), false, parent);
}

QWidget *webHistoryView(const WebHistoryInputs &inputs, QWidget *parent)
{
    QList<SiteUsage> sites = inputs.day ? groupAppUsage(inputs.day->domains, inputs.day->visits) : QList<SiteUsage>();
    const QSet<QString> browsed = inputs.day ? inputs.day->browsed : QSet<QString>();
    const int hidden = browsed.isEmpty() ? 0
                                         : int(std::count_if(sites.begin(), sites.end(),
                                                             [&](const SiteUsage &s) { return !browsed.contains(s.name); }));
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
        chip->setChecked(inputs.showAllDomains);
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
    const QSet<QString> blocked = blockedDomainsOf(inputs.policy);
    column->addWidget(inputs.byHour ? sitesByHourView(sites, inputs.policy, blocked, inputs.onOpenSite, view)
                                    : siteListView(sites, inputs.policy, blocked, inputs.onOpenSite, view),
                      1);
    return view;
}
