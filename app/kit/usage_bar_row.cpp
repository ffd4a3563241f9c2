/*
 * Builds two small widgets for usage charts. UsageBarRow sets a glyph beside a title, a duration
 * and a bar, all fixed at construction; usageBarFill decides how much of the bar is filled.
 * ChartLegendEntry holds a caption and paints its coloured mark into the margin left of it.
 */
#include "app/kit/usage_bar_row.h"

#include "app/kit/wrapped_label.h"
#include "app/l10n/current_catalogue.h"
#include "app/kit/app_theme.h"
#include "app/kit/usage_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

// Keeps the fill from 0.02 to 1, so even an unused entry shows a sliver of bar.
double usageBarFill(double fraction)
{
    if (!(fraction >= 0.02)) // also NaN
        return 0.02;
    return std::min(fraction, 1.0);
}

UsageBarRow::UsageBarRow(const QString &name, const QString &icon, const QString &title, const QString &durationText,
                         double fraction, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(name);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 6, 16, 6);
    row->setSpacing(12);
    auto *glyph = new QLabel(icon, this);
    setStyleRole(glyph, QStringLiteral("muted glyph"));
    // Aligned to the top, the glyph stays beside the first line when the title wraps.
    row->addWidget(glyph, 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    auto *line = new QHBoxLayout;
    line->setSpacing(8);
    auto *label = new WrappedLabel(title, this);
    label->setObjectName(name + QStringLiteral(".title"));
    // Leaves room for two lines: a line spacing of 20 gives 42. It is worked out once, from the
    // font the label has at this point.
    label->setMaximumHeight(2 * label->fontMetrics().lineSpacing() + 2);
    line->addWidget(label, 1);
    auto *duration = new QLabel(durationText, this);
    duration->setObjectName(name + QStringLiteral(".duration"));
    duration->setAlignment(Qt::AlignRight | Qt::AlignTop);
    line->addWidget(duration, 0, Qt::AlignTop);
    column->addLayout(line);
    auto *bar = new UsageBar(this);
    bar->setObjectName(name + QStringLiteral(".bar"));
    bar->setRange(1000);
    // The bar takes whole numbers, so the share is counted in thousandths, and adding 0.5 rounds
    // to the nearest: 0.3337 gives 334, the smallest fill 20.
    bar->setValue(int(usageBarFill(fraction) * 1000 + 0.5));
    bar->setFixedHeight(6);
    column->addWidget(bar);
    row->addLayout(column, 1);
}

// Index 0 selects the daily-limit text and any other index the over-limit one. The text is fetched
// once, so an existing entry keeps it if the language changes.
ChartLegendEntry::ChartLegendEntry(const QColor &colour, int labelIndex, bool lineMark, QWidget *parent)
    : QWidget(parent), m_colour(colour), m_lineMark(lineMark),
      m_label(labelIndex == 0 ? currentCatalogue().rulesDailyLimit() : currentCatalogue().reportOverLimit())
{
    setObjectName(QStringLiteral("chartLegend%1").arg(labelIndex));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(23, 0, 0, 0); // the mark's box and 5 units
    auto *text = new QLabel(m_label, this);
    setStyleRole(text, QStringLiteral("muted caption"));
    row->addWidget(text);
}

QString ChartLegendEntry::label() const
{
    return m_label;
}

void ChartLegendEntry::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Both marks are centred on x = 9, the line from 2 to 16 and the square from 4 to 14, so they
    // line up across entries and stay clear of the text at 23.
    const int mid = height() / 2;
    if (m_lineMark) {
        painter.setPen(QPen(m_colour, 2));
        painter.drawLine(QPointF(2, mid), QPointF(16, mid));
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_colour);
        painter.drawRoundedRect(QRectF(4, mid - 5, 10, 10), 3, 3);
    }
}
