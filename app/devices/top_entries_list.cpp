/*
 * Turns name and number pairs into a column of labelled bars, largest first. topEntriesList first
 * has topEntries sort and cut the pairs, then takes the common bar scale from the first kept row
 * through topEntriesScale, so the sorting must come before the scaling. The rows are then built
 * against that one scale, which keeps their bars comparable.
 */
#include "app/devices/top_entries_list.h"

#include "app/l10n/current_catalogue.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

QList<QPair<QString, int>> topEntries(QList<QPair<QString, int>> entries, int maxRows)
{
    // The stable sort leaves entries with equal values in their incoming order, so ties do not
    // swap places between builds.
    std::stable_sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    // A negative length would make mid() return the whole list, so a negative maxRows is raised to
    // 0 and keeps no rows.
    return entries.mid(0, qMax(0, maxRows));
}

int topEntriesScale(const QList<QPair<QString, int>> &kept)
{
    // The list must already be sorted, as the first entry stands for the largest. At least 1 is
    // returned, because a QProgressBar with the range 0 to 0 shows a busy animation instead of an
    // empty bar.
    return kept.isEmpty() ? 1 : std::clamp(kept.first().second, 1, 1073741824);
}

QWidget *topEntriesList(const QString &name, QList<QPair<QString, int>> entries,
                        const std::function<QString(int)> &formatValue, int maxRows, const QSet<QString> &highlighted,
                        QWidget *parent)
{
    auto *list = new QWidget(parent);
    list->setObjectName(name);
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    const QList<QPair<QString, int>> kept = topEntries(std::move(entries), maxRows);
    const int scale = topEntriesScale(kept);
    for (int i = 0; i < kept.size(); ++i) {
        const auto &[entry, value] = kept.at(i);
        const bool marked = highlighted.contains(entry);
        const QString rowName = name + QStringLiteral(".row%1").arg(i);
        auto *row = new QVBoxLayout;
        row->setSpacing(5);
        auto *line = new QHBoxLayout;
        auto *label = new QLabel((marked ? QStringLiteral("⛔ ") : QString()) + entry, list);
        label->setObjectName(rowName);
        label->setStyleSheet(QStringLiteral("font-weight: 500;"));
        line->addWidget(label, 1);
        auto *amount = new QLabel(value != 0 ? formatValue(value) : currentCatalogue().reportUnderOneMinute(), list);
        amount->setObjectName(rowName + QStringLiteral(".value"));
        amount->setStyleSheet(QStringLiteral("color: #5F6B73;"));
        line->addWidget(amount);
        row->addLayout(line);
        auto *bar = new QProgressBar(list);
        bar->setObjectName(rowName + QStringLiteral(".bar"));
        bar->setRange(0, scale);
        // With kept values 120 and 30 the scale is 120, so the second bar is a quarter full; a
        // negative value gives an empty bar.
        bar->setValue(std::clamp(value, 0, scale));
        bar->setTextVisible(false);
        bar->setFixedHeight(8);
        bar->setStyleSheet(QStringLiteral("QProgressBar { background: #ECEFF1; border: none; border-radius: 4px; }"
                                          "QProgressBar::chunk { background: %1; border-radius: 4px; }")
                               .arg(marked ? QStringLiteral("#C0392B") : QStringLiteral("#1C8C77")));
        row->addWidget(bar);
        column->addLayout(row);
    }
    return list;
}
