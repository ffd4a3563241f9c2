#pragma once

#include "app/service/usage_sites.h"

#include <QListView>
#include <QStyledItemDelegate>

#include <functional>
#include <optional>

class WebHistoryModel;

// Paints the rows of the web history: a site as its block or web icon, name,
// subtitle and trailing text; an hour's header as a clock, the hour label
// and the summary over a line in the brand colour.
class WebHistoryDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    // The three row heights for the list's font, worked out once: the view
    // asks for every row's height when it lays out.
    struct Heights {
        QFont font;
        int header = 0;
        int site = 0;
        int siteWithSubtitle = 0;
    };
    const Heights &heightsFor(const QStyleOptionViewItem &option) const;
    void paintHeader(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    void paintSite(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;

    mutable std::optional<Heights> m_heights;
};

// The web history's list over its own model: a click (or Enter) on a site
// row opens that site; headers take no taps. Scrolls by itself.
class WebHistoryList : public QListView {
    Q_OBJECT
public:
    explicit WebHistoryList(std::function<void(const SiteUsage &)> onOpen, QWidget *parent = nullptr);
    WebHistoryModel *historyModel() const { return m_model; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void open(const QModelIndex &index);

    WebHistoryModel *m_model;
    std::function<void(const SiteUsage &)> m_onOpen;
};
