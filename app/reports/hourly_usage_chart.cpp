/*
 * Shows 24 hourly bars above sections of detail, with chips for jumping to an hour. Both
 * constructors call buildChart, which also records the hours that have a section; one then builds
 * the sections as widgets, the other takes in an item view that scrolls by itself. A tap on a bar
 * or chip goes to selectHour, which marks the hour through applySelection and scrolls to its
 * header. The order matters: bars and chips must exist before applySelection colours them.
 */
#include "app/reports/hourly_usage_chart.h"

#include "app/kit/app_theme.h"
#include "app/kit/formatting.h"
#include "app/l10n/current_catalogue.h"
#include "app/l10n/usage_report_text.h"

#include <QAbstractItemView>
#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The tallest bar from hourBarHeight is 66 + 6 = 72, which exactly fills this band; change them
// together.
constexpr int kBand = 72;

// One hour's bar, standing on the band's bottom edge.
class HourBar : public QWidget {
public:
    HourBar(int hour, double height, std::function<void(int)> onTap, QWidget *parent)
        : QWidget(parent), m_hour(hour), m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("hourChart.bar%1").arg(hour));
        setProperty("barHeight", height);
        setFixedHeight(kBand);
        setMinimumWidth(4);
        // An empty callback marks an hour without a section: the bar keeps the plain cursor and
        // ignores presses.
        setCursor(m_onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    void setColour(const QColor &colour)
    {
        m_colour = colour;
        update();
    }
    bool tappable() const { return bool(m_onTap); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double h = property("barHeight").toDouble();
        // The gap between bars is painted inside each one, 12% of its width on both sides but at
        // least 1 pixel: a width of 20 gives 2.4. The whole width, gap included, still takes the
        // tap.
        const double inset = std::max(1.0, width() * 0.12);
        QPainterPath path;
        path.addRoundedRect(QRectF(inset, kBand - h, width() - 2 * inset, h), 3, 3);
        painter.fillPath(path, m_colour);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (m_onTap && event->button() == Qt::LeftButton)
            m_onTap(m_hour);
    }

private:
    int m_hour;
    std::function<void(int)> m_onTap;
    QColor m_colour;
};

QLabel *smallLabel(const QString &text, const QString &roles, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    setStyleRole(label, roles);
    return label;
}

} // namespace

double hourBarHeight(int value, int top)
{
    // An hour without usage keeps a stub of 2 so its place stays visible. With a top of 60, a
    // value of 30 gives 39 and 60 gives 72; the added 6 keeps a small value distinct from the
    // stub. The value must not exceed top, or the bar outgrows its band.
    if (value <= 0)
        return 2.0;
    return value * 66.0 / std::max(1, top) + 6.0;
}

QString hourRangeLabel(int hour)
{
    const QString h = QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0'));
    return h + QStringLiteral(":00 – ") + h + QStringLiteral(":59");
}

HourRunList::HourRunList(QList<UsageHourGroup> groups, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("hourChart.sections"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    for (UsageHourGroup &group : groups) {
        auto *header = new QFrame(this);
        header->setObjectName(QStringLiteral("hourChart.header%1").arg(group.hour));
        setStyleRole(header, QStringLiteral("hourHeader"));
        auto *row = new QHBoxLayout(header);
        row->setContentsMargins(4, 10, 4, 6);
        row->addWidget(smallLabel(QStringLiteral("🕒"), QStringLiteral("accent"), header));
        // A negative hour stands for entries without a time. Such a group gets a header and rows
        // here, but no chip.
        auto *label = smallLabel(group.hour < 0 ? usageReportText(QStringLiteral("noTime")) : hourRangeLabel(group.hour),
                                 QStringLiteral("accent bold"), header);
        row->addWidget(label);
        row->addStretch(1);
        auto *title = smallLabel(group.title, QStringLiteral("muted caption"), header);
        title->setObjectName(header->objectName() + QStringLiteral(".title"));
        title->setWordWrap(true);
        title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2 + 2);
        title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(title, 1);
        column->addWidget(header);
        // Kept by hour so that selectHour can find the header to scroll to.
        m_headers.insert(group.hour, header);
        for (QWidget *rowWidget : group.rows) {
            // Reparenting makes this list the owner of the row widgets, which are then destroyed
            // with it.
            rowWidget->setParent(this);
            column->addWidget(rowWidget);
        }
    }
}

namespace {

QList<int> hoursOf(const QList<UsageHourGroup> &groups)
{
    QList<int> hours;
    for (const UsageHourGroup &g : groups)
        hours.append(g.hour);
    return hours;
}

// To `target` in 300 ms, easing out.
void animateScroll(QScrollBar *bar, int target)
{
    // The scroll bar is the parent, so the animation cannot outlive it; otherwise it deletes
    // itself when it stops.
    auto *animation = new QPropertyAnimation(bar, "value", bar);
    animation->setDuration(300);
    QEasingCurve easeOut(QEasingCurve::BezierSpline);
    easeOut.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    animation->setEasingCurve(easeOut);
    animation->setStartValue(bar->value());
    // A section near the end cannot reach the top of the view, so the target is held to the bar's
    // range and the curve runs out at a place that can be reached.
    animation->setEndValue(std::clamp(target, bar->minimum(), bar->maximum()));
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

void HourlyUsageChart::buildChart(QVBoxLayout *column, QWidget *content, const QString &caption, const QList<int> &chipHours)
{
    // Fixes the length at 24, filling with zeros or cutting off, so that max_element has an
    // element to return and the loop below can index every hour.
    m_values.resize(24);
    for (int hour : chipHours) {
        // Skips the group without a time and any repeated hour; the others keep the order of the
        // sections, which the chips then follow.
        if (hour >= 0 && !m_sectionHours.contains(hour))
            m_sectionHours.append(hour);
    }
    const int top = std::max(1, *std::max_element(m_values.begin(), m_values.end()));

    auto *bars = new QWidget(content);
    auto *barRow = new QHBoxLayout(bars);
    barRow->setContentsMargins(0, 0, 0, 0);
    barRow->setSpacing(0);
    for (int h = 0; h < 24; ++h) {
        std::function<void(int)> onTap;
        if (m_sectionHours.contains(h))
            onTap = [this](int hour) { selectHour(hour); };
        auto *bar = new HourBar(h, hourBarHeight(m_values.at(h), top), onTap, bars);
        bar->setToolTip(hourRangeLabel(h) + QStringLiteral(": ") + QString::number(m_values.at(h)));
        barRow->addWidget(bar, 1);
        m_bars.append(bar);
    }
    column->addWidget(bars);

    auto *axis = new QWidget(content);
    auto *axisRow = new QHBoxLayout(axis);
    axisRow->setContentsMargins(0, 0, 0, 0);
    axisRow->setSpacing(0);
    // Four labels of equal stretch span the same width as the 24 bars, so each covers six of them
    // and starts at its own hour.
    for (int h : {0, 6, 12, 18})
        axisRow->addWidget(smallLabel(QString::number(h) + QLatin1Char('h'), QStringLiteral("muted caption"), axis), 1);
    column->addWidget(axis);

    auto *captionLabel = smallLabel(caption, QStringLiteral("muted caption"), content);
    captionLabel->setObjectName(QStringLiteral("hourChart.caption"));
    captionLabel->setWordWrap(true);
    column->addWidget(captionLabel);

    // With fewer than two sections there is nothing to choose between, so the chips are left out;
    // the bar of a single section can still be tapped.
    if (m_sectionHours.size() < 2)
        return;
    // Made without a parent because setWidget() below hands it to the scroll area.
    auto *strip = new QWidget;
    strip->setObjectName(QStringLiteral("hourChart.chips"));
    auto *chipRow = new QHBoxLayout(strip);
    chipRow->setContentsMargins(0, 4, 0, 4);
    for (int hour : m_sectionHours) {
        auto *chip = new QPushButton(currentCatalogue().reportHourOfDay(formatTwoDigits(hour)), strip);
        chip->setObjectName(QStringLiteral("hourChart.chip%1").arg(hour));
        setStyleRole(chip, QStringLiteral("chip"));
        // A click toggles a checkable button, so pressing the selected chip would uncheck it. The
        // clicked signal comes after the toggle, and selectHour then sets the checks again from
        // m_selected.
        chip->setCheckable(true);
        connect(chip, &QPushButton::clicked, this, [this, hour] { selectHour(hour); });
        chipRow->addWidget(chip);
        m_chips.insert(hour, chip);
    }
    chipRow->addStretch(1);
    auto *chipScroll = new QScrollArea(content);
    chipScroll->setObjectName(QStringLiteral("hourChart.chipScroll"));
    chipScroll->setWidget(strip);
    chipScroll->setWidgetResizable(true);
    chipScroll->setFrameShape(QFrame::NoFrame);
    chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Read after the chips are added, as the strip's height hint depends on them.
    chipScroll->setFixedHeight(strip->sizeHint().height() + 12);
    column->addWidget(chipScroll);
}

HourlyUsageChart::HourlyUsageChart(const QList<int> &values, const QString &caption, QList<UsageHourGroup> groups,
                                   bool embedded, QWidget *parent)
    : QWidget(parent), m_values(values)
{
    setObjectName(QStringLiteral("hourChart"));
    // When not embedded, the content starts without a parent and passes to the scroll area created
    // below.
    auto *content = new QWidget(embedded ? static_cast<QWidget *>(this) : nullptr);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(embedded ? 0 : 12, 8, embedded ? 0 : 12, 0);
    column->setSpacing(4);
    // The hours must be read here, before the groups are moved into the section list.
    buildChart(column, content, caption, hoursOf(groups));

    m_sections = new HourRunList(std::move(groups), content);
    column->addWidget(m_sections);
    column->addSpacing(16);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    if (embedded) {
        outer->addWidget(content);
    } else {
        column->addStretch(1);
        m_ownScroll = new QScrollArea(this);
        m_ownScroll->setObjectName(QStringLiteral("hourChart.scroll"));
        m_ownScroll->setWidgetResizable(true);
        m_ownScroll->setFrameShape(QFrame::NoFrame);
        m_ownScroll->setWidget(content);
        outer->addWidget(m_ownScroll);
    }
    applySelection();
}

HourlyUsageChart::HourlyUsageChart(const QList<int> &values, const QString &caption, const QList<int> &sectionHours,
                                   QAbstractItemView *sections, std::function<int(int)> headerRow, QWidget *parent)
    : QWidget(parent), m_values(values), m_sectionView(sections), m_headerRow(std::move(headerRow))
{
    setObjectName(QStringLiteral("hourChart"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 0);
    column->setSpacing(4);
    buildChart(column, this, caption, sectionHours);
    // The chart takes over the view as its child. This constructor builds no HourRunList, so
    // selectHour has to finish its work in the view's branch without touching m_sections.
    sections->setParent(this);
    column->addWidget(sections, 1);
    applySelection();
}

QScrollArea *HourlyUsageChart::scrollArea() const
{
    if (m_ownScroll)
        return m_ownScroll;
    // An embedded chart scrolls with the page around it, so the nearest enclosing scroll area is
    // used. If there is none, selectHour still marks the hour but does not scroll.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(w))
            return area;
    }
    return nullptr;
}

void HourlyUsageChart::selectHour(int hour)
{
    if (!m_sectionHours.contains(hour))
        return;
    m_selected = hour;
    // The marking comes before the search for the header, so it holds even when there is nothing
    // to scroll to.
    applySelection();
    if (m_sectionView) {
        const int row = m_headerRow ? m_headerRow(hour) : -1;
        // A row of -1, for an hour without a header or a missing lookup, gives an invalid index
        // and ends the jump.
        const QModelIndex index = m_sectionView->model()->index(row, 0);
        if (!index.isValid())
            return;
        QScrollBar *bar = m_sectionView->verticalScrollBar();
        // visualRect() is relative to the visible area, so the current scroll position is added:
        // at 300, a header 120 below the top gives 420, and one 50 above it gives 250.
        animateScroll(bar, bar->value() + m_sectionView->visualRect(index).top());
        return;
    }
    QWidget *header = m_sections->header(hour);
    QScrollArea *area = scrollArea();
    if (!header || !area || !area->widget())
        return;
    // Mapped to the scrolled content and not to the viewport, so the y value is already a scroll
    // position and nothing is added.
    animateScroll(area->verticalScrollBar(), header->mapTo(area->widget(), QPoint(0, 0)).y());
}

void HourlyUsageChart::applySelection()
{
    const AppTheme &theme = currentTheme();
    for (int h = 0; h < m_bars.size(); ++h) {
        // The cast holds because buildChart puts nothing but HourBar objects into m_bars, in hour
        // order, so h indexes both the bars and their values.
        auto *bar = static_cast<HourBar *>(m_bars.at(h));
        // The zero test comes first, so a selected hour without usage keeps the muted colour and
        // its selection shows on the chip alone.
        bar->setColour(m_values.at(h) == 0 ? theme.mutedSurface : m_selected == h ? theme.highlight : theme.accent);
    }
    for (auto it = m_chips.begin(); it != m_chips.end(); ++it)
        it.value()->setChecked(m_selected == it.key());
}
