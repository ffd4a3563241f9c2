#pragma once

#include "app/kit/screen.h"
#include "tests/devices/devices_fixture.h"
#include "tests/support/family/child_device_player.h"

#include <QJsonObject>
#include <QPointer>

#include <memory>

// The family double with its devices played (policies stored and pushed
// back), a signed-in store and the root window; the rules editors
// registered as at start-up.
class DeviceDashboard;

class RulesFixture : public DevicesFixture {
public:
    RulesFixture();
    ~RulesFixture();

    // The double back to the seeded family, played anew, no screen open,
    // and the store loaded from it.
    bool reset();

    // Opens the registered editor for a device of the store over the root
    // window and waits until it is shown.
    Screen *openEditor(const QString &name, const QString &deviceId);
    // The device as the double holds it, changed by `edit`, stored there and
    // pushed as a "device" event (another parent's change).
    bool pushDeviceChange(const QString &deviceId, const std::function<void(QJsonObject &policy)> &edit);
    // Puts a device into the double and the store as if it were loaded.
    bool addDevice(const QJsonObject &device);
    // The policy bodies the device received.
    QList<QJsonObject> puts(const QString &deviceId) const { return player->policies(deviceId); }
    // Scrolls the page that holds the widget so that it is in view.
    static void scrollTo(QWidget *widget);
    // Clicks a button shown now; false when none is.
    bool click(const QString &name) const;
    // The device's dashboard over the root window (the one shown before
    // goes), once its rule cards are shown; none otherwise.
    DeviceDashboard *showDashboard(const QString &deviceId);
    // The texts of a JSON array.
    static QStringList texts(const QJsonValue &array);

    std::unique_ptr<ChildDevicePlayer> player;
    QPointer<DeviceDashboard> dashboard;
};
