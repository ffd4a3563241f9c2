/*
 * Shows the largest entries as rows of name, amount and bar. setEntries sorts and cuts the list,
 * takes the bar scale from its first entry and stops if the rows already show the same. Otherwise
 * it drops or adds rows at the end until the count fits, then writes entry i into row i. Clicks
 * are matched against the rows' layout areas, so the rows need no handlers of their own.
 */
#include "app/kit/top_entries_list.h"
#include "app/kit/text_label.h"

#include "app/l10n/current_catalogue.h"
#include "app/kit/app_theme.h"
#include "app/kit/usage_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

// The sort is stable, so entries with equal values keep the order they came in. A negative maxRows
// counts as 0 and gives an empty list.
QList<QPair<QString, int>> topEntries(QList<QPair<QString, int>> entries, int maxRows)
{
    std::stable_sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    return entries.mid(0, qMax(0, maxRows));
}

// Relies on the list being sorted, as the first entry is taken for the largest. The result is at
// least 1, so a list of zeros still gives the bars a valid maximum.
int topEntriesScale(const QList<QPair<QString, int>> &kept)
{
    return kept.isEmpty() ? 1 : std::clamp(kept.first().second, 1, 1073741824);
}

TopEntriesList::TopEntriesList(const QString &name, std::function<QString(int)> formatValue, int maxRows, QWidget *parent)
    : QWidget(parent), m_formatValue(std::move(formatValue)), m_maxRows(maxRows)
{
    setObjectName(name);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
}

void TopEntriesList::addRow()
{
    // The number is the row's index. It stays right because rows are added and dropped only at the
    // end.
    const QString rowName = objectName() + QStringLiteral(".row%1").arg(m_rows.size());
    auto *row = new QVBoxLayout;
    row->setSpacing(5);
    auto *line = new QHBoxLayout;
    auto *label = new TextLabel(this);
    label->setObjectName(rowName);
    setStyleRole(label, QStringLiteral("medium"));
    line->addWidget(label, 1);
    auto *amount = new TextLabel(this);
    amount->setObjectName(rowName + QStringLiteral(".value"));
    setStyleRole(amount, QStringLiteral("muted"));
    line->addWidget(amount);
    row->addLayout(line);
    auto *bar = new UsageBar(this);
    bar->setObjectName(rowName + QStringLiteral(".bar"));
    bar->setFixedHeight(8);
    row->addWidget(bar);
    static_cast<QVBoxLayout *>(layout())->addLayout(row);
    m_rows.append({label, amount, bar, row, std::nullopt, QString()});
}

// The widgets leave the parent at once, but their deletion waits for the event loop: a tap action
// may call setEntries while the mouse release is still being delivered. removeItem only detaches
// the row's layout, so it is deleted here, and the inner line layout goes with it.
void TopEntriesList::dropLastRow()
{
    const Row row = m_rows.takeLast();
    for (QWidget *w : {static_cast<QWidget *>(row.label), static_cast<QWidget *>(row.amount), static_cast<QWidget *>(row.bar)}) {
        w->hide();
        w->setParent(nullptr);
        w->deleteLater();
    }
    layout()->removeItem(row.layout);
    delete row.layout;
}

QString TopEntriesList::rowText(const QString &entry, bool marked)
{
    return (marked ? QStringLiteral("⛔ ") : QString()) + entry;
}

QString TopEntriesList::amountText(int value) const
{
    return value != 0 ? m_formatValue(value) : currentCatalogue().reportUnderOneMinute();
}

// Builds the texts anew instead of comparing stored values, so a changed language or value format
// also counts as a difference. The value is clamped just as UsageBar clamps it; otherwise a
// negative one would never match its bar.
bool TopEntriesList::sameAsShown(const QList<QPair<QString, int>> &kept, int scale, const QSet<QString> &highlighted) const
{
    if (m_rows.size() != kept.size())
        return false;
    for (int i = 0; i < kept.size(); ++i) {
        const auto &[entry, value] = kept.at(i);
        const Row &row = m_rows.at(i);
        const bool marked = highlighted.contains(entry);
        if (row.marked != marked || row.bar->maximum() != scale || row.bar->value() != std::clamp(value, 0, scale)
            || row.label->text() != rowText(entry, marked) || row.amount->text() != amountText(value))
            return false;
    }
    return true;
}

void TopEntriesList::setEntries(QList<QPair<QString, int>> entries, const QSet<QString> &highlighted)
{
    const QList<QPair<QString, int>> kept = topEntries(std::move(entries), m_maxRows);
    const int scale = topEntriesScale(kept);
    if (sameAsShown(kept, scale, highlighted))
        return;
    while (m_rows.size() > kept.size())
        dropLastRow();
    while (m_rows.size() < kept.size())
        addRow();
    for (int i = 0; i < kept.size(); ++i) {
        const auto &[entry, value] = kept.at(i);
        Row &row = m_rows[i];
        const bool marked = highlighted.contains(entry);
        const QString text = rowText(entry, marked);
        row.entry = entry;
        if (row.label->text() != text)
            row.label->setText(text);
        const QString amount = amountText(value);
        if (row.amount->text() != amount)
            row.amount->setText(amount);
        // The range must come before the value, which the bar clamps to its current maximum. With
        // an old maximum of 60, a new top value of 200 set first would be cut to 60 and stay
        // there.
        row.bar->setRange(scale);
        row.bar->setValue(value);
        row.marked = marked;
        row.bar->setTone(marked ? UsageBar::Tone::blocked : UsageBar::Tone::usage);
    }
}

void TopEntriesList::setTapAction(std::function<void(const QString &entry)> tap)
{
    m_tap = std::move(tap);
    setCursor(m_tap ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TopEntriesList::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_tap && event->button() == Qt::LeftButton) {
        for (const Row &row : std::as_const(m_rows)) {
            // Both the layout's geometry and the event position are in this widget's coordinates.
            // A click in the gap between two rows hits neither and goes to the base class.
            if (row.layout->geometry().contains(event->position().toPoint())) {
                // The action may change the list: it gets its own copy.
                const QString entry = row.entry;
                // Nothing may touch the row or the loop after this call, as the action can have
                // replaced the rows.
                m_tap(entry);
                return;
            }
        }
    }
    QWidget::mouseReleaseEvent(event);
}

TopEntriesList *topEntriesList(const QString &name, QList<QPair<QString, int>> entries,
                               const std::function<QString(int)> &formatValue, int maxRows,
                               const QSet<QString> &highlighted, QWidget *parent)
{
    auto *list = new TopEntriesList(name, formatValue, maxRows, parent);
    list->setEntries(std::move(entries), highlighted);
    return list;
}
