#pragma once

#include <QList>
#include <QString>

#include <functional>

class FamilyStore;
class SignedInSession;
class QWidget;
struct ChildDevice;

// The home screen's tabs by number.
enum class HomeTab { overview = 0, usage = 1, screenshots = 2, requests = 3 };

// What fills a tab: built for the store and the current device. The
// features that own the overview and screenshot content register it here;
// until one has, its tab is not shown. An empty factory removes it. The
// usage tab is the weekly usage of the reports unless another is set.
using HomeTabContentFactory = std::function<QWidget *(SignedInSession &session, const ChildDevice &device, QWidget *parent)>;
void setHomeTabContent(HomeTab tab, HomeTabContentFactory factory);
HomeTabContentFactory homeTabContent(HomeTab tab);

// Tab content that shows another device in place when the home screen's
// selection changes; other content is built anew for the new device.
class DeviceTabPage
{
public:
    virtual ~DeviceTabPage() = default;
    virtual void showDevice(const QString &deviceId) = 0;
};

struct HomeTabEntry {
    HomeTab tab;
    int badgeCount = 0;
    QString icon;
    QString label;
};

// The tabs shown for the device, in order; the requests tab carries the
// number of pending requests.
QList<HomeTabEntry> visibleHomeTabs(const FamilyStore &store, const ChildDevice &device);
// The selected tab's position in the list, 0 when it is not there.
int selectedHomeTabPosition(const QList<HomeTabEntry> &tabs, int selectedTab);
