#pragma once

#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>

// Minutes per day from 0 to 1440 in 15-minute steps, with preset chips.
// A tap on the value picks hours and minutes.
// Child names: "limitMinutes.value", ".minus", ".plus", ".preset<N>".
class LimitMinutesEditor : public QWidget {
    Q_OBJECT
public:
    LimitMinutesEditor(int minutes, std::function<void(int)> onChanged, QWidget *parent = nullptr);
    int minutes() const { return m_minutes; }
    void setMinutes(int minutes);

protected:
    // A tap on the value opens the duration picker.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<> pickValue();
    void change(int minutes);
    void refresh();
    int m_minutes;
    std::function<void(int)> m_onChanged;
};
