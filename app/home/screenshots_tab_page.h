#pragma once

#include "app/home/home_tabs.h"

#include <QWidget>

class ScreenshotsTab;

// The home screen's screenshots tab: the screenshots of the shown device,
// kept when the home screen switches to another device (it loads that one).
class ScreenshotsTabPage : public QWidget, public DeviceTabPage
{
    Q_OBJECT
public:
    ScreenshotsTabPage(SignedInSession &session, const ChildDevice &device, QWidget *parent = nullptr);
    void showDevice(const QString &deviceId) override;
    ScreenshotsTab *tab() const { return m_tab; }

private:
    ScreenshotsTab *m_tab;
};

// Puts the screenshots tab on the home screen.
void registerScreenshotsTab();
