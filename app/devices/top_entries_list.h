#pragma once

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>

// The largest few entries of a name -> number map as labelled bars: the
// first bar is full, the others in proportion; a highlighted (blocked)
// name gets a block mark and a red bar; 0 shows the no-time text.
// Rows are named "<name>.row<i>", their value labels "<name>.row<i>.value".
QWidget *topEntriesList(const QString &name, QList<QPair<QString, int>> entries,
                        const std::function<QString(int)> &formatValue, int maxRows, const QSet<QString> &highlighted,
                        QWidget *parent);

// The kept rows, largest first, and the value the bars are measured by.
QList<QPair<QString, int>> topEntries(QList<QPair<QString, int>> entries, int maxRows);
int topEntriesScale(const QList<QPair<QString, int>> &kept);
