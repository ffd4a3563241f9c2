#pragma once

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QPointer>

#include <optional>

class FamilyStore;
class SignedInSession;
struct DevicePolicy;

// Extra time for the device with this id (the shared grant: today's
// allowance raised, the temporary unlock opened or extended).
QCoro::Task<> grantExtraTimeTo(SignedInSession &session, QString deviceId, int minutes);

// The ending of a pause entered on the device: the rules with the pause
// ended now.
DevicePolicy endPausePolicy(const DevicePolicy &policy, const QDateTime &now);

// The extra-minutes sheet over the context: the chosen minutes, or none.
QCoro::Task<std::optional<int>> promptExtraTime(QPointer<QWidget> context, QString childName);
