#pragma once

#include "app/devices/child_device_password_screen.h"
#include "app/home/home_tabs.h"
#include "app/kit/component.h"
#include "app/kit/section_column.h"
#include "app/service/family_change.h"
#include "app/service/web_filter_level.h"

#include <QList>
#include <QString>

#include <functional>

class QPushButton;
#include <memory>

class FamilyStore;
class Screen;
class SignedInSession;
class ChildAppManifest;
class DeviceActionRunner;
class UpdateControllerManifest;
struct ChildDevice;

// The first tab of the home screen for the selected device: what needs
// attention, the status card, the permission and running-app cards, the
// rule cards and today's top apps. The scroll area and page are built
// once; on every change of the store each card whose inputs changed is
// built anew in its place (the status card and the top apps update in
// place), the others stay as they are. The device is followed by its id.
class DeviceDashboard : public Component, public DeviceTabPage {
    Q_OBJECT
public:
    // With a shared runner, actions in progress outlive the page (the home
    // screen builds its tab content anew when the tab is chosen again).
    DeviceDashboard(SignedInSession &session, const ChildDevice &device, std::function<void()> openRequests,
                    QWidget *parent = nullptr, DeviceActionRunner *sharedRunner = nullptr);
    ~DeviceDashboard() override;

    // Follows another device (the home screen's selection) in the same page.
    void setDevice(const QString &deviceId);
    void showDevice(const QString &deviceId) override;
    void setOpenRequests(std::function<void()> openRequests) { m_openRequests = std::move(openRequests); }

    // What the web filter, apps and schedules cards show.
    struct FilterCards {
        bool webOn = false;
        WebFilterLevel webLevel = WebFilterLevel::moderate;
        bool appsOn = false;
        int blockedApps = 0;
        int limitedApps = 0;
        bool installBlocked = false;
        int enabledSchedules = 0;
        // The screenshots card: shown when the device can take them and
        // the settings screen is registered.
        bool shotsCard = false;
        bool shotsOn = false;
        int shotsEveryMin = 0;
        bool operator==(const FilterCards &) const = default;
    };
    QString deviceId() const { return m_deviceId; }
    DeviceActionRunner &actions() { return *m_runner; }
    // The published child programs: with it the page shows the update
    // card of a device whose child program is out of date.
    void setChildAppManifest(ChildAppManifest *manifest);
    // The parent's confirmation (the app lock's PIN) that the password
    // screen opened from the page asks before each of its changes.
    void setLocalLockConfirm(LocalLockConfirm confirm) { m_confirm = std::move(confirm); }

    // Brings the page up to date when the change touches what it shows:
    // its device, the child's other devices, the requests, the member's
    // rights, locations or the clock.
    void applyChange(const FamilyChange &what);

    // Cards built so far (the first build counts too): what a change touched.
    int sectionBuilds() const { return m_sections ? m_sections->builds() : 0; }

protected:
    void setupContent() override;
    void apply() override;

private:
    // Reloads the family from the service (the refresh button and F5).
    void reloadFamily();
    bool shows(const FamilyChange &what) const;
    void addSections(const ChildDevice &device);
    // Today's top app of that shown name: block it or set its limit.
    void openTopApp(const QString &name);
    // The lock-all row and the add-device button, built once and given the
    // shown child's values on every pass.
    QWidget *lockAllRow(QWidget *parent);
    void showLockAll(const QString &childName, const QList<ChildDevice> &devices, QWidget *row);
    QWidget *addDeviceButton(QWidget *parent);
    void showAddDevice(const QString &childName, QWidget *row);
    QWidget *locationSection(const QString &deviceId, QWidget *parent);
    // The rule cards for a device of that kind, their values set later
    // (and again for every other device of the same kind).
    QWidget *ruleCards(bool ios, bool shotsCard, bool editable, QWidget *parent);
    QList<QWidget *> filterRuleCards(bool ios, bool shotsCard, bool editable,
                                     const std::function<void(std::function<Screen *(const ChildDevice &)>)> &openIfAllowed,
                                     QWidget *parent);
    QWidget *iosAppsCard(QWidget *parent);

    SignedInSession &m_session;
    FamilyStore &m_state;
    QString m_deviceId;
    std::function<void()> m_openRequests;
    DeviceActionRunner *m_runner;
    ChildAppManifest *m_manifest = nullptr;
    LocalLockConfirm m_confirm;
    QWidget *m_page = nullptr;
    QPushButton *m_refresh = nullptr;
    bool m_reloading = false;
    std::unique_ptr<SectionColumn> m_sections;
    int m_runnerGeneration = 0;
};

// The device actions of a store, shared by every dashboard built for it;
// they live as long as the store.
DeviceActionRunner &deviceActionsOf(SignedInSession &session);

// Makes the dashboard the content of the home screen's overview tab (a
// request row switches the home screen to its requests tab) and the device
// password screen the main menu's uninstall-code destination; both ask the
// parent with `confirm` before a password or removal-code change. With
// `manifest`, the page shows the child-program update card when the
// manifest publishes a newer child program. Called once at start-up.
void registerDeviceDashboard(LocalLockConfirm confirm = {}, std::function<UpdateControllerManifest *()> manifest = {});
