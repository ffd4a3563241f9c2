#pragma once

#include <QStyledItemDelegate>

// Paints one app of the app rules list: its icon (games and other apps
// differ), its name and rule summary (accent while restricted), a
// time-rules button and the blocked chip at the trailing end. A click on
// the chip asks to toggle the block; anywhere else on the row (the
// time-rules button too) asks for the app's time rules.
class AppRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit AppRowDelegate(QObject *parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    // Where the blocked chip and the time-rules button of a row stand.
    QRect chipRect(const QStyleOptionViewItem &option) const;
    QRect timeButtonRect(const QStyleOptionViewItem &option) const;
    // The same for a row as the view shows it (in its viewport).
    QRect chipRect(const QAbstractItemView *view, const QModelIndex &index) const;
    QRect timeButtonRect(const QAbstractItemView *view, const QModelIndex &index) const;

Q_SIGNALS:
    void blockToggled(const QModelIndex &index);
    void rulesRequested(const QModelIndex &index);

private:
    int chipWidth(const QFont &font) const;
    QRect timeButtonFromLeft(const QStyleOptionViewItem &option) const;
};
