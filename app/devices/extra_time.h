#pragma once

#include "app/shell/screen.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QPointer>

#include <optional>

class AppStateStore;
struct DevicePolicy;

// The amounts the extra-time sheet offers, in minutes.
const QList<int> &extraTimeAmounts();

// Extra time raises today's allowance by `minutes` (on top of what was
// already given today) and opens, or extends, a temporary unlock of as
// many minutes; a new day starts again from 0.
DevicePolicy grantExtraTimePolicy(const DevicePolicy &policy, int minutes, const QDateTime &now);
QCoro::Task<> grantExtraTime(AppStateStore &state, QString deviceId, int minutes);

// The ending of a pause entered on the device: the rules with the pause
// ended now.
DevicePolicy endPausePolicy(const DevicePolicy &policy, const QDateTime &now);

// The extra-minutes sheet over the context: the chosen minutes, or none.
QCoro::Task<std::optional<int>> promptExtraTime(QPointer<QWidget> context, QString childName);

// Asks how much more time the child gets: one choice per amount and an
// other-amount entry that picks hours and minutes. Closes with the
// minutes, or none. Names: "extraTime.<minutes>", "extraTime.custom".
class ExtraMinutesSheet : public Screen {
    Q_OBJECT
public:
    explicit ExtraMinutesSheet(QString childName, QWidget *parent = nullptr);

protected:
    void setupContent() override;

private:
    QCoro::Task<> pickCustomMinutes();
    QString m_childName;
};
