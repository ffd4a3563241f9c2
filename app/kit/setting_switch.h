#pragma once

#include <QAbstractButton>

// An on/off switch that shows the state it was built with: a click asks
// for the change (clicked) and the owner rebuilds with the new state.
class SettingSwitch : public QAbstractButton
{
    Q_OBJECT
public:
    explicit SettingSwitch(bool on, QWidget *parent = nullptr);
    QSize sizeHint() const override { return {44, 26}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void nextCheckState() override {}
};
