#pragma once

#include "app/kit/component.h"
#include "app/rules/rules_clock.h"

#include <QString>

class SignedInSession;
struct ChildDevice;

// One-tap modes of a device as action tiles in a horizontally scrolling
// row: the running timed lock (ends it), study time (the running block
// opens the sheet; otherwise an hour of internet and games blocked at
// once, where the device supports it), a one-hour lock, a lock until 06:30
// and a 45-minute lock. The
// present moment is read when the strip is built; texts and actions use
// it. A failed save tells its text for 4 seconds.
class DeviceModeCards : public Component {
    Q_OBJECT
public:
    DeviceModeCards(SignedInSession &session, QString deviceId, RulesClock clock, QWidget *parent = nullptr);

    // Today at 06:30, or tomorrow when that is not after now.
    static QDateTime morningAfter(const QDateTime &now);

protected:
    void setupContent() override;

private:
    SignedInSession &m_session;
    QString m_deviceId;
    RulesClock m_clock;
};
