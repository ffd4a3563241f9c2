#pragma once

#include "app/home/home_tabs.h"

#include <QWidget>

class WeeklyUsageTab;

// The home screen's usage tab: the weekly usage of the shown device, kept
// when the home screen switches to another device (it loads that one).
class UsageTabPage : public QWidget, public DeviceTabPage
{
    Q_OBJECT
public:
    UsageTabPage(SignedInSession &session, const ChildDevice &device, QWidget *parent = nullptr);
    void showDevice(const QString &deviceId) override;
    WeeklyUsageTab *tab() const { return m_tab; }

private:
    WeeklyUsageTab *m_tab;
};

QWidget *weeklyUsageTabContent(SignedInSession &session, const ChildDevice &device, QWidget *parent);

// Hands the home screen's newly shown device to the day reports open in
// its window (opened from the usage tab, they show the home's device).
void showDeviceInOpenDayReports(QWidget *home, const QString &deviceId);
