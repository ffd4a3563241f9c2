#pragma once

#include "app/devices/device_clock.h"
#include "app/service/device_policy.h"
#include "app/service/pairing_code.h"
#include "app/service/signed_in_session.h"
#include "app/kit/screen.h"

#include <QCoroTask>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QUrl>

#include <functional>

#include <optional>

class FamilyStore;
class SignedInSession;

// Where the parent starts linking a device: for a child of the family or
// a new child (name and age, whose preset rules the device gets). Asks the
// service for a pairing code and shows it (PairingCodePanel) until it
// expires or the new device of that child shows up in the store; then it
// closes by itself and selects that device.
class AddDeviceScreen : public Screen
{
    Q_OBJECT

public:
    AddDeviceScreen(SignedInSession &session, std::optional<QString> initialChildName = {}, DeviceClock clock = {},
                    QWidget *parent = nullptr);

    // Where the TV link screen sends the parent to allow access (the
    // external browser unless set).
    std::function<void(const QUrl &)> openInBrowser;
    ~AddDeviceScreen() override;

    // The family's child names: trimmed, non-empty, distinct, sorted.
    const QStringList &childNames() const { return m_childNames; }
    const std::optional<QString> &selectedChild() const { return m_selectedChild; }
    // The selected child, else the typed name (trimmed).
    QString pairingChildName() const;
    const std::optional<PairingCode> &pendingCode() const { return m_pendingCode; }
    bool isBusy() const { return m_busy; }
    int age() const { return m_age; }

    // The create-code action (also the panel's regenerate action).
    void requestPairingCode();

protected:
    void setupContent() override;

private:
    // Takes up the store's still valid code of the child, once, on opening.
    void restorePendingLink();
    void buildForm(class QVBoxLayout *column);
    void buildTvCard(QVBoxLayout *column);
    void chooseChild(const std::optional<QString> &child);
    void checkLinkedDevice();
    void startSmartTvLinking();
    DevicePolicy policyForRequest() const;
    static QCoro::Task<> runTvLinking(QPointer<AddDeviceScreen> self, Screen *linkScreen);
    static QCoro::Task<> runPairingRequest(QPointer<AddDeviceScreen> self, QPointer<SignedInSession> session, QString name,
                                           DevicePolicy policy);

    SignedInSession &m_session;
    FamilyStore &m_store;
    QPointer<SignedInSession> m_sessionGuard;
    DeviceClock m_clock;
    QString m_name;
    int m_age = 9;
    bool m_busy = false;
    std::optional<QString> m_errorText;
    std::optional<PairingCode> m_pendingCode;
    QSet<QString> m_knownDeviceIds;
    QStringList m_childNames;
    std::optional<QString> m_selectedChild;
    QMetaObject::Connection m_observer;
};
