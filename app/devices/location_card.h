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

    // Shows another device in place: widgets are built again only where
    // what they show differs.
    void setDevice(const QString &deviceId);
    QString deviceId() const { return m_deviceId; }

    // The locate request (runs while the card shows "locating") and the
    // location screen opener; both belong to the location screens.
    std::function<QCoro::Task<>()> locateNow;
    std::function<void()> openMap;

protected:
    void setupContent() override;

private:
    // What the card's widgets are built for: of the device record (a status
    // push changes none of it) held, location on, and with a fix held its
    // platform and names (the map's marker); the fix; whether the member
    // may edit. A change of anything else (the clock, a family reload that
    // brings the same, another device of the same kind) leaves its widgets
    // as they are, their texts set again in place.
    using ShownDevice = std::tuple<bool, bool, int, QString, QString, std::optional<LocationFix>, bool>;
    ShownDevice shownDevice() const;
    // Brings the card to the device's state: built again (`now`, or after
    // the current event), or its texts set.
    void follow(bool now);

    void locate();
    void turnOn(const ChildDevice &device);
    // "Updated … ago" for the fix held now.
    void showAge();
    // The no-position line of a computer or of a phone.
    void showNone();

    SignedInSession &m_session;
    FamilyStore &m_store;
    QPointer<FamilyStore> m_storeGuard;
    QString m_deviceId;
    QMetaObject::Connection m_observer;
    bool m_locating = false;
    // Counts the locate requests, so that only the newest ends "locating".
    int m_locates = 0;
    ShownDevice m_shownDevice;
    QPointer<QLabel> m_updated;
    QPointer<QLabel> m_none;
};
