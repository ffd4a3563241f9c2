#pragma once

#include "app/account/app_update_controller.h"
#include "app/devices/device_widgets.h"
#include "app/home/home_rail.h"
#include "app/kit/component.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class FamilyStore;
class DeviceListModel;
class QLabel;
class QVBoxLayout;
struct ChildDevice;

// How the home screen presents the family's devices: the side rail of the
// wide layout, the narrow layout's picker entries, the header naming the
// current child and device, and the view of a family without devices.

// A glyph for the device's platform.
QString devicePlatformGlyph(const ChildDevice &device);

// Children in the order of their first device, each with its devices in
// list order.
QList<QPair<QString, QList<const ChildDevice *>>> devicesByChild(const FamilyStore &state);

// One row of the rail: icon, label, badge, status dot. A tap runs `onTap`;
// a right click or a double click runs the secondary action when given.
// Names: "<name>", "<name>.badge", "<name>.dot".
class RailEntry : public TappableFrame {
    Q_OBJECT
public:
    struct Options {
        bool selected = false;
        bool compact = false;
        int badge = 0;
        std::optional<QString> dot;  // the dot's colour word ("green", "neutral")
        std::function<void()> onTap;
        std::function<void()> secondary;
    };
    RailEntry(const QString &name, const QString &icon, const QString &label, Options options, QWidget *parent = nullptr);

    // In place: nothing is touched when the value is the same.
    void setSelected(bool selected);
    void setLabel(const QString &label);
    void setDot(const QString &tone);
    void setBadge(int count);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    std::function<void()> m_secondary;
    QLabel *m_glyph;
    QLabel *m_text;
    QLabel *m_dot = nullptr;
    QLabel *m_badge = nullptr;
    bool m_compact;
    std::optional<bool> m_selected;
};

struct RailNavigationEntry {
    int badge = 0;
    QString icon;
    QString label;
};

// The wide layout's rail, 272 wide: product name, navigation entries, the
// children with their devices, add-device and the version footer. Built
// once; the device entries follow the store's device list model (a
// changed device or selection updates its entry in place, devices added,
// removed or moved lay the children out anew).
// Names: "rail.nav<i>", "rail.child.<name>", "rail.child.<name>.avatar",
// "rail.child.<name>.rename", "rail.device.<id>", "rail.addDevice", and the
// footer's "rail.update", "rail.update.progress", "rail.version",
// "rail.checkUpdates".
class DeviceRail : public Component, public HomeRail {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void(int)> onSelect;
        std::function<void()> onAddDevice; // offered only while the role is not view
        std::function<void(const QString &childName)> onRenameChild;
        std::function<void(const ChildDevice &)> onRenameDevice;
        std::function<void()> onCheckForUpdates;
        std::function<void()> onInstallUpdate;
    };
    DeviceRail(FamilyStore &state, QList<RailNavigationEntry> entries, int selected, Callbacks callbacks,
               QString versionLabel, QWidget *parent = nullptr);
    ~DeviceRail() override;
    void setSelected(int index);
    // The self-update whose newer release the footer offers; none offers none.
    void setUpdates(AppUpdateController *updates);
    void setTabs(const QList<HomeTabEntry> &tabs, int selected) override;

protected:
    void setupContent() override;
    void apply() override;

private:
    // Who may rename what: a change lays the children out anew.
    QStringList childrenLayoutKey() const;
    void layOutChildren();
    void updateEntry(int row);
    void applyFooter();
    void layOutNavigation();

    FamilyStore &m_state;
    DeviceListModel &m_devices;
    QList<RailNavigationEntry> m_entries;
    int m_selected;
    Callbacks m_callbacks;
    QString m_versionLabel;
    QList<RailEntry *> m_navEntries;
    QVBoxLayout *m_navColumn = nullptr;
    QWidget *m_add = nullptr;
    QVBoxLayout *m_addSlot = nullptr;
    QWidget *m_update = nullptr;
    QWidget *m_updateProgress = nullptr;
    QLabel *m_updateIcon = nullptr;
    QPointer<AppUpdateController> m_updates;
    QVBoxLayout *m_childrenColumn = nullptr;
    QWidget *m_children = nullptr;
    QStringList m_childrenKey;
    QHash<QString, RailEntry *> m_deviceEntries;
};

// The rail on the home screen and the picker's rows, with the self-update
// of `updates` (may be none) in the rail's footer.
void registerDeviceRail(std::function<AppUpdateController *()> updates = {});

// The narrow layout's picker row: platform glyph with the online dot, name,
// presence line, and a mark on the current device. Names: "picker.<id>",
// "picker.<id>.presence", "picker.<id>.current".
QWidget *devicePickerEntry(const ChildDevice &device, bool current, const QDateTime &now, QWidget *parent);

// The child's avatar and name (with a rename button when given), and the
// device line with the child program's version. Names: "deviceHeader.child",
// "deviceHeader.rename", "deviceHeader.device".
QWidget *currentDeviceHeader(const ChildDevice &device, std::function<void(const QString &)> onRenameChild,
                             std::optional<QString> newerChildVersion, QWidget *parent);

// A family without devices: the headline, the explanation, and the
// add-device and join-family buttons when given. Names: "noDevice.add",
// "noDevice.join".
QWidget *noDeviceView(std::function<void()> onAddDevice, std::function<void()> onJoinFamily, QWidget *parent);
