#pragma once

#include "app/kit/screen.h"
#include "app/service/child_device.h"
#include "app/service/device_policy.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class BusyActionButton;
class QLabel;
class QVBoxLayout;
class SignedInSession;

// The four ready-made schedules, with ids "s" + nowMs + a letter.
QList<Schedule> schedulePresets(qint64 nowMs);

// The schedules of one child device: add (from scratch or a preset), edit,
// switch on or off, delete, and Save, which writes the list as the
// device's "schedules" onto the policy as the app state holds it then.
// Leaving by back drops the changes.
// Names: "schedules.save", "schedules.add", "schedules.preset.<a|b|c|d>",
// "schedules.empty", "schedules.card.<id>" with ".title", ".subtitle",
// ".switch".
class SchedulesScreen : public Screen {
    Q_OBJECT
public:
    SchedulesScreen(SignedInSession &session, const ChildDevice &device, std::function<qint64()> nowMs = {},
                    QWidget *parent = nullptr);

    const QList<Schedule> &schedules() const { return m_list; }
    // Opens the editor for an item (none: a new one) and stores its result.
    QCoro::Task<> openItemEditorSheet(std::optional<Schedule> item, bool isNew = false);
    QCoro::Task<> confirmDeleteSchedule(Schedule schedule);

protected:
    void setupContent() override;
    void apply() override;

private:
    void upsertSchedule(const Schedule &schedule);
    void setScheduleEnabled(const QString &id, bool on);
    QCoro::Task<> saveAndClose();
    QWidget *scheduleCard(const Schedule &schedule, QWidget *parent);

    SignedInSession &m_session;
    ChildDevice m_given;
    std::function<qint64()> m_nowMs;
    QList<Schedule> m_list;
    bool m_saving = false;

    QWidget *m_presets = nullptr;
    QLabel *m_empty = nullptr;
    QVBoxLayout *m_cards = nullptr;
    QList<Schedule> m_shown;
    bool m_cardsMade = false;
};
