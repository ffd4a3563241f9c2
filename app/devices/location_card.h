#pragma once

#include "app/service/child_device.h"
#include "app/service/location_fix.h"
#include "app/kit/component.h"

#include <QCoroTask>
#include <QLabel>
#include <QPointer>

#include <functional>
#include <optional>
#include <tuple>

class FamilyStore;
class SignedInSession;

// Where a child's device was last seen: age and exactness of the position,
// battery, and the locate, open-map, share and copy-link buttons; or the
// hint that there is no position yet, or that location is off (with the
// switch-on button for a member who may edit).
class LocationCard : public Component
{
    Q_OBJECT

public:
    LocationCard(SignedInSession &session, QString deviceId, QWidget *parent = nullptr);
    ~LocationCard() override;

    // The locate request (runs while the card shows "locating") and the
    // location screen opener; both belong to the location screens.
    std::function<QCoro::Task<>()> locateNow;
    std::function<void()> openMap;

protected:
    void setupContent() override;

private:
    // What the card shows: of the device record (a status push changes
    // none of it) held, location on, platform, names; the fix held; whether
    // the member may edit. A change of anything else (the clock, a family
    // reload that brings the same) leaves its widgets as they are.
    using ShownDevice = std::tuple<bool, bool, int, QString, QString, std::optional<LocationFix>, bool>;
    ShownDevice shownDevice() const;

    void locate();
    void turnOn(const ChildDevice &device);
    // "Updated … ago" for the fix held now.
    void showAge();

    SignedInSession &m_session;
    FamilyStore &m_store;
    QPointer<FamilyStore> m_storeGuard;
    QString m_deviceId;
    QMetaObject::Connection m_observer;
    bool m_locating = false;
    ShownDevice m_shownDevice;
    QPointer<QLabel> m_updated;
};
