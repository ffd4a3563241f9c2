/*
 * Words the days of a schedule from a set of day numbers, testing for the full week 1 to 7 before
 * it lists single labels.
 */
#include "app/rules/weekday_labels.h"

#include "app/l10n/list_text.h"
#include "app/l10n/current_catalogue.h"

#include <QDate>
#include <QLocale>
#include <QStringList>

QString scheduleDaysText(const std::set<int> &days)
{
    if (days == std::set<int>{1, 2, 3, 4, 5, 6, 7})
        return currentCatalogue().rulesEveryDay();
    const QMap<int, QString> labels = weekdayShortLabels();
    QStringList parts;
    // A number without a label adds an empty part, as value() returns an empty QString for a
    // missing key.
    for (int d : days)
        parts << labels.value(d);
    return joinedList(parts);
}
