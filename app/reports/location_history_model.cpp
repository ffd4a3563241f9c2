/*
 * Turns the day's location fixes into list rows, newest first, and works out the texts a row
 * shows. setHistory() takes the whole list each time; data() formats on request, so no text is
 * stored.
 */
#include "app/reports/location_history_model.h"

#include "app/kit/formatting.h"
#include "app/kit/location_actions.h"
#include "app/kit/location_text.h"

namespace {
int wholeMinutes(const LocationFix &fix)
{
    // Whole minutes, the rest cut off: a stay of 4 min 59 s is 299 / 60 = 4 and stays below the
    // 5-minute limit.
    return int(fix.at.secsTo(fix.until) / 60);
}
} // namespace

LocationHistoryModel::LocationHistoryModel(QObject *parent)
    : KeyedListModel<LocationHistoryRow>(
          [](const LocationHistoryRow &row) {
              // Start and end make the key, so a stay whose end moves on gets a new key and no
              // longer answers to the old one.
              return QString::number(row.fix.at.toMSecsSinceEpoch()) + QLatin1Char('/')
                  + QString::number(row.fix.until.toMSecsSinceEpoch());
          },
          parent)
{
}

void LocationHistoryModel::setHistory(const QList<LocationFix> &history, const std::optional<LocationFix> &selected)
{
    QList<LocationHistoryRow> rows;
    for (auto it = history.crbegin(); it != history.crend(); ++it)
        rows << LocationHistoryRow{*it, selected && *selected == *it};
    setItems(rows);
}

QString LocationHistoryModel::titleOf(const LocationFix &fix)
{
    if (wholeMinutes(fix) < 5)
        return formatClockTime(fix.at);
    return formatClockTime(fix.at) + QStringLiteral(" – ") + formatClockTime(fix.until);
}

QString LocationHistoryModel::subtitleOf(const LocationFix &fix)
{
    QStringList parts;
    const int minutes = wholeMinutes(fix);
    // The same limit as in titleOf(), so the length of the stay appears exactly when the title
    // shows a range.
    if (minutes >= 5)
        parts << locationText(QStringLiteral("stay"), {{QStringLiteral("d"), formatShortDuration(minutes)}});
    parts << locationSourceText(fix.source);
    parts << locationText(QStringLiteral("acc"), {{QStringLiteral("m"), formatDistance(fix.accuracyMeters)}});
    return parts.join(QStringLiteral(" · "));
}

QVariant LocationHistoryModel::data(const QModelIndex &index, int role) const
{
    // The list is flat: an index with a parent or outside the rows gets an empty value before at()
    // is called.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const LocationHistoryRow &row = at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        return titleOf(row.fix);
    case SubtitleRole:
        return subtitleOf(row.fix);
    case GpsRole:
        return row.fix.source == QLatin1String("gps");
    case SelectedRole:
        return row.selected;
    default:
        return KeyedListModel::data(index, role);
    }
}

QHash<int, QByteArray> LocationHistoryModel::roleNames() const
{
    return roleNamesWith({{TitleRole, "title"}, {SubtitleRole, "subtitle"}, {GpsRole, "gps"}, {SelectedRole, "selected"}});
}
