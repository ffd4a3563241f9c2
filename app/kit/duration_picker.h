#pragma once

#include "app/kit/screen.h"

#include <QCoro/QCoroTask>

#include <optional>

class QPushButton;

// Picks a duration in whole hours (0 to 23) and five-minute steps; the
// confirm button is enabled only for a duration that is not zero. Closes
// with the minutes, or none when cancelled or dismissed.
class DurationPickerDialog : public Screen {
    Q_OBJECT
public:
    explicit DurationPickerDialog(int initialMinutes, QWidget *parent = nullptr);

    int hours() const { return m_hours; }
    int minutes() const { return m_minutes; }

protected:
    void setupContent() override;
    void apply() override;

private:
    int m_hours;
    int m_minutes;
    QPushButton *m_confirm = nullptr;
};

// The duration picker over the context at the initial minutes.
QCoro::Task<std::optional<int>> pickTimeOfDay(QWidget *context, int initialMinutes = 60);

// Where a minutes stepper's picker starts: 120 above 1439, 60 at 0, else
// the value.
int stepperPickerStart(int value);
// A tap on a minutes stepper's value: the duration picker at
// stepperPickerStart; the picked minutes held to 0 ... 1440, none when
// cancelled.
QCoro::Task<std::optional<int>> pickStepperMinutes(QWidget *context, int value);
