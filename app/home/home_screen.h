#pragma once

#include "app/kit/screen.h"

#include "app/service/child_device.h"
#include "app/service/family_change.h"

#include <QCoroTask>
#include <QPointer>

#include <optional>

class FamilyStore;
class SignedInSession;
class ChildRequestsTab;
class DeviceListModel;
class HomeRail;
class HomeTabBar;
class HomeTabButtons;
class PendingInvitationCard;
class QBoxLayout;
class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
struct ChildDevice;

// The signed-in parent's main screen: the current device with its tabs,
// a side panel on wide windows and a bottom bar on narrow ones, the
// pending invitation card, and the groups, language and main-menu actions.
// Built once per layout (wide or narrow) and language; a change of the
// store updates the parts that show what changed. Choosing another device
// shows it in the same tab page (or builds that page anew), never the
// screen around it.
class HomeScreen : public Screen
{
    Q_OBJECT
public:
    explicit HomeScreen(SignedInSession &session, QWidget *parent = nullptr);
    ~HomeScreen() override;

    FamilyStore &store() const { return m_store; }
    SignedInSession &session() const { return m_session; }
    int selectedTab() const { return m_selectedTab; }
    // By position in the visible tab list.
    void selectTabPosition(int position);
    void selectTab(int tab);
    bool isWideLayout() const { return m_wide; }

    // Opens the how-to-use page once per installation, after the first frame.
    QCoro::Task<> showHelpOnce();

protected:
    void setupContent() override;
    void apply() override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QWidget *buildTopBar(QWidget *parent);
    QWidget *buildSidePanel(QWidget *parent);
    QWidget *buildNoDevicesView(QWidget *parent);
    void applyChange(const FamilyChange &what);
    void applyTitle(const ChildDevice *device);
    void applyBody(const ChildDevice *device);
    void applyTabs(const ChildDevice *device);
    void setBody(const QString &key, QWidget *content);
    void selectDevice(const QString &id);

    SignedInSession &m_session;
    FamilyStore &m_store;
    DeviceListModel &m_devices;
    int m_selectedTab = 0;
    bool m_wide = false;
    bool m_helpScheduled = false;
    QString m_shownDeviceId; // the device last shown, kept across rebuilds
    // Kept across rebuilds: they hold state of their own.
    PendingInvitationCard *m_invitationCard;
    ChildRequestsTab *m_requestsTab;

    // The built widgets that apply() updates.
    QBoxLayout *m_titleSlot = nullptr;
    QString m_titleKey;
    QWidget *m_title = nullptr;
    // Made in the current body; the guards drop them with an old one.
    QPointer<QLabel> m_groupsBadge;
    QVBoxLayout *m_column = nullptr;
    QString m_bodyKey;
    QWidget *m_body = nullptr;
    std::optional<ChildDevice> m_bodyDevice; // the device the body was built for
    HomeTabButtons *m_sideTabs = nullptr;
    HomeTabBar *m_navigationTabs = nullptr;
    QWidget *m_navigationBar = nullptr;
    HomeRail *m_rail = nullptr;
};

// Runs the main-menu action of the key; nothing for an unknown key or when
// a device is needed and there is none.
QCoro::Task<> runMenuAction(HomeScreen &home, const ChildDevice *device, QString key);

// Devices whose child name equals the given one, in the store's order.
QList<ChildDevice> devicesMatching(const FamilyStore &store, const QString &childName);
