#pragma once

#include "app/service/time_of_day.h"
#include "app/kit/screen.h"

#include <QCoro/QCoroTask>

#include <optional>

// The time-of-day dialog, starting at the given time: a clock dial (the
// hour, then the minute), or hour and minute fields after its mode switch;
// OK closes with the chosen minutes since midnight, cancel or dismissal
// with none.
class TimeOfDayDialog : public Screen
{
    Q_OBJECT
public:
    explicit TimeOfDayDialog(TimeOfDay initial, QWidget *parent = nullptr);

protected:
    void setupContent() override;

private:
    int m_hour;
    int m_minute;
};

QCoro::Task<std::optional<TimeOfDay>> pickClockTime(QWidget *context, TimeOfDay time);

// Where a minutes field without a value starts its picker.
inline constexpr int kMinutesFieldDefault = 150;
