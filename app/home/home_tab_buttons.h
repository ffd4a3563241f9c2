#pragma once

#include "app/home/home_tabs.h"

#include <QList>
#include <QWidget>

#include <functional>

class QVBoxLayout;
class QPushButton;

// The wide home screen's tab buttons ("tab:<n>") in a column, where no side
// rail is registered. setTabs()
// updates the texts and the selected mark in place; the buttons are made
// anew only when the list of tabs itself changes.
class HomeTabButtons : public QWidget
{
    Q_OBJECT
public:
    HomeTabButtons(std::function<void(int position)> onSelect, QWidget *parent = nullptr);

    void setTabs(const QList<HomeTabEntry> &tabs, int selectedPosition);

private:
    QString buttonText(const HomeTabEntry &entry) const;

    std::function<void(int)> m_onSelect;
    QVBoxLayout *m_layout;
    QList<HomeTab> m_shown;
    QList<QPushButton *> m_buttons;
};
