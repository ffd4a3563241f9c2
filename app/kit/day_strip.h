#pragma once

#include <QCoro/QCoroTask>
#include <QDate>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

// The day a report shows: the last five days as cells (data days marked)
// and a calendar for older ones. Names: "dayStrip.cell<0..4>" (oldest
// first), "dayStrip.cell<i>.dot", "dayStrip.calendar".
class DayStrip : public QWidget {
    Q_OBJECT
public:
    DayStrip(QDate selectedDay, std::function<void(QDate)> onSelect, std::optional<QSet<QString>> daysWithData,
             int daysBack, QWidget *parent = nullptr);

    // The five days shown, oldest first, ending today.
    static QList<QDate> stripDays(const QDate &today);
    // The dot colour of a cell, as a style role word ("brand", "data", "faint").
    static QString dotColour(const QDate &day, const QDate &selected, const std::optional<QSet<QString>> &daysWithData);

private:
    QDate m_selected;
    std::function<void(QDate)> m_onSelect;
    std::optional<QSet<QString>> m_daysWithData;
    int m_daysBack;
};

// Whether the calendar admits the day: every day of the range unless a
// non-empty data set is given; then the data days, today and the selected
// day.
bool dayPickable(const QDate &day, const QDate &today, const QDate &selected,
                 const std::optional<QSet<QString>> &daysWithData);

// The calendar from today - daysBack to today, opened at the selected day;
// the picked day, or none when dismissed.
QCoro::Task<std::optional<QDate>> pickDayFromCalendar(QWidget *context, QDate selected, int daysBack,
                                                      std::optional<QSet<QString>> daysWithData);
