#pragma once

#include <QDate>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

// The change of this week against the previous one in percent, rounded
// with halves away from zero; previous must be above 0.
int weekChangePercent(int thisWeek, int previousWeek);
// "▲", "▼" or "=" for the change.
QString weekChangeArrow(int percent);

// The week-comparison badge: arrow and percent in the warning colour for a
// rise, the calm colour otherwise, on a 14 % box of the same colour.
// Named "weekBadge".
class WeekChangeBadge : public QWidget {
    Q_OBJECT
public:
    WeekChangeBadge(int thisWeek, int previousWeek, QWidget *parent = nullptr);
    QString text() const;
    QColor colour() const { return m_colour; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_text;
    QColor m_colour;
};

// The chart's scale: the largest of 60, the minutes and the limits,
// rounded up to whole hours.
int weekChartScaleTop(const QList<int> &minutes, const QList<std::optional<int>> &limits);
// A bar's height in the 140 band: 0 for no minutes, else at least 3.
double weekBarHeight(int minutes, int scaleTop);
// The limit marker's height, kept between 0 and 138.
double weekLimitHeight(int limit, int scaleTop);

// The seven days, oldest first and today last, as bars against the limits,
// with the legend; the no-usage text instead when every day is 0. Columns
// "weekChart.day<i>" carry "barHeight", "limitHeight" (-1 without a
// limit) and "barColour"; a tap on a column reports its date.
class SevenDayUsageChart : public QWidget {
    Q_OBJECT
public:
    SevenDayUsageChart(const QList<QDate> &days, const QList<int> &minutes, const QList<std::optional<int>> &limits,
                       std::function<void(QDate)> onDayTapped, QWidget *parent = nullptr);
};
