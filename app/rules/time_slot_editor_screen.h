#pragma once

#include "app/kit/screen.h"
#include "app/service/device_policy.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// What the editor closes with on save.
struct TimeSlotEditorResult {
    std::optional<int> limit;
    QList<ScheduleSlot> slots;
    bool operator==(const TimeSlotEditorResult &) const = default;
};
Q_DECLARE_METATYPE(TimeSlotEditorResult)

// A new slot with the given fields replaced.
ScheduleSlot copyTimeSlot(const ScheduleSlot &slot, std::optional<std::set<int>> days = std::nullopt,
                          std::optional<TimeOfDay> start = std::nullopt, std::optional<TimeOfDay> end = std::nullopt);

// The daily limit and the allowed time slots of one thing rules can name
// (an app, an app group, a site). Save (only while every slot has a day)
// closes with the result; leaving another way yields none. Nothing is
// sent from here: the caller stores the result.
class TimeSlotEditorScreen : public Screen {
    Q_OBJECT
public:
    static const QList<int> &limitPresets();

    TimeSlotEditorScreen(QString name, QString note, std::optional<int> limit, QList<ScheduleSlot> slots,
                         QWidget *parent = nullptr);

    std::optional<int> limit() const { return m_limit; }
    const QList<ScheduleSlot> &slots() const { return m_slots; }
    bool canSaveSlots() const;

    void setLimit(std::optional<int> limit);
    void addScheduleSlot(std::set<int> days, const QString &start, const QString &end);
    void replaceScheduleSlot(int index, const ScheduleSlot &slot);
    void removeScheduleSlot(int index);

protected:
    void setupContent() override;

private:
    QWidget *slotCard(int index, QWidget *parent);
    QCoro::Task<> pickCustomLimit();
    QCoro::Task<> pickSlotTime(int index, bool start);

    QString m_name;
    QString m_note;
    std::optional<int> m_limit;
    QList<ScheduleSlot> m_slots;
};

// Pushes the editor as a page and yields its result, none when left.
QCoro::Task<std::optional<TimeSlotEditorResult>> editTimeSlots(QWidget *context, QString name, QString note,
                                                               std::optional<int> limit, QList<ScheduleSlot> slots);
