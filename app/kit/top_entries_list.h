#pragma once

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLayout;
class UsageBar;

// The largest few entries of a name -> number map as labelled bars: the
// first bar is full, the others in proportion; a highlighted (blocked)
// name gets a block mark and a red bar; 0 shows the no-time text.
// Rows are named "<name>.row<i>", their value labels "<name>.row<i>.value".
// setEntries() updates the rows in place: a row keeps its widgets and only
// the texts and bars that differ change.
class TopEntriesList : public QWidget {
    Q_OBJECT
public:
    TopEntriesList(const QString &name, std::function<QString(int)> formatValue, int maxRows, QWidget *parent = nullptr);
    void setEntries(QList<QPair<QString, int>> entries, const QSet<QString> &highlighted);
    // A click on a row runs the action with the row's entry; none leaves
    // the rows unclickable.
    void setTapAction(std::function<void(const QString &entry)> tap);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct Row {
        QLabel *label;
        QLabel *amount;
        UsageBar *bar;
        QLayout *layout;
        std::optional<bool> marked;
        QString entry;
    };
    static QString rowText(const QString &entry, bool marked);
    QString amountText(int value) const;
    bool sameAsShown(const QList<QPair<QString, int>> &kept, int scale, const QSet<QString> &highlighted) const;
    void addRow();
    void dropLastRow();

    std::function<QString(int)> m_formatValue;
    std::function<void(const QString &)> m_tap;
    int m_maxRows;
    QList<Row> m_rows;
};

TopEntriesList *topEntriesList(const QString &name, QList<QPair<QString, int>> entries,
                               const std::function<QString(int)> &formatValue, int maxRows,
                               const QSet<QString> &highlighted, QWidget *parent);

// The kept rows, largest first, and the value the bars are measured by.
QList<QPair<QString, int>> topEntries(QList<QPair<QString, int>> entries, int maxRows);
int topEntriesScale(const QList<QPair<QString, int>> &kept);
