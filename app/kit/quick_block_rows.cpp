/*
 * Words the current blocks of a device as text rows. quickBlockNowLine() joins the rows from
 * quickBlockRows(), which calls quickBlockRowText() for each kind of block in force. That function
 * adds the end time and the reasons, naming schedules through scheduleRowName().
 */
#include "app/kit/quick_block_rows.h"

#include "app/l10n/list_text.h"
#include "app/kit/formatting.h"
#include "app/l10n/live_session_text.h"

QString scheduleRowName(const Schedule &schedule)
{
    const QString label = schedule.label.trimmed();
    if (!label.isEmpty())
        return label;
    return schedule.start.toString() + QStringLiteral("–") + schedule.end.toString();
}

// The flag and the schedules must belong to the same kind of block as the label, since both the
// reasons and the end are worked out from them.
QString quickBlockRowText(const QuickBlockState &state, const QString &label, bool manualFlag,
                          const QList<Schedule> &scheduled)
{
    QStringList reasons;
    // Schedules come first and the manual block last, so the reasons keep a fixed order.
    for (const Schedule &s : scheduled)
        reasons.append(liveSessionText(QStringLiteral("qb.bySched"), {{QStringLiteral("label"), scheduleRowName(s)}}));
    if (manualFlag)
        reasons.append(liveSessionText(QStringLiteral("qb.byYou")));
    // Without an end time the row uses the wording for a block with no set end.
    const std::optional<QDateTime> end = quickBlockEnd(state, manualFlag, scheduled);
    const QString until = end ? liveSessionText(QStringLiteral("qb.untilT"), {{QStringLiteral("time"), formatClockTime(*end)}})
                              : liveSessionText(QStringLiteral("qb.untilYou"));
    return label + QLatin1Char(' ') + until + QStringLiteral(" (") + joinedList(reasons) + QLatin1Char(')');
}

QStringList quickBlockRows(const QuickBlockState &state)
{
    QStringList rows;
    if (isInternetBlockedNow(state))
        rows.append(quickBlockRowText(state, liveSessionText(QStringLiteral("qb.rowNet")), state.netManual, state.scheduledNet));
    if (isGamesBlockedNow(state))
        rows.append(quickBlockRowText(state, liveSessionText(QStringLiteral("qb.rowGames")), state.gamesManual,
                                      state.scheduledGames));
    return rows;
}

// With nothing blocked the list is empty, but the sentence is still built around it.
QString quickBlockNowLine(const QuickBlockState &state)
{
    return liveSessionText(QStringLiteral("qb.blockedNowLine"),
                           {{QStringLiteral("list"), quickBlockRows(state).join(QStringLiteral(" · "))}});
}
