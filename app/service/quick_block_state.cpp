#include "app/service/quick_block_state.h"

#include "app/service/policy_saves.h"

namespace {

bool isBefore(const QDateTime &moment, const std::optional<QDateTime> &limit)
{
    return limit && moment < *limit;
}

int timeOfDayOf(const QDateTime &moment)
{
    const QTime t = moment.time();
    return t.hour() * 60 + t.minute();
}

QList<Schedule> inForce(const DevicePolicy &policy, ScheduleAction action, const QDateTime &moment)
{
    QList<Schedule> found;
    for (const Schedule &s : policy.schedules) {
        if (s.action == action && isScheduleInForce(s, moment))
            found.append(s);
    }
    return found;
}

// The manual flag of one kind: kept where a schedule does not already
// hold the block.
bool manualFlagFor(bool wanted, bool manual, const QList<Schedule> &scheduled)
{
    return wanted && (manual || scheduled.isEmpty());
}

std::optional<QDateTime> okUntilFor(bool wanted, const std::optional<QDateTime> &scheduleEnd, bool blockedNow,
                                    const std::optional<QDateTime> &current)
{
    if (wanted)
        return std::nullopt;
    if (scheduleEnd)
        return scheduleEnd->toUTC();
    if (!blockedNow)
        return current;
    return std::nullopt;
}

} // namespace

bool supportsQuickBlock(const ChildDevice &device)
{
    if (device.platform == DevicePlatform::ios || device.platform == DevicePlatform::samsungTv)
        return false;
    return device.status.features.contains(QStringLiteral("quickBlock"));
}

bool isQuickBlockActive(const QuickBlock &block, const QDateTime &moment)
{
    if (!block.noInternet && !block.noGames)
        return false;
    return !block.until || moment < *block.until;
}

bool isScheduleInForce(const Schedule &schedule, const QDateTime &moment)
{
    const int start = schedule.start.minutes;
    const int end = schedule.end.minutes;
    if (!schedule.enabled || start == end)
        return false;
    const int t = timeOfDayOf(moment);
    const int w = moment.date().dayOfWeek();
    if (end > start)
        return schedule.days.count(w) > 0 && start <= t && t < end;
    if (t >= start)
        return schedule.days.count(w) > 0;
    if (t >= end)
        return false;
    const int previous = w == 1 ? 7 : w - 1;
    return schedule.days.count(previous) > 0;
}

QuickBlockState computeQuickBlockState(const ChildDevice &device, const QDateTime &moment)
{
    const DevicePolicy &p = device.policy;
    QuickBlockState s;
    s.moment = moment;
    if (p.quickBlock && isQuickBlockActive(*p.quickBlock, moment))
        s.manual = p.quickBlock;
    const bool netOk = isBefore(moment, p.internetOkUntil);
    const bool gamesOk = isBefore(moment, p.gamesOkUntil);
    if (!netOk)
        s.scheduledNet = inForce(p, ScheduleAction::noInternet, moment);
    if (!gamesOk)
        s.scheduledGames = inForce(p, ScheduleAction::noGames, moment);
    s.netManual = !netOk && s.manual && s.manual->noInternet;
    s.gamesManual = !gamesOk && s.manual && s.manual->noGames;
    return s;
}

bool isInternetBlockedNow(const QuickBlockState &state)
{
    return state.netManual || !state.scheduledNet.isEmpty();
}

bool isGamesBlockedNow(const QuickBlockState &state)
{
    return state.gamesManual || !state.scheduledGames.isEmpty();
}

bool isAnythingBlockedNow(const QuickBlockState &state)
{
    return isInternetBlockedNow(state) || isGamesBlockedNow(state);
}

QDateTime scheduleBlockEnd(const QuickBlockState &state, const Schedule &schedule)
{
    int m = schedule.end.minutes - timeOfDayOf(state.moment);
    if (m < 1)
        m += 1440;
    QDateTime cut = state.moment;
    cut.setTime(QTime(cut.time().hour(), cut.time().minute()));
    return cut.addSecs(qint64(m) * 60);
}

std::optional<QDateTime> latestScheduleEnd(const QuickBlockState &state, const QList<Schedule> &schedules)
{
    std::optional<QDateTime> latest;
    for (const Schedule &s : schedules) {
        const QDateTime end = scheduleBlockEnd(state, s);
        if (!latest || end > *latest)
            latest = end;
    }
    return latest;
}

std::optional<QDateTime> latestNetScheduleEnd(const QuickBlockState &state)
{
    return latestScheduleEnd(state, state.scheduledNet);
}

std::optional<QDateTime> latestGamesScheduleEnd(const QuickBlockState &state)
{
    return latestScheduleEnd(state, state.scheduledGames);
}

std::optional<QDateTime> quickBlockEnd(const QuickBlockState &state, bool manualFlag, const QList<Schedule> &scheduled)
{
    const bool manualHasEnd = state.manual && state.manual->until;
    if (manualFlag && !manualHasEnd)
        return std::nullopt;
    const std::optional<QDateTime> a = manualFlag ? std::optional<QDateTime>(state.manual->until->toLocalTime())
                                                  : std::nullopt;
    const std::optional<QDateTime> b = latestScheduleEnd(state, scheduled);
    if (a && b)
        return *a > *b ? a : b;
    return a ? a : b;
}

DevicePolicy quickBlockPolicy(const ChildDevice &device, bool gamesWanted, bool internetWanted,
                              const std::optional<QDateTime> &until, const QDateTime &now)
{
    const QuickBlockState s = computeQuickBlockState(device, now);
    const bool net = manualFlagFor(internetWanted, s.netManual, s.scheduledNet);
    const bool games = manualFlagFor(gamesWanted, s.gamesManual, s.scheduledGames);
    DevicePolicy next = device.policy;
    if (net || games)
        next.quickBlock = QuickBlock{net, games, until ? std::optional<QDateTime>(until->toUTC()) : std::nullopt};
    else
        next.quickBlock.reset();
    next.internetOkUntil = okUntilFor(internetWanted, latestNetScheduleEnd(s), isInternetBlockedNow(s),
                                      device.policy.internetOkUntil);
    next.gamesOkUntil = okUntilFor(gamesWanted, latestGamesScheduleEnd(s), isGamesBlockedNow(s),
                                   device.policy.gamesOkUntil);
    return next;
}

QCoro::Task<> applyQuickBlock(SignedInSession &session, ChildDevice device, bool gamesWanted, bool internetWanted,
                              std::optional<QDateTime> until, QDateTime now)
{
    DevicePolicy next = quickBlockPolicy(device, gamesWanted, internetWanted, until, now);
    return putDevicePolicy(session, std::move(device), std::move(next));
}

QCoro::Task<> stopAllQuickBlocks(SignedInSession &session, ChildDevice device, QDateTime now)
{
    return applyQuickBlock(session, std::move(device), false, false, std::nullopt, now);
}
