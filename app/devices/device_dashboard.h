#pragma once

#include "app/devices/child_device_password_screen.h"
#include "app/kit/component.h"

#include <QList>
#include <QString>

#include <functional>

class FamilyStore;
class SignedInSession;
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
    // With a shared runner, actions in progress outlive the page (the home
    // screen builds its tab content anew on every change of the state).
    DeviceDashboard(SignedInSession &session, const ChildDevice &device, std::function<void()> openRequests,
                    QWidget *parent = nullptr, DeviceActionRunner *sharedRunner = nullptr);
    ~DeviceDashboard() override;

    // Follows another device (the home screen's selection).
    void setDevice(const QString &deviceId);
    void setOpenRequests(std::function<void()> openRequests) { m_openRequests = std::move(openRequests); }
    QString deviceId() const { return m_deviceId; }
    DeviceActionRunner &actions() { return *m_runner; }
    // The published child programs: with it the page shows the update
    // card of a device whose child program is out of date.
    void setChildAppManifest(ChildAppManifest *manifest);

protected:
    void setupContent() override;

private:
    QWidget *lockAllRow(const QString &childName, const QList<ChildDevice> &devices, QWidget *parent);

    SignedInSession &m_session;
    FamilyStore &m_state;
    QString m_deviceId;
    std::function<void()> m_openRequests;
    DeviceActionRunner *m_runner;
    QMetaObject::Connection m_observer;
    ChildAppManifest *m_manifest = nullptr;
};

// The device actions of a store, shared by every dashboard built for it;
// they live as long as the store.
DeviceActionRunner &deviceActionsOf(SignedInSession &session);

// Makes the dashboard the content of the home screen's overview tab (a
// request row switches the home screen to its requests tab) and the device
// password screen the main menu's uninstall-code destination. Called once
// at start-up.
void registerDeviceDashboard(LocalLockConfirm confirm = {});
