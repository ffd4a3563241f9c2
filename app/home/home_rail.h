#pragma once

#include "app/home/home_tabs.h"

#include <QList>
#include <QString>

#include <functional>

class SignedInSession;
class QWidget;
struct ChildDevice;

// The wide layout's side rail and the narrow layout's device picker rows
// are drawn by the devices feature, which registers them here; the home
// screen gives them its tabs and its actions.
struct HomeRailInputs {
    QList<HomeTabEntry> tabs;
    int selected = 0;
    std::function<void(int position)> onSelect;
    std::function<void()> onAddDevice; // none when the member may not add
    std::function<void(const QString &childName)> onRenameChild;
    std::function<void(const ChildDevice &device)> onRenameDevice;
};

// What the home screen updates in place on the rail it was given.
class HomeRail
{
public:
    virtual ~HomeRail() = default;
    virtual void setTabs(const QList<HomeTabEntry> &tabs, int selected) = 0;
};

// Builds a widget that is also a HomeRail.
using HomeRailFactory = std::function<QWidget *(SignedInSession &session, HomeRailInputs inputs, QWidget *parent)>;
void setHomeRail(HomeRailFactory factory);
HomeRailFactory homeRail();

// One row of the narrow layout's device picker.
using DevicePickerEntryFactory = std::function<QWidget *(const ChildDevice &device, bool current, QWidget *parent)>;
void setDevicePickerEntry(DevicePickerEntryFactory factory);
DevicePickerEntryFactory devicePickerEntryFactory();
