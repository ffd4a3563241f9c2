#pragma once

#include <QWidget>

#include <functional>

// Minutes per day from 0 to 1440 in 15-minute steps, with preset chips.
// Child names: "limitMinutes.value", ".minus", ".plus", ".preset<N>".
class LimitMinutesEditor : public QWidget {
    Q_OBJECT
public:
    LimitMinutesEditor(int minutes, std::function<void(int)> onChanged, QWidget *parent = nullptr);
    int minutes() const { return m_minutes; }
    void setMinutes(int minutes);

private:
    void change(int minutes);
    void refresh();
    int m_minutes;
    std::function<void(int)> m_onChanged;
};
