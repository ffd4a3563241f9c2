#include "app/rules/weekday_labels.h"

#include "app/l10n/current_catalogue.h"

#include <QDate>
#include <QLocale>
#include <QStringList>

QMap<int, QString> weekdayShortLabels()
{
    QMap<int, QString> labels;
    if (appLanguageCode() == QLatin1String("vi")) {
        const char *vi[] = {"T2", "T3", "T4", "T5", "T6", "T7", "CN"};
        for (int n = 1; n <= 7; ++n)
            labels.insert(n, QString::fromLatin1(vi[n - 1]));
        return labels;
    }
    const QLocale locale;
    for (int n = 1; n <= 7; ++n)
        labels.insert(n, locale.toString(QDate(2024, 1, n), QStringLiteral("ddd")));
    return labels;
}

QString scheduleDaysText(const std::set<int> &days)
{
    if (days == std::set<int>{1, 2, 3, 4, 5, 6, 7})
        return currentCatalogue().rulesEveryDay();
    const QMap<int, QString> labels = weekdayShortLabels();
    QStringList parts;
    for (int d : days)
        parts << labels.value(d);
    return parts.join(QStringLiteral(", "));
}
