#pragma once

#include "app/kit/screen.h"

#include <QCoroTask>

class FamilyStore;
class SignedInSession;
class ChildRequestsTab;
class PendingInvitationCard;
struct ChildDevice;

// The signed-in parent's main screen: the current device with its tabs,
// a side panel on wide windows and a bottom bar on narrow ones, the
// pending invitation card, and the groups, language and main-menu actions.
// Rebuilds on every change of the store.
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
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QWidget *buildTopBar(const ChildDevice *device, QWidget *parent);
    QWidget *buildBody(const ChildDevice *device, QWidget *parent);
    QWidget *buildSidePanel(const ChildDevice *device, QWidget *parent);
    QWidget *buildNavigationBar(const ChildDevice *device, QWidget *parent);
    QWidget *buildNoDevicesView(QWidget *parent);

    SignedInSession &m_session;
    FamilyStore &m_store;
    int m_selectedTab = 0;
    bool m_wide = false;
    bool m_helpScheduled = false;
    // Kept across rebuilds: they hold state of their own.
    PendingInvitationCard *m_invitationCard;
    ChildRequestsTab *m_requestsTab;
};

// Runs the main-menu action of the key; nothing for an unknown key or when
// a device is needed and there is none.
QCoro::Task<> runMenuAction(HomeScreen &home, const ChildDevice *device, QString key);

// Devices whose child name equals the given one, in the store's order.
QList<ChildDevice> devicesMatching(const FamilyStore &store, const QString &childName);
