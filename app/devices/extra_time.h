#pragma once

#include "app/kit/screen.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QPointer>

#include <optional>

class FamilyStore;
class SignedInSession;
struct DevicePolicy;

// The amounts the extra-time sheet offers, in minutes.
const QList<int> &extraTimeAmounts();

// Extra time for the device with this id (the shared grant: today's
// allowance raised, the temporary unlock opened or extended).
QCoro::Task<> grantExtraTimeTo(SignedInSession &session, QString deviceId, int minutes);

// The ending of a pause entered on the device: the rules with the pause
// ended now.
DevicePolicy endPausePolicy(const DevicePolicy &policy, const QDateTime &now);

// The extra-minutes sheet over the context: the chosen minutes, or none.
QCoro::Task<std::optional<int>> promptExtraTime(QPointer<QWidget> context, QString childName);

// Asks how much more time the child gets: one choice per amount and an
// other-amount entry that picks hours and minutes. Closes with the
// minutes, or none. Names: "extraTime.<minutes>", "extraTime.custom".
class ExtraTimeSheet : public Screen {
    Q_OBJECT
public:
    explicit ExtraTimeSheet(QString childName, QWidget *parent = nullptr);

protected:
    void setupContent() override;

private:
    QCoro::Task<> pickCustomMinutes();
    QString m_childName;
};
