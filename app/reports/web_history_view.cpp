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
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

SiteRow::SiteRow(const SiteUsage &site, bool blocked, const QString &subtitle, const QString &trailing,
                 std::function<void(const SiteUsage &)> onOpen, QWidget *parent)
    : QWidget(parent), m_site(site), m_blocked(blocked), m_subtitle(subtitle), m_trailing(trailing),
      m_onOpen(std::move(onOpen))
{
    setObjectName(QStringLiteral("site.") + site.name);
    setProperty("blocked", blocked);
    setProperty("subtitle", subtitle);
    setProperty("trailing", trailing);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (!subtitle.isEmpty())
        setToolTip(subtitle);
}

QSize SiteRow::sizeHint() const
{
    const QFontMetrics title(font());
    const QFontMetrics small(appFont(TextStyle::caption, font()));
    return QSize(240, 12 + title.height() + (m_subtitle.isEmpty() ? 0 : small.height()));
}

void SiteRow::paintEvent(QPaintEvent *)
{
    const AppTheme &theme = currentTheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QFont small = appFont(TextStyle::caption, font());
    const QFontMetrics titleMetrics(font());
    const QFontMetrics smallMetrics(small);
    const int left = 8;
    painter.setPen(m_blocked ? theme.red : theme.secondaryText);
    painter.drawText(QRect(left, 0, 20, height()), Qt::AlignVCenter | Qt::AlignLeft,
                     m_blocked ? QStringLiteral("⛔") : QStringLiteral("🌐"));
    int right = width() - 8;
    if (!m_trailing.isEmpty()) {
        painter.setFont(small);
        const int w = smallMetrics.horizontalAdvance(m_trailing);
        painter.drawText(QRect(right - w, 0, w, height()), Qt::AlignVCenter | Qt::AlignRight, m_trailing);
        right -= w + 10;
    }
    const int textLeft = left + 28;
    const int textWidth = std::max(0, right - textLeft);
    painter.setFont(font());
    painter.setPen(theme.text);
    painter.drawText(QRect(textLeft, 6, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     titleMetrics.elidedText(m_site.name, Qt::ElideRight, textWidth));
    if (!m_subtitle.isEmpty()) {
        painter.setFont(small);
        painter.setPen(theme.secondaryText);
        painter.drawText(QRect(textLeft, 6 + titleMetrics.height(), textWidth, smallMetrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, smallMetrics.elidedText(m_subtitle, Qt::ElideRight, textWidth));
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
