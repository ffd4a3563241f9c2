#pragma once

#include "app/service/child_device.h"

#include <QDateTime>
#include <QList>

#include <optional>

#include <qcoro/qcorotask.h>

class SignedInSession;

// What blocks internet and games on one device at one moment, and why: the
// parent's manual block and the noInternet / noGames schedules in force,
// each lifted while its "ok until" moment lies ahead. Computed, never
// stored; schedules are evaluated in the moment's own time zone.
struct QuickBlockState {
    QDateTime moment;
    std::optional<QuickBlock> manual; // the policy's block while it is active
    QList<Schedule> scheduledNet;     // noInternet schedules in force, in list order
    QList<Schedule> scheduledGames;
    bool netManual = false;
    bool gamesManual = false;
};

QuickBlockState computeQuickBlockState(const ChildDevice &device,
                                       const QDateTime &moment = QDateTime::currentDateTime());
bool isInternetBlockedNow(const QuickBlockState &state);
bool isGamesBlockedNow(const QuickBlockState &state);
// Something is blocked now: internet or games.
bool isAnythingBlockedNow(const QuickBlockState &state);

// False for iPhone/iPad and smart TVs; else whether the device reports
// the "quickBlock" feature.
bool supportsQuickBlock(const ChildDevice &device);

bool isQuickBlockActive(const QuickBlock &block, const QDateTime &moment);
bool isScheduleInForce(const Schedule &schedule, const QDateTime &moment);

// The end of the present block of a schedule in force: the moment cut to
// the minute plus the minutes left (a block over midnight ends next day).
QDateTime scheduleBlockEnd(const QuickBlockState &state, const Schedule &schedule);
// The latest of those ends (the first wins a tie); none for an empty list.
std::optional<QDateTime> latestScheduleEnd(const QuickBlockState &state, const QList<Schedule> &schedules);
std::optional<QDateTime> latestNetScheduleEnd(const QuickBlockState &state);
std::optional<QDateTime> latestGamesScheduleEnd(const QuickBlockState &state);
// When a blocked kind ends: none while a manual block without end holds
// it, else the later of the manual end and the schedules' latest end.
std::optional<QDateTime> quickBlockEnd(const QuickBlockState &state, bool manualFlag,
                                       const QList<Schedule> &scheduled);

// The policy that gives the wanted state at `now`: a manual flag only where
// no schedule already blocks that kind, schedules of an unwanted kind
// lifted until their present block ends (never edited), `until` in UTC.
DevicePolicy quickBlockPolicy(const ChildDevice &device, bool gamesWanted, bool internetWanted,
                              const std::optional<QDateTime> &until, const QDateTime &now);

// quickBlockPolicy at the present moment, saved through putDevicePolicy.
QCoro::Task<> applyQuickBlock(SignedInSession &session, ChildDevice device, bool gamesWanted, bool internetWanted,
                              std::optional<QDateTime> until, QDateTime now = QDateTime::currentDateTime());
QCoro::Task<> stopAllQuickBlocks(SignedInSession &session, ChildDevice device,
                                 QDateTime now = QDateTime::currentDateTime());
