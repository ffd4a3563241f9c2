#pragma once

#include "app/service/child_device.h"
#include "app/service/location_fix.h"
#include "app/kit/component.h"

#include <QCoroTask>
#include <QPair>
#include <QPointer>

#include <optional>

#include <functional>
#include <tuple>

class FamilyStore;
class SignedInSession;

// The child's name (trimmed) when there is one, else the device's name.
QString deviceDisplayName(const ChildDevice &device);
// The public map's search page for the position (6 decimals each).
QString locationMapLink(const LocationFix &fix);
// The public map's directions page to the fix, from `origin` (latitude,
// longitude) when it is known; 6 decimals each.
QString locationDirectionsLink(const LocationFix &to, const std::optional<QPair<double, double>> &origin = std::nullopt);
// Opens the directions page outside the application.
void openDirections(const LocationFix &to, const std::optional<QPair<double, double>> &origin = std::nullopt);
// "HH:MM", followed by " DD/MM" when not today.
QString locationShareTime(const QDateTime &time, const QDateTime &now = QDateTime::currentDateTime());
// The share message's first line, a line break, then the map link.
QString buildLocationShareText(const QString &child, const LocationFix &fix,
                               const QDateTime &now = QDateTime::currentDateTime());
// Source · accuracy [· battery [· charging]].
QString locationDetailLine(const LocationFix &fix);
QString locationSourceText(const QString &source);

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
    // What the card reads of the device record (a status push changes
    // none of it): held, location on, platform, names.
    using ShownDevice = std::tuple<bool, bool, int, QString, QString>;
    ShownDevice shownDevice() const;

    void locate();
    void turnOn(const ChildDevice &device);

    SignedInSession &m_session;
    FamilyStore &m_store;
    QPointer<FamilyStore> m_storeGuard;
    QString m_deviceId;
    QMetaObject::Connection m_observer;
    bool m_locating = false;
    ShownDevice m_shownDevice;
};
