#pragma once

#include "app/shell/component.h"

#include <QString>

#include <functional>

class AppStateStore;
class ChildAppManifest;
class DeviceActionRunner;
struct ChildDevice;

// The first tab of the home screen for the selected device: what needs
// attention, the status card, the permission and running-app cards, the
// rule cards and today's top apps. Rebuilt from the app state on every
// change; the device is followed by its id.
class DeviceDashboard : public Component {
    Q_OBJECT
public:
    DeviceDashboard(AppStateStore &state, const ChildDevice &device, std::function<void()> openRequests,
                    QWidget *parent = nullptr);
    ~DeviceDashboard() override;

    // Follows another device (the home screen's selection).
    void setDevice(const QString &deviceId);
    QString deviceId() const { return m_deviceId; }
    DeviceActionRunner &actions() { return *m_runner; }
    // The published child programs: with it the page shows the update
    // card of a device whose child program is out of date.
    void setChildAppManifest(ChildAppManifest *manifest);

protected:
    void setupContent() override;

private:
    AppStateStore &m_state;
    QString m_deviceId;
    std::function<void()> m_openRequests;
    DeviceActionRunner *m_runner;
    quint64 m_observer = 0;
    ChildAppManifest *m_manifest = nullptr;
};
