#pragma once

#include "app/service/child_device.h"
#include "app/kit/component.h"

#include <QPointer>
#include <QUrl>

#include <functional>

class FamilyStore;
class SignedInSession;

// A Samsung TV's panel: a link problem (with re-linking), the main card: power state, today's watching time and what is
// left, why it is locked, the last automatic turn-off, and (for a member
// who may edit) the power button. A failed power request tells the
// service's message in a snack bar; the card changes only when the TV's
// new status arrives. The lock button stores the flipped parent lock.
// Below: how to lock apps on the TV, with the setup guide.
class TvDeviceCard : public Component
{
    Q_OBJECT

public:
    TvDeviceCard(SignedInSession &session, QString deviceId, QWidget *parent = nullptr);
    ~TvDeviceCard() override;

    // Hands the TV maker's consent page to the browser when re-linking.
    std::function<void(const QUrl &)> openInBrowser;

protected:
    void setupContent() override;

private:
    void sendPower(bool on);
    void toggleLock(const DevicePolicy &policy, bool lockedByParent);

    SignedInSession &m_session;
    FamilyStore &m_store;
    QPointer<FamilyStore> m_storeGuard;
    QString m_deviceId;
    QMetaObject::Connection m_observer;
};
