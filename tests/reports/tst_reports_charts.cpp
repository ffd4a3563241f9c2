/*
 * Checks the arithmetic of the seven-day and hourly usage charts and the behaviour of the hourly
 * chart widget. The height, scale and percentage functions are called directly with small numbers,
 * while the widget tests build an HourlyUsageChart from 24 minute values plus hour sections made
 * by groupsFor(). Bars, chips and headers are then found by object name, with the hour as the
 * suffix, so those names are part of what the tests depend on. Each test builds its own chart and
 * no state passes between them.
 */
#include "app/kit/app_theme.h"
#include "app/reports/hourly_usage_chart.h"
#include "app/reports/seven_day_chart.h"

#include <QAbstractAnimation>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

// Builds one section per entry of `hours`, in the order given, so a caller decides which section
// comes last. The 60 px minimum row height lets a caller predict a section's size: six rows need
// at least 360 px.
QList<UsageHourGroup> groupsFor(const QList<int> &hours, int rowsEach = 1)
{
    QList<UsageHourGroup> groups;
    for (int h : hours) {
        UsageHourGroup g{h, QStringLiteral("title %1").arg(h), {}};
        for (int r = 0; r < rowsEach; ++r) {
            auto *row = new QLabel(QStringLiteral("row"));
            row->setMinimumHeight(60);
            g.rows.append(row);
        }
        groups.append(g);
    }
    return groups;
}

} // namespace

// The limits column of scaleTop_data() stores optionals inside a QList, and QtTest carries column
// values through the meta-type system.
Q_DECLARE_METATYPE(std::optional<int>)

class TestReportsCharts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void weekChange_data()
    {
        QTest::addColumn<int>("thisWeek");
        QTest::addColumn<int>("previous");
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("arrow");
        // The change is relative to the previous week: (300 - 200) / 200 gives 50, and (200 - 300)
        // / 300 gives -33.3, shown as -33. Halves round away from zero on both sides, so 201
        // against 200 is 0.5 % and becomes 1, and 199 becomes -1.
        QTest::newRow("rise") << 300 << 200 << 50 << "▲";
        QTest::newRow("fall") << 200 << 300 << -33 << "▼";
        QTest::newRow("same") << 200 << 200 << 0 << "=";
        QTest::newRow("half up away from zero") << 201 << 200 << 1 << "▲";
        QTest::newRow("half down away from zero") << 199 << 200 << -1 << "▼";
        QTest::newRow("nothing this week") << 0 << 90 << -100 << "▼";
    }
    void weekChange()
    {
        QFETCH(int, thisWeek);
        QFETCH(int, previous);
        QFETCH(int, percent);
        QFETCH(QString, arrow);
        // The arrow is derived from the rounded percentage, not from the minutes, so the two shown
        // values cannot disagree. In the badge a rise is orange, and both a fall and no change are
        // teal green.
        QCOMPARE(weekChangePercent(thisWeek, previous), percent);
        QCOMPARE(weekChangeArrow(percent), arrow);
        WeekChangeBadge badge(thisWeek, previous);
        QVERIFY(badge.text().contains(arrow));
        QCOMPARE(badge.colour(), percent > 0 ? currentTheme().orange : currentTheme().tealGreen);
    }

    void scaleTop_data()
    {
        QTest::addColumn<QList<int>>("minutes");
        QTest::addColumn<QList<std::optional<int>>>("limits");
        QTest::addColumn<int>("top");
        // The top is the larger of the longest day and the highest limit, rounded up to a full
        // hour: 61 gives 120, and 30 minutes with a limit of 75 also gives 120. Days without a
        // limit are nullopt and do not take part.
        QTest::newRow("at most 59") << QList<int>{59, 10, 0} << QList<std::optional<int>>{} << 60;
        QTest::newRow("61 on one day") << QList<int>{61, 10} << QList<std::optional<int>>{} << 120;
        QTest::newRow("raised by a limit") << QList<int>{90} << QList<std::optional<int>>{600, std::nullopt} << 600;
        QTest::newRow("limit rounded up") << QList<int>{30} << QList<std::optional<int>>{75} << 120;
    }
    void scaleTop()
    {
        QFETCH(QList<int>, minutes);
        QFETCH(QList<std::optional<int>>, limits);
        QFETCH(int, top);
        QCOMPARE(weekChartScaleTop(minutes, limits), top);
    }

    void weekBars()
    {
        // A full bar is 140 px, so 5 of 60 minutes is 5 * 140 / 60 = 11.667. One minute of 600
        // would be 0.23 px and is raised to 3, while zero minutes stays at 0. A limit line follows
        // the same scale but stops at 138.
        QVERIFY(qAbs(weekBarHeight(5, 60) - 11.667) < 0.01);
        QCOMPARE(weekBarHeight(1, 600), 3.0);
        QCOMPARE(weekBarHeight(0, 60), 0.0);
        QCOMPARE(weekBarHeight(120, 120), 140.0);
        QCOMPARE(weekLimitHeight(120, 120), 138.0);
        QCOMPARE(weekLimitHeight(30, 120), 35.0);
    }

    void hourBars()
    {
        // An hour without use keeps a 2 px stub. Otherwise the height is 6 px plus a share of 66
        // px, so 1 of 60 minutes gives 1.1 + 6 = 7.1 and a full hour gives 72.
        QCOMPARE(hourBarHeight(0, 60), 2.0);
        QVERIFY(qAbs(hourBarHeight(1, 60) - 7.1) < 1e-9);
        QCOMPARE(hourBarHeight(60, 60), 72.0);
        QCOMPARE(hourBarHeight(0, 1), 2.0);

        QList<int> values(24, 0);
        values[9] = 30;
        values[14] = 60;
        HourlyUsageChart chart(values, QStringLiteral("caption"), groupsFor({14, 9}), false);
        // The chart scales to its own largest hour, here 60 at 14:00, so the 30 minutes at 9:00
        // give 33 + 6 = 39.
        QCOMPARE(chart.findChild<QWidget *>(QStringLiteral("hourChart.bar14"))->property("barHeight").toDouble(), 72.0);
        QCOMPARE(chart.findChild<QWidget *>(QStringLiteral("hourChart.bar9"))->property("barHeight").toDouble(), 39.0);
        QCOMPARE(chart.findChild<QWidget *>(QStringLiteral("hourChart.bar3"))->property("barHeight").toDouble(), 2.0);
        QCOMPARE(chart.findChild<QLabel *>(QStringLiteral("hourChart.caption"))->text(), QStringLiteral("caption"));
        QCOMPARE(hourRangeLabel(8), QStringLiteral("08:00 – 08:59"));
    }

    void onlyHoursWithSectionsTakeTaps()
    {
        // Every hour has usage, so what separates bar 3 from bar 7 is that hour 3 has no section.
        // A tap there must leave the selection empty.
        QList<int> values(24, 5);
        HourlyUsageChart chart(values, QString(), groupsFor({20, 7}), false);
        chart.resize(500, 600);
        chart.show();
        QTest::mouseClick(chart.findChild<QWidget *>(QStringLiteral("hourChart.bar3")), Qt::LeftButton);
        QVERIFY(!chart.selectedHour());
        QTest::mouseClick(chart.findChild<QWidget *>(QStringLiteral("hourChart.bar7")), Qt::LeftButton);
        QCOMPARE(chart.selectedHour(), 7);
        auto *chip = chart.findChild<QPushButton *>(QStringLiteral("hourChart.chip7"));
        QVERIFY(chip && chip->isChecked());
        QVERIFY(!chart.findChild<QPushButton *>(QStringLiteral("hourChart.chip20"))->isChecked());
    }

    void chipsFromTwoSections_data()
    {
        QTest::addColumn<QList<int>>("hours");
        QTest::addColumn<bool>("chips");
        // Hour -1 stands for usage whose time is unknown. It gets a header but neither a bar nor a
        // chip, and it does not count towards the two sections needed before chips appear.
        QTest::newRow("none") << QList<int>{} << false;
        QTest::newRow("one") << QList<int>{5} << false;
        QTest::newRow("one and time unknown") << QList<int>{5, -1} << false;
        QTest::newRow("two") << QList<int>{5, 4} << true;
    }
    void chipsFromTwoSections()
    {
        QFETCH(QList<int>, hours);
        QFETCH(bool, chips);
        HourlyUsageChart chart(QList<int>(24, 1), QString(), groupsFor(hours), false);
        QCOMPARE(bool(chart.findChild<QWidget *>(QStringLiteral("hourChart.chips"))), chips);
        QVERIFY(!chart.findChild<QWidget *>(QStringLiteral("hourChart.chip-1")));
        QVERIFY(!chart.findChild<QWidget *>(QStringLiteral("hourChart.bar-1")));
        if (hours.contains(-1))
            QVERIFY(chart.findChild<QWidget *>(QStringLiteral("hourChart.header-1")));
    }

    void tapScrollsItsHeaderIntoView()
    {
        QList<int> values(24, 0);
        for (int h : {22, 15, 8, 3})
            values[h] = 10;
        // Four sections of at least 360 px each in a 300 px high window leave plenty to scroll,
        // and hour 3 is the last section, so reaching it must move the bar.
        HourlyUsageChart chart(values, QString(), groupsFor({22, 15, 8, 3}, 6), false);
        chart.resize(400, 300);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        QScrollBar *bar = chart.scrollArea()->verticalScrollBar();
        QCOMPARE(bar->value(), 0);
        chart.findChild<QPushButton *>(QStringLiteral("hourChart.chip3"))->click();
        QWidget *header = chart.sections()->header(3);
        // The scroll is animated by a child object of the scroll bar. Waiting for that child to
        // disappear as well as for movement keeps the comparison below from reading a position
        // halfway through.
        QVERIFY(QTest::qWaitFor([&] { return bar->value() > 0 && !bar->findChild<QAbstractAnimation *>(); }, 20000));
        const int top = header->mapTo(chart.scrollArea()->widget(), QPoint(0, 0)).y();
        // The header goes to the top of the viewport unless the content ends first, in which case
        // the bar stops at its maximum.
        QCOMPARE(bar->value(), qMin(top, bar->maximum()));
        QVERIFY(chart.scrollArea()->viewport()->rect().intersects(
            QRect(header->mapTo(chart.scrollArea()->viewport(), QPoint(0, 0)), header->size())));
    }

};

QTEST_MAIN(TestReportsCharts)
#include "tst_reports_charts.moc"
