#pragma once

#include "app/home/home_tabs.h"

#include <QAbstractButton>
#include <QFrame>
#include <QList>

#include <functional>

class QHBoxLayout;
class QVariantAnimation;

// One tab of the bar ("tab:<n>"): its icon with the badge when the count
// is above 0, its label, and under the label a small dot. Drawn from its
// emphasis, 0 (a dimmed icon and label) to 1 (the selected look: a light
// highlight, a bold label, the dot); the label is the tooltip.
class HomeTabBarItem : public QAbstractButton
{
    Q_OBJECT
public:
    HomeTabBarItem(const HomeTabEntry &entry, QWidget *parent = nullptr);

    void setEntry(const HomeTabEntry &entry);
    void setSelectedTab(bool selected);
    bool isSelectedTab() const { return m_selected; }
    void setEmphasis(double emphasis);
    double emphasis() const { return m_emphasis; }
    int badge() const { return m_entry.badgeCount; }
    // Where the dot under the label is drawn.
    QRect dotRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Areas {
        QRect icon;
        QRect label;
        QRect dot;
    };
    Areas areas() const;

    HomeTabEntry m_entry;
    bool m_selected = false;
    double m_emphasis = 0;
};

// The narrow home screen's bottom tab bar: one equal-width tab per entry in
// a rounded bar; a tap calls onSelect with the tab's position. A change of
// the selected tab moves the selected look from the old tab to the new one
// over 200 ms (selectionAnimation()).
class HomeTabBar : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kChangeMs = 200;

    explicit HomeTabBar(std::function<void(int position)> onSelect, QWidget *parent = nullptr);

    // In place: the same tabs keep their widgets; only a new list of tabs
    // builds them anew.
    void setTabs(const QList<HomeTabEntry> &tabs, int selectedPosition);
    int selectedPosition() const { return m_selected; }
    QVariantAnimation *selectionAnimation() const { return m_animation; }
    const QList<HomeTabBarItem *> &items() const { return m_items; }

private:
    std::function<void(int)> m_onSelect;
    QHBoxLayout *m_row;
    QList<HomeTab> m_shown;
    QList<HomeTabBarItem *> m_items;
    int m_selected = -1;
    QVariantAnimation *m_animation;
    QList<double> m_from; // each tab's emphasis when the change began
};
