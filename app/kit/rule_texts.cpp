#include "app/kit/rule_texts.h"

#include "app/l10n/list_text.h"
#include "app/kit/formatting.h"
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

QString formatDaySet(const std::set<int> &days)
{
    if (days.size() == 7 && *days.begin() == 1 && *days.rbegin() == 7)
        return currentCatalogue().rulesEveryDay();
    const QMap<int, QString> labels = weekdayShortLabels();
    QStringList parts;
    auto it = days.begin();
    while (it != days.end()) {
        const int first = *it;
        int last = first;
        auto next = std::next(it);
        while (next != days.end() && *next == last + 1) {
            last = *next;
            ++next;
        }
        if (last - first >= 2) {
            parts.append(labels.value(first) + QStringLiteral("–") + labels.value(last));
        } else {
            for (int d = first; d <= last; ++d)
                parts.append(labels.value(d));
        }
        it = next;
    }
    return joinedList(parts);
}

QString formatScheduleSlot(const ScheduleSlot &slot)
{
    const QString times = slot.start == slot.end ? currentCatalogue().rulesAllDay().toLower()
                                                 : slot.start.toString() + QStringLiteral("–") + slot.end.toString();
    return formatDaySet(slot.days) + QLatin1Char(' ') + times;
}

QString appRuleSummary(const std::optional<int> &dailyMinutes, const QList<ScheduleSlot> &slots)
{
    QStringList parts;
    if (dailyMinutes)
        parts.append(currentCatalogue().rulesLimitPerDay(formatShortDuration(*dailyMinutes)));
    if (!slots.isEmpty()) {
        QStringList texts;
        for (const ScheduleSlot &slot : slots)
            texts.append(formatScheduleSlot(slot));
        parts.append(texts.join(QStringLiteral("; ")));
    }
    return parts.join(QStringLiteral(" · "));
}
