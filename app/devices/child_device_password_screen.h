#pragma once

#include "app/service/api/device_api.h"

#include "app/kit/screen.h"

#include <QCoro/QCoroTask>
#include <QDateTime>

#include <functional>

class FamilyStore;
class SignedInSession;
class QLineEdit;
class DeviceApi;
struct ChildDevice;

// Asks the parent to confirm an important change with the app's local
// lock; yields false when refused. The app's lock gate hands one in.
using LocalLockConfirm = std::function<QCoro::Task<bool>(QWidget *context, QString reason)>;

// POST "/v1/devices/<id>/uninstall-code": the reply must hold "code" and
// "validUntil" as texts, otherwise the call fails.
QCoro::Task<UninstallCode> requestUninstallCode(const DeviceApi &devices, QString deviceId);
// The code as its first four characters, a blank and the rest.
QString formatRemovalCode(const QString &code);

// The password the child program asks before it may be paused, changed or
// removed on one device, and its one-time removal code. Only the salted
// hash of the password is stored. Names: "childPassword.password",
// "childPassword.confirm", "childPassword.error", "childPassword.save",
// "childPassword.remove", "childPassword.removalCode".
class ChildDevicePasswordScreen : public Screen {
    Q_OBJECT
public:
    ChildDevicePasswordScreen(SignedInSession &session, const ChildDevice &device, LocalLockConfirm confirm = {},
                              QWidget *parent = nullptr);

protected:
    void setupContent() override;

private:
    QCoro::Task<> saveChildDevicePassword();
    QCoro::Task<> removeChildDevicePassword();
    QCoro::Task<> showUninstallCode();
    QCoro::Task<bool> confirmLocally(QString reason);

    SignedInSession &m_session;
    FamilyStore &m_state;
    QString m_deviceId;
    LocalLockConfirm m_confirm;
    QString m_password;
    QString m_repeat;
    QString m_errorText;
    bool m_busy = false;
};

// The removal code with its validity, in a dialog with an OK button.
class RemovalCodeDialog : public Screen {
    Q_OBJECT
public:
    RemovalCodeDialog(UninstallCode code, QWidget *parent = nullptr);

protected:
    void setupContent() override;

private:
    UninstallCode m_code;
};
