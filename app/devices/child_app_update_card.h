#pragma once

#include "app/service/api/device_api.h"

#include "app/kit/component.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QTimer>

#include <optional>

class FamilyStore;
class SignedInSession;
class DeviceApi;
struct ChildDevice;
struct UpdateRequestState;

// What the update card needs of the published update manifest: the
// version of a manifest entry ("child-windows", "child-lite",
// "child-android"), and a refresh before an update is asked for.
class ChildAppManifest {
public:
    virtual ~ChildAppManifest() = default;
    virtual std::optional<QString> version(const QString &key) const = 0;
    virtual QCoro::Task<> refresh() = 0;
};

// The manifest key of the device's child program and its published
// version; none for platforms that do not update this way.
std::optional<QString> childAppManifestKey(const ChildDevice &device);
std::optional<QString> childAppManifestEntry(const ChildAppManifest &manifest, const ChildDevice &device);
// A published version newer than the valid version the device reports.
bool isChildAppUpdateAvailable(const ChildAppManifest &manifest, const ChildDevice &device);

// The last update request sent from this program, per device id; kept in
// memory while the parent stays signed in (UI thread only).
struct ChildUpdateRequest {
    QDateTime at;
    bool online = true;
    std::optional<QString> req;
};

// The session's update requests, a per-user controller.
class ChildUpdateRequests : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    QHash<QString, ChildUpdateRequest> byDevice;
};
QHash<QString, ChildUpdateRequest> &childUpdateRequests(SignedInSession &session);

struct ChildUpdateLine {
    QString text;
    bool isError = false;
    bool inProgress = false;
    bool operator==(const ChildUpdateLine &) const = default;
};
// The status line from the last request and the device's own report.
std::optional<ChildUpdateLine> childUpdateLine(const std::optional<ChildUpdateRequest> &request,
                                               const std::optional<UpdateRequestState> &report, const QDateTime &now);
QString childUpdateFailureText(const QString &err);

// POST "/v1/devices/<id>/update": whether the device was online (false
// only when the reply says so) and the service's request time.
QCoro::Task<DeviceUpdateReply> requestDeviceUpdate(const DeviceApi &devices, QString deviceId);

// Shown when a newer child program is published for the device: the two
// versions, how the device updates, an update button for a member who may
// edit, and the device's progress. Names: "childUpdate.title",
// "childUpdate.hint", "childUpdate.button", "childUpdate.line".
class ChildAppUpdateCard : public Component {
    Q_OBJECT
public:
    ChildAppUpdateCard(SignedInSession &session, const ChildDevice &device, ChildAppManifest &manifest,
                       QWidget *parent = nullptr);

protected:
    void setupContent() override;

public:
    // Builds the card anew when what it shows of the store has changed.
    void followState();

private:
    QCoro::Task<> requestChildAppUpdate();
    void scheduleCooldownRefresh();
    QStringList shownInputs() const;

    SignedInSession &m_session;
    FamilyStore &m_state;
    QString m_deviceId;
    ChildAppManifest &m_manifest;
    bool m_sending = false;
    QTimer m_refresh;
    QStringList m_builtFrom;
};
