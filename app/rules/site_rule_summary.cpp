/*
 * Joins up to two parts, the daily limit and the slots, into one line. A part with nothing to say
 * is left out, so no stray separator appears, and neither part gives an empty string.
 */
#include "app/rules/site_rule_summary.h"

#include "app/l10n/list_text.h"
#include "app/kit/formatting.h"
#include "app/l10n/current_catalogue.h"

#include <QLocale>

namespace {

QString slotText(const ScheduleSlot &slot)
{
    QStringList days;
    // Days are distinct numbers from 1 (Monday) to 7, so seven of them are the whole week.
    if (slot.days.size() == 7) {
        days << currentCatalogue().rulesEveryDay();
    } else {
        for (int d : slot.days)
            days << QLocale().dayName(d, QLocale::ShortFormat);
    }
    // Equal start and end stand for the whole day: 00:00 to 00:00 reads as all day, 19:00 to 20:30
    // as two times.
    const QString times = slot.start == slot.end ? currentCatalogue().rulesAllDay().toLower()
                                                 : slot.start.toString() + QStringLiteral("–") + slot.end.toString();
    return joinedList(days) + QLatin1Char(' ') + times;
}

} // namespace

QString siteRuleSummary(std::optional<int> limitMinutes, const QList<ScheduleSlot> &slots)
{
    QStringList parts;
    if (limitMinutes)
        parts << currentCatalogue().rulesLimitPerDay(formatShortDuration(*limitMinutes));
    QStringList slotTexts;
    for (const ScheduleSlot &slot : slots)
        slotTexts << slotText(slot);
    if (!slotTexts.isEmpty())
        parts << slotTexts.join(QStringLiteral("; "));
    return parts.join(QStringLiteral(" · "));
}
