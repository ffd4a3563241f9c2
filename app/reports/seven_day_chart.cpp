#include "app/reports/seven_day_chart.h"

#include "app/kit/app_theme.h"
#include "app/kit/formatting.h"
#include "app/kit/usage_bar_row.h"
#include "app/l10n/current_catalogue.h"
#include "app/rules/weekday_labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kBand = 140;
constexpr int kValueRow = 18; // the minutes above the band
constexpr int kLabelRows = 36; // weekday and date under it

// One day: its minutes, bar, limit marker, weekday and date.
class DayColumn : public QWidget {
public:
    DayColumn(int index, QDate day, bool today, int minutes, std::optional<int> limit, int top,
              std::function<void(QDate)> onTap, QWidget *parent)
        : QWidget(parent), m_day(day), m_today(today), m_minutes(minutes), m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("weekChart.day%1").arg(index));
        const AppTheme &theme = currentTheme();
        m_colour = limit && minutes > *limit ? theme.overLimit : today ? theme.orange : theme.tealGreen;
        setProperty("barHeight", weekBarHeight(minutes, top));
        setProperty("limitHeight", limit ? weekLimitHeight(*limit, top) : -1.0);
        setProperty("barColour", m_colour.name());
        setFixedHeight(kValueRow + kBand + kLabelRows);
        setMinimumWidth(30);
        setCursor(Qt::PointingHandCursor);
        const QMap<int, QString> weekdays = weekdayShortLabels();
        m_weekday = weekdays.value(day.dayOfWeek());
        setToolTip(formatShortDuration(minutes));
    }
    QString weekdayText() const { return m_weekday; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const AppTheme &theme = currentTheme();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double cx = width() / 2.0;
        const double h = property("barHeight").toDouble();
        painter.setFont(appFont(TextStyle::caption, font()));
        painter.setPen(theme.secondaryText);
        const QString value = m_minutes > 0 ? formatMinutesCompact(m_minutes) : QStringLiteral("0");
        painter.drawText(QRectF(0, kValueRow + kBand - h - kValueRow, width(), kValueRow), Qt::AlignCenter, value);
        if (h > 0) {
            QPainterPath bar;
            bar.addRoundedRect(QRectF(cx - 11, kValueRow + kBand - h, 22, h), 4, 4);
            painter.fillPath(bar, m_colour);
        }
        const double limit = property("limitHeight").toDouble();
        if (limit >= 0) {
            const double y = kValueRow + kBand - limit - 1;
            for (double x = 2; x + 3 <= width() - 2; x += 6)
                painter.fillRect(QRectF(x, y, 3, 2), theme.limitLine);
        }
        painter.setPen(m_today ? theme.text : theme.secondaryText);
        painter.setFont(appFont(m_today ? TextStyle::captionStrong : TextStyle::caption, font()));
        painter.drawText(QRectF(0, kValueRow + kBand + 2, width(), 17), Qt::AlignCenter, m_weekday);
        painter.setFont(appFont(TextStyle::caption, font()));
        painter.setPen(theme.secondaryText);
        painter.drawText(QRectF(0, kValueRow + kBand + 19, width(), 17), Qt::AlignCenter,
                         QStringLiteral("%1/%2").arg(m_day.day()).arg(m_day.month()));
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && m_onTap)
            m_onTap(m_day);
    }

private:
    QDate m_day;
    bool m_today;
    int m_minutes;
    std::function<void(QDate)> m_onTap;
    QColor m_colour;
    QString m_weekday;
};

// The axis labels at 0, half and the top, and the grid lines behind the columns.
class WeekBars : public QWidget {
public:
    WeekBars(int top, QWidget *parent) : QWidget(parent), m_top(top) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        const AppTheme &theme = currentTheme();
        QPainter painter(this);
        painter.setFont(appFont(TextStyle::caption, font()));
        for (int step = 0; step <= 2; ++step) {
            const double y = kValueRow + kBand - kBand * step / 2.0;
            painter.setPen(theme.border);
            painter.drawLine(QPointF(40, y), QPointF(width(), y));
            painter.setPen(theme.secondaryText);
            painter.drawText(QRectF(0, y - 9, 36, 18), Qt::AlignRight | Qt::AlignVCenter,
                             formatMinutesCompact(m_top * step / 2));
        }
    }

private:
    int m_top;
};

} // namespace

int weekChangePercent(int thisWeek, int previousWeek)
{
    if (previousWeek <= 0)
        return 0;
    return int(std::round((thisWeek - previousWeek) * 100.0 / previousWeek));
}

QString weekChangeArrow(int percent)
{
    return percent > 0 ? QStringLiteral("▲") : percent < 0 ? QStringLiteral("▼") : QStringLiteral("=");
}

WeekChangeBadge::WeekChangeBadge(int thisWeek, int previousWeek, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("weekBadge"));
    const int percent = weekChangePercent(thisWeek, previousWeek);
    m_text = currentCatalogue().reportChangeVsLastWeek(weekChangeArrow(percent), std::abs(percent));
    m_colour = percent > 0 ? currentTheme().orange : currentTheme().tealGreen;
    setFont(appFont(TextStyle::captionStrong, font()));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString WeekChangeBadge::text() const
{
    return m_text;
}

QSize WeekChangeBadge::sizeHint() const
{
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(m_text) + 16, metrics.height() + 6);
}

void WeekChangeBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor box = m_colour;
    box.setAlphaF(0.14);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(path, box);
    painter.setPen(m_colour);
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}

int weekChartScaleTop(const QList<int> &minutes, const QList<std::optional<int>> &limits)
{
    int top = 60;
    for (int m : minutes)
        top = std::max(top, m);
    for (const auto &limit : limits) {
        if (limit)
            top = std::max(top, *limit);
    }
    return (top + 59) / 60 * 60;
}

double weekBarHeight(int minutes, int scaleTop)
{
    if (minutes <= 0)
        return 0.0;
    return std::clamp(minutes * double(kBand) / scaleTop, 3.0, double(kBand));
}

double weekLimitHeight(int limit, int scaleTop)
{
    return std::clamp(limit * double(kBand) / scaleTop, 0.0, 138.0);
}

SevenDayUsageChart::SevenDayUsageChart(const QList<QDate> &days, const QList<int> &minutes,
                                       const QList<std::optional<int>> &limits, std::function<void(QDate)> onDayTapped,
                                       QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("weekChart"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (std::all_of(minutes.begin(), minutes.end(), [](int m) { return m == 0; })) {
        auto *none = new QLabel(currentCatalogue().reportNoDataSevenDays(), this);
        none->setObjectName(QStringLiteral("weekChart.noUsage"));
        setStyleRole(none, QStringLiteral("muted"));
        none->setAlignment(Qt::AlignCenter);
        none->setWordWrap(true);
        none->setContentsMargins(0, 24, 0, 24);
        column->addWidget(none);
        return;
    }
    const int top = weekChartScaleTop(minutes, limits);
    auto *bars = new WeekBars(top, this);
    bars->setObjectName(QStringLiteral("weekChart.bars"));
    bars->setProperty("scaleTop", top);
    auto *row = new QHBoxLayout(bars);
    row->setContentsMargins(40, 0, 0, 0);
    row->setSpacing(4);
    for (int i = 0; i < days.size(); ++i) {
        row->addWidget(new DayColumn(i, days.at(i), i == days.size() - 1, minutes.value(i), limits.value(i), top,
                                     onDayTapped, bars),
                       1);
    }
    column->addWidget(bars);

    auto *legend = new QHBoxLayout;
    legend->setSpacing(16);
    legend->addWidget(new ChartLegendEntry(currentTheme().limitLine, 0, true, this));
    legend->addWidget(new ChartLegendEntry(currentTheme().overLimit, 1, false, this));
    legend->addStretch(1);
    column->addLayout(legend);
    auto *hint = new QLabel(currentCatalogue().reportTapBarHint(), this);
    hint->setObjectName(QStringLiteral("weekChart.hint"));
    setStyleRole(hint, QStringLiteral("muted caption"));
    hint->setWordWrap(true);
    column->addWidget(hint);
}
