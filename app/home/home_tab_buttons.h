#pragma once

#include "app/home/home_tabs.h"

#include <QList>
#include <QWidget>

#include <functional>

class QBoxLayout;
class QPushButton;

// The home screen's tab buttons ("tab:<n>"), in a row or a column. setTabs()
// updates the texts and the selected mark in place; the buttons are made
// anew only when the list of tabs itself changes.
class HomeTabButtons : public QWidget
{
    Q_OBJECT
public:
    enum class Style { column, row };
    HomeTabButtons(Style style, std::function<void(int position)> onSelect, QWidget *parent = nullptr);

    void setTabs(const QList<HomeTabEntry> &tabs, int selectedPosition);

private:
    QString buttonText(const HomeTabEntry &entry) const;

    Style m_style;
    std::function<void(int)> m_onSelect;
    QBoxLayout *m_layout;
    QList<HomeTab> m_shown;
    QList<QPushButton *> m_buttons;
};
