#pragma once

#include "app/devices/weekly_limits.h"
#include "app/kit/screen.h"

#include <QCoro/QCoroTask>

class FamilyStore;
class SignedInSession;
struct ChildDevice;

// The daily screen-time limit of one device with per-weekday overrides.
// Names: "weeklyLimit.switch", "weeklyLimit.day<N>" (row buttons),
// "weeklyLimit.day<N>.value", "weeklyLimit.day<N>.reset",
// "weeklyLimit.weekdays", "weeklyLimit.weekend", "weeklyLimit.save".
class WeeklyLimitEditor : public Screen {
    Q_OBJECT
public:
    WeeklyLimitEditor(SignedInSession &session, const ChildDevice &device, QWidget *parent = nullptr);
    const WeeklyLimitDraft &draft() const { return m_draft; }

protected:
    void setupContent() override;

private:
    QCoro::Task<> pickDaySetAndApply(std::set<int> days);
    QCoro::Task<> saveWeeklyLimits();

    SignedInSession &m_session;
    FamilyStore &m_state;
    QString m_deviceId;
    WeeklyLimitDraft m_draft;
    bool m_busy = false;
};

// The sheet that sets one limit for several weekdays: yields a map with
// "days" (list) and "minutes" (number, or null for back to the default).
class DaySetLimitSheet : public Screen {
    Q_OBJECT
public:
    DaySetLimitSheet(std::set<int> days, int minutes, QWidget *parent = nullptr);

protected:
    void setupContent() override;

private:
    std::set<int> m_days;
    int m_minutes;
};
