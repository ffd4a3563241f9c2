/*
 * Turns the sites of one day into rows and serves them to a list view. A builder function makes
 * the rows, either as one plain list or under hour headers, and setRows then stores them together
 * with the sites. A site row holds only its site's position, so the model must get the same sites
 * in the same order as the builder did. Names and opened sites are looked up through that
 * position.
 */
#include "app/reports/web_history_model.h"

#include "app/kit/formatting.h"
#include "app/l10n/current_catalogue.h"
#include "app/l10n/usage_report_text.h"
#include "app/reports/hourly_usage_chart.h"
#include "app/reports/site_blocking.h"

#include <QMap>

#include <algorithm>

WebHistoryModel::WebHistoryModel(QObject *parent) : QAbstractListModel(parent) {}

int WebHistoryModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a row has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant WebHistoryModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const WebHistoryRow &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        // The header test has to come first, because a header's site index is -1 and can't be used
        // for a lookup.
        if (row.header)
            return row.hour < 0 ? usageReportText(QStringLiteral("noTime")) : hourRangeLabel(row.hour);
        return m_sites.at(row.site).name;
    case Qt::ToolTipRole:
        return row.header ? QVariant() : QVariant(row.subtitle);
    case HeaderRole:
        return row.header;
    case HourRole:
        return row.hour;
    case TitleRole:
        return row.title;
    case SubtitleRole:
        return row.subtitle;
    case TrailingRole:
        return row.trailing;
    case BlockedRole:
        return row.blocked;
    default:
        return {};
    }
}

QHash<int, QByteArray> WebHistoryModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(HeaderRole, "header");
    names.insert(HourRole, "hour");
    names.insert(TitleRole, "title");
    names.insert(SubtitleRole, "subtitle");
    names.insert(TrailingRole, "trailing");
    names.insert(BlockedRole, "blocked");
    return names;
}

void WebHistoryModel::setRows(QList<SiteUsage> sites, QList<WebHistoryRow> rows)
{
    // A reset makes the view drop its current row, so equal content is kept as it is.
    if (sites == m_sites && rows == m_rows)
        return;
    beginResetModel();
    // Both lists change within one reset, since the rows index into the sites.
    m_sites = std::move(sites);
    m_rows = std::move(rows);
    endResetModel();
}

SiteUsage WebHistoryModel::site(const QModelIndex &index) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const WebHistoryRow &row = m_rows.at(index.row());
    return row.header ? SiteUsage{} : m_sites.at(row.site);
}

int WebHistoryModel::headerRow(int hour) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        // Site rows carry their section's hour too, so the hour alone isn't enough. Hour -1 finds
        // the header of the sites without times, if there is one.
        if (m_rows.at(i).header && m_rows.at(i).hour == hour)
            return i;
    }
    return -1;
}

namespace {

// Reads only the two ends, so the times must be in ascending order. Minutes 545 and 600 give a
// span from 09:05 to 10:00; equal ends give a single time.
QString timeSpan(const QList<int> &times)
{
    if (times.isEmpty())
        return QString();
    if (times.first() == times.last())
        return formatTimeOfDay(times.first());
    return formatTimeOfDay(times.first()) + QStringLiteral(" – ") + formatTimeOfDay(times.last());
}

// The times of a day as shown, each minute formatted once per build.
class TimeTexts {
public:
    const QString &operator()(int minute)
    {
        // Minutes outside the day share one string, so a returned reference to it holds only until
        // the next such call.
        if (minute < 0 || minute >= int(m_texts.size())) {
            m_other = formatTimeOfDay(minute);
            return m_other;
        }
        QString &text = m_texts[minute];
        if (text.isNull())
            text = formatTimeOfDay(minute);
        return text;
    }

private:
    // One slot for each minute of a day; a null string marks a slot not formatted yet.
    QList<QString> m_texts = QList<QString>(24 * 60);
    QString m_other;
};

QString sitesTitle(qsizetype n)
{
    return usageReportText(QStringLiteral("sites"), {{QStringLiteral("n"), QString::number(n)}});
}

} // namespace

QList<WebHistoryRow> siteListRows(const QList<SiteUsage> &sites, const DevicePolicy &policy, const QSet<QString> &blocked)
{
    QList<WebHistoryRow> rows;
    rows.reserve(sites.size());
    for (int i = 0; i < sites.size(); ++i) {
        const SiteUsage &site = sites.at(i);
        WebHistoryRow row;
        row.site = i;
        row.blocked = isDomainBlocked(site.name, blocked, policy);
        row.subtitle = timeSpan(site.times);
        row.trailing = currentCatalogue().reportVisitCount(site.total);
        rows.append(std::move(row));
    }
    return rows;
}

// Works in two passes: the first files each site's times under their hours, the second walks the
// hours backwards and writes a header followed by its sites. Sites without times are set aside and
// written last.
QList<WebHistoryRow> sitesByHourRows(const QList<SiteUsage> &sites, const DevicePolicy &policy, const QSet<QString> &blocked,
                                     QList<int> *values)
{
    struct InHour {
        int site;
        QList<int> times;
    };
    QMap<int, QList<InHour>> hours;
    QList<int> unknown;
    // Looked up once per site, as a site can appear under several hours.
    QList<bool> isBlocked(sites.size(), false);
    for (int i = 0; i < sites.size(); ++i) {
        const SiteUsage &site = sites.at(i);
        if (site.times.isEmpty()) {
            unknown.append(i);
            continue;
        }
        isBlocked[i] = isDomainBlocked(site.name, blocked, policy);
        for (int t : site.times) {
            // Minute 545 falls in hour 9; a minute of 1440 or more is put in hour 23, which keeps
            // the key within the 24 values.
            QList<InHour> &list = hours[std::clamp(t / 60, 0, 23)];
            // Sites are handled one after another, so an entry for this site can only be the last
            // one. Times 545, 550 and 610 give one entry with two times in hour 9 and one entry in
            // hour 10.
            if (list.isEmpty() || list.last().site != i)
                list.append(InHour{i, {}});
            list.last().times.append(t);
        }
    }
    if (values)
        *values = QList<int>(24, 0);
    QList<WebHistoryRow> rows;
    TimeTexts timeText;
    // The map is sorted by hour, so going from its end gives the latest first. The step back comes
    // before the access because end() holds no entry.
    for (auto it = hours.end(); it != hours.begin();) {
        --it;
        QList<InHour> &inHour = it.value();
        // Counts sites, not visits: a site with five times in this hour adds one.
        if (values)
            (*values)[it.key()] = int(inHour.size());
        // A stable sort keeps sites with equally many times in the order they were passed in.
        std::stable_sort(inHour.begin(), inHour.end(), [](const InHour &a, const InHour &b) { return a.times.size() > b.times.size(); });
        WebHistoryRow header;
        header.header = true;
        header.hour = it.key();
        header.title = sitesTitle(inHour.size());
        rows.append(std::move(header));
        for (const InHour &entry : std::as_const(inHour)) {
            QString subtitle;
            for (int t : entry.times) {
                if (!subtitle.isEmpty())
                    subtitle += QStringLiteral(" · ");
                subtitle += timeText(t);
            }
            WebHistoryRow row;
            row.hour = it.key();
            row.site = entry.site;
            row.blocked = isBlocked.at(entry.site);
            row.subtitle = std::move(subtitle);
            rows.append(std::move(row));
        }
    }
    // The header and its rows keep the default hour of -1, which the model shows as the
    // time-unknown text.
    if (!unknown.isEmpty()) {
        WebHistoryRow header;
        header.header = true;
        header.title = sitesTitle(unknown.size());
        rows.append(std::move(header));
        for (int i : std::as_const(unknown)) {
            WebHistoryRow row;
            row.site = i;
            row.trailing = currentCatalogue().reportVisitCount(sites.at(i).total);
            rows.append(std::move(row));
        }
    }
    return rows;
}
