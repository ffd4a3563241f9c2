#pragma once

#include "app/devices/child_device_password_screen.h"
#include "app/service/child_device.h"
#include "app/service/signed_in_session.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class FamilyStore;
class SignedInSession;
class QWidget;


// The device's own items of the home menu, in menu order: "linkCode",
// "uninstallCode", "renameChild", "renameDevice", "move", "remove"; each only
// when the member may manage the device (its "devices" right) and the
// device allows it (not shared from another family, not a Samsung TV).
QStringList deviceMenuKeys(const FamilyStore &store, const ChildDevice &device);

// The device menu's actions ("uninstallCode" opens the removal screen). Each asks as the action needs (a text entry,
// a choice, a yes/no or type-to-confirm question, the local lock), sends one
// request and tells the result in a snack bar or dialog over `context`.
// After every wait it stops silently when `context` has gone.
class DeviceMenuActions : public QObject
{
    Q_OBJECT

public:
    DeviceMenuActions(SignedInSession &session, QWidget *context, LocalLockConfirm localLock = {});

    // The add-device screen for a child (opened by "linkCode" when the
    // parent adds a device rather than replacing this one).
    std::function<void(const QString &childName)> openAddDevice;

    QCoro::Task<> run(const QString &key, ChildDevice device);
    QCoro::Task<> promptRenameDevice(ChildDevice device);
    QCoro::Task<> promptRenameChild(QString childName);
    QCoro::Task<> promptMoveDevice(ChildDevice device);
    QCoro::Task<> promptRemoveDevice(ChildDevice device);
    QCoro::Task<> chooseAddOrSwitch(ChildDevice device);
    QCoro::Task<> startDeviceSwitch(ChildDevice device);

private:
    QCoro::Task<bool> passLocalLock(const QString &reason);
    // Awaits the request; then its failure's text or `success` in a snack bar.
    QCoro::Task<> reportInSnackBar(QCoro::Task<> request, QString success);
    bool mounted() const { return !m_context.isNull(); }

    QPointer<SignedInSession> m_session;
    QPointer<QWidget> m_context;
    LocalLockConfirm m_localLock;
};

// Shown when a switch code cannot be had: the service's message, or the
// notice that the service does not offer switching yet (a 404 naming a
// missing path).
QString switchFailureText(std::exception_ptr error);

// Puts the device menu's items and the add-device screen ("add") among the
// home screen's destinations; `localLock` confirms the sensitive ones.
void registerDeviceMenu(LocalLockConfirm localLock = {});
