/*
 * Turns a day's usage record into display rows and serves them to a view. The two builder
 * functions make plain rows with their texts already formatted and their bar shares worked out;
 * setRows then compares them with the current ones and picks the mildest notification that fits.
 * The model itself does no calculation, so new figures reach the view only by building rows again
 * and passing them to setRows.
 */
#include "app/reports/app_usage_model.h"

#include "app/kit/formatting.h"
#include "app/l10n/current_catalogue.h"
#include "app/l10n/usage_report_text.h"
#include "app/reports/hourly_usage_chart.h"
#include "app/reports/weekly_usage.h"

#include <QPair>

#include <algorithm>

AppUsageModel::AppUsageModel(QObject *parent) : QAbstractListModel(parent) {}

int AppUsageModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is one of its rows, and a row has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant AppUsageModel::data(const QModelIndex &index, int role) const
{
    // Checks the index against rowCount(), so the at() below stays in range; a stale or foreign
    // index yields an empty value.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const AppUsageRow &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return row.name;
    case Qt::ToolTipRole:
        return row.header ? QVariant() : QVariant(row.name + QStringLiteral(" · ") + row.duration);
    case HeaderRole:
        return row.header;
    case HourRole:
        return row.hour;
    case KeyRole:
        return row.key;
    case TitleRole:
        return row.title;
    case DurationRole:
        return row.duration;
    case FractionRole:
        return row.fraction;
    default:
        return {};
    }
}

QHash<int, QByteArray> AppUsageModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(HeaderRole, "header");
    names.insert(HourRole, "hour");
    names.insert(KeyRole, "key");
    names.insert(TitleRole, "title");
    names.insert(DurationRole, "duration");
    names.insert(FractionRole, "fraction");
    return names;
}

void AppUsageModel::setRows(QList<AppUsageRow> rows)
{
    if (rows == m_rows)
        return;
    // Keys are not compared: two apps may swap places within an hour and it still counts as the
    // same shape, because the row kinds, and so the row heights, stay where they were.
    const bool sameShape = rows.size() == m_rows.size() &&
                           std::equal(rows.begin(), rows.end(), m_rows.begin(), [](const AppUsageRow &a, const AppUsageRow &b) {
                               return a.header == b.header && a.hour == b.hour;
                           });
    if (!sameShape) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
        return;
    }
    m_rows = std::move(rows);
    // The list cannot be empty here, as two empty lists are equal and returned above, so the last
    // index is valid. No roles are named, which tells views that any of them may have changed.
    Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
}

int AppUsageModel::headerRow(int hour) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        // The header flag is needed as well as the hour, because the app rows of a section carry
        // the same hour.
        if (m_rows.at(i).header && m_rows.at(i).hour == hour)
            return i;
    }
    return -1;
}

namespace {

using AppMinutes = QPair<QString, int>;

void sortByMinutes(QList<AppMinutes> &apps)
{
    // The stable sort leaves apps with equal minutes in the order they were gathered.
    std::stable_sort(apps.begin(), apps.end(), [](const AppMinutes &a, const AppMinutes &b) { return a.second > b.second; });
}

} // namespace

QList<AppUsageRow> appListRows(const ChildDevice &device, const UsageDay &day)
{
    QList<AppMinutes> apps;
    apps.reserve(day.apps.size());
    for (auto it = day.apps.begin(); it != day.apps.end(); ++it)
        apps.append({it.key(), it.value()});
    sortByMinutes(apps);
    // After sorting, the first app is the largest. The floor of 1 avoids dividing by zero when
    // every app has 0 minutes; 90, 45 and 0 minutes give shares of 1, 0.5 and 0.
    const int top = std::max(1, apps.isEmpty() ? 1 : apps.first().second);
    QList<AppUsageRow> rows;
    rows.reserve(apps.size());
    for (const auto &[key, minutes] : std::as_const(apps)) {
        AppUsageRow row;
        row.key = key;
        row.name = appUsageRowName(device, key);
        row.duration = minutes == 0 ? currentCatalogue().reportUnderOneMinute() : formatShortDuration(minutes);
        row.fraction = double(minutes) / top;
        rows.append(std::move(row));
    }
    return rows;
}

QList<AppUsageRow> appsByHourRows(const ChildDevice &device, const UsageDay &day, QList<int> *values)
{
    QList<QList<AppMinutes>> perHour(24);
    for (auto it = day.appHours.begin(); it != day.appHours.end(); ++it) {
        for (auto h = it.value().begin(); h != it.value().end(); ++h) {
            // The record is nested by app and then hour; this turns it round to hour and then app.
            // Entries with no minutes or an hour outside 0 to 23 are dropped, which also keeps the
            // list index in range.
            if (h.value() > 0 && h.key() >= 0 && h.key() < 24)
                perHour[h.key()].append({it.key(), h.value()});
        }
    }
    if (values)
        *values = QList<int>(24, 0);
    QList<AppUsageRow> rows;
    for (int hour = 23; hour >= 0; --hour) {
        QList<AppMinutes> &apps = perHour[hour];
        // The record may hold fewer than 24 hours; a missing one counts as 0.
        const int counted = hour < day.hourMin.size() ? day.hourMin.at(hour) : 0;
        int largest = 0;
        for (const AppMinutes &app : std::as_const(apps))
            largest = std::max(largest, app.second);
        // Stored before the empty hour is skipped, so the chart gets a value for every hour. With
        // nothing counted and apps of 12 and 7 minutes, the value is 12, not their sum of 19.
        if (values)
            (*values)[hour] = counted >= 1 ? counted : largest;
        if (apps.isEmpty() && counted <= 0)
            continue;
        QStringList title;
        if (counted > 0)
            title.append(usageReportText(QStringLiteral("used"), {{QStringLiteral("m"), formatShortDuration(counted)}}));
        title.append(usageReportText(QStringLiteral("apps"), {{QStringLiteral("n"), QString::number(apps.size())}}));
        AppUsageRow header;
        header.header = true;
        header.hour = hour;
        header.name = hourRangeLabel(hour);
        header.title = title.join(QStringLiteral(" · "));
        rows.append(std::move(header));
        sortByMinutes(apps);
        for (const auto &[key, minutes] : std::as_const(apps)) {
            AppUsageRow row;
            row.hour = hour;
            row.key = key;
            row.name = appUsageRowName(device, key);
            row.duration = formatShortDuration(minutes);
            // The share is of a full hour and not of the largest app, so bars compare across
            // sections: 15 minutes is 0.25 in any hour.
            row.fraction = minutes / 60.0;
            rows.append(std::move(row));
        }
    }
    return rows;
}
