#pragma once

#include "app/kit/screen.h"
#include "app/service/device_policy.h"

#include <QHash>
#include <QMetaType>
#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;

Q_DECLARE_METATYPE(ScheduleRule)

// What happens during a schedule, in words.
QString scheduleActionLabel(ScheduleAction action);
QString scheduleActionIcon(ScheduleAction action);

// Edits one schedule: its name, action, times and days. Yields the saved
// Schedule (a QVariant holding it), or none when left another way. A new
// schedule without an item starts as the first suggestion, lock, 21:30 to
// 06:30, every day.
// Names: "scheduleEditor.name", "scheduleEditor.suggest.<n>",
// "scheduleEditor.action.<lock|noInternet|noGames>", "scheduleEditor.start",
// "scheduleEditor.end", "scheduleEditor.overnight", "scheduleEditor.day<N>",
// "scheduleEditor.save".
class ScheduleEditorScreen : public Screen {
    Q_OBJECT
public:
    ScheduleEditorScreen(std::optional<Schedule> item, bool isNew, std::function<qint64()> nowMs = {},
                         QWidget *parent = nullptr);

    // The time pickers, replaceable by tests.
    using TimePicker = std::function<QCoro::Task<std::optional<TimeOfDay>>(QWidget *, TimeOfDay)>;
    void setTimePicker(TimePicker picker) { m_pickTime = std::move(picker); }

protected:
    void setupContent() override;
    void apply() override;

private:
    QCoro::Task<> pickTime(bool start);
    void save();

    std::optional<Schedule> m_item;
    bool m_isNew;
    std::function<qint64()> m_nowMs;
    TimePicker m_pickTime;
    QString m_name;
    ScheduleAction m_action = ScheduleAction::lock;
    TimeOfDay m_start{21 * 60 + 30};
    TimeOfDay m_end{6 * 60 + 30};
    std::set<int> m_days{1, 2, 3, 4, 5, 6, 7};

    QLineEdit *m_nameField = nullptr;
    QHash<int, QAbstractButton *> m_actionButtons;
    QHash<int, QAbstractButton *> m_dayChips;
    QPushButton *m_startButton = nullptr;
    QPushButton *m_endButton = nullptr;
    QLabel *m_overnight = nullptr;
    QPushButton *m_save = nullptr;
};
