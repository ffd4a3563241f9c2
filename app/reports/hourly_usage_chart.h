#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QAbstractItemView;
class QVBoxLayout;
class QScrollArea;

// One section of the hourly chart: an hour (0..23, or -1 for entries
// without a time), its summary and the rows shown under its header.
struct UsageHourGroup {
    int hour = 0;
    QString title;
    QList<QWidget *> rows; // handed over to the chart
};

// The height of an hour's bar in a band of 72: 2 for 0, else
// value * 66 / top + 6.
double hourBarHeight(int value, int top);
// "08:00 – 08:59".
QString hourRangeLabel(int hour);

// The per-hour sections under the chart: a header (clock, hour label or
// "time unknown", the title) over each group's rows. Headers are named
// "hourChart.header<hour>" and kept by hour.
class HourRunList : public QWidget {
    Q_OBJECT
public:
    HourRunList(QList<UsageHourGroup> groups, QWidget *parent = nullptr);
    QWidget *header(int hour) const { return m_headers.value(hour); }

private:
    QHash<int, QWidget *> m_headers;
};

// A bar chart of the 24 hours with an axis and a caption, hour chips when
// two or more hours have sections, and the sections. Tapping a bar of an
// hour with a section, or its chip, selects the hour and scrolls its header
// into view. Embedded, the chart is a column for the caller's scrolling
// list; otherwise it scrolls by itself. Bars "hourChart.bar<h>" (property
// "barHeight"), chips "hourChart.chip<h>", caption "hourChart.caption".
class HourlyUsageChart : public QWidget {
    Q_OBJECT
public:
    HourlyUsageChart(const QList<int> &values, const QString &caption, QList<UsageHourGroup> groups, bool embedded,
                     QWidget *parent = nullptr);
    // The same with the sections as rows of an item view, for long lists:
    // the bars stay above the view, which scrolls by itself; `headerRow`
    // gives the row of an hour's header. `sectionHours` are the sections'
    // hours in their order.
    HourlyUsageChart(const QList<int> &values, const QString &caption, const QList<int> &sectionHours,
                     QAbstractItemView *sections, std::function<int(int)> headerRow, QWidget *parent = nullptr);

    std::optional<int> selectedHour() const { return m_selected; }
    void selectHour(int hour);
    HourRunList *sections() const { return m_sections; }
    QAbstractItemView *sectionView() const { return m_sectionView; }
    QScrollArea *scrollArea() const;

private:
    // Bars, axis, caption and (from two hours on) the hour chips.
    void buildChart(QVBoxLayout *column, QWidget *content, const QString &caption, const QList<int> &chipHours);
    void applySelection();

    QList<int> m_values;
    QList<int> m_sectionHours;
    std::optional<int> m_selected;
    QList<QWidget *> m_bars;
    QHash<int, QAbstractButton *> m_chips;
    HourRunList *m_sections = nullptr;
    QAbstractItemView *m_sectionView = nullptr;
    std::function<int(int)> m_headerRow;
    QScrollArea *m_ownScroll = nullptr;
};
