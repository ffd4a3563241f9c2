#pragma once

#include "app/service/family_change.h"
#include "app/service/family_state.h"
#include "app/service/realtime_events.h"

#include <QObject>

// The signed-in user's family as the screens see it. state() is a value
// replaced only through the named mutations below; each mutation that
// changes something emits changed() once, naming what changed. The store
// knows nothing of sockets or REST: the family sync fills it from loads
// and from the realtime channel's events.
class FamilyStore : public QObject {
    Q_OBJECT
public:
    explicit FamilyStore(QObject *parent = nullptr);
    ~FamilyStore() override;

    const FamilyState &state() const { return m_state; }

    // The family load's fields of `loaded` (role, permissions, own family,
    // memberships, map tiles, smart-TV flags, locations, devices without
    // the removed ones, requests), then loadError = `error` and loading
    // false. Unread counts of devices no longer held are dropped.
    void applyFamilyLoad(const FamilyState &loaded, const std::optional<QString> &error);
    // The family reset: no selected device, no load error, loading again.
    void startLoading();
    void setLoadError(const std::optional<QString> &error);
    void replaceInvitations(QList<FamilyInvitation> invitations);
    void removeInvitation(const QString &invitationId);
    void applyMembers(QList<FamilyInvitation> pending, QList<FamilyMembership> shared);

    // Replaces the first device with the same id, or appends it. With
    // `forgetLocation` the device's newest fix is dropped in the same
    // notification.
    void upsertDevice(const ChildDevice &device, bool forgetLocation = false);
    // The whole device list, without the removed ones.
    void replaceDevices(QList<ChildDevice> devices);
    // Removes a device for the rest of the session, with its location and
    // selection. The newest maxRemembered removals are remembered.
    void removeDevice(const QString &deviceId);
    // Undoes removeDevice: the device again at `index` (clamped; appended
    // when negative) unless held, with its location and selection.
    void restoreDevice(const ChildDevice &device, qsizetype index, const std::optional<LocationFix> &fix, bool select);
    void selectDevice(const std::optional<QString> &deviceId);
    void setDeviceLocation(const QString &deviceId, const std::optional<LocationFix> &fix);
    void replaceLocations(QHash<QString, LocationFix> locations);

    void removeRequest(const QString &requestId);

    void setOpenChatDevice(const std::optional<QString> &deviceId);
    void clearUnreadChat(const QString &deviceId);

    void setPairingCode(const QString &key, const PairingCode &code);
    void removePairingCode(const QString &key);
    void clearPairingCodes();

    void setTvLink(bool linked, bool lost, bool available);
    // Nothing changed, but shown ages moved on (the channel's keep-alive).
    void tick();

    // Pushed events. Each touches only devices of the family whose socket
    // brought it: an event of a shared family's socket never changes a
    // device of the own family or of another shared family.
    void applyDevicePush(const DevicePushEvent &event);
    // Removes a held device of the event family; an id not held is not
    // remembered, so no socket can hide a device before it arrives.
    void applyDeviceRemoved(const DeviceRemovedEvent &event);
    void applyDeviceStatus(const DeviceStatusEvent &event);
    void applyLocation(const LocationEvent &event);
    void applyTvLink(const TvLinkEvent &event);
    // A request with an id already held replaces it and moves to the head.
    // At most maxRequests are kept: the oldest beyond them are dropped.
    void applyRequest(const RequestEvent &event);
    // Counts an unread message from the child, unless its chat is open,
    // then hands the message to chatMessages(); nothing for a device that is
    // not one of the event family's devices.
    void applyChatMessage(const ChatMessageEvent &event);
    void applyLiveSession(const LiveSessionEvent &event);
    void noteFamilyChange();

    // A number that grows with every write of the device's newest fix
    // (family load, pushes, setters), even when the fix is equal to the one
    // before: a reload that brings the same content again is a new fix.
    // 0 before the first write.
    quint64 locationRevision(const QString &deviceId) const { return m_locationRevisions.value(deviceId); }

    // True while anything listens to changed().
    bool hasObservers() const;

    // True when the device belongs to the family of the socket `source`
    // (none: the own family).
    bool deviceInFamily(const ChildDevice &device, const std::optional<QString> &source) const;

    // Pending requests kept: a parent answers them one card at a time, so
    // more than this are a flood, not a queue.
    static constexpr qsizetype maxRequests = 200;
    // Removed device ids remembered, far more than a family has devices.
    static constexpr qsizetype maxRemembered = 1000;

Q_SIGNALS:
    void changed(const FamilyChange &what);
    // Every pushed message of a chat with a child's device.
    void chatMessages(const DeviceChatMessage &message);

private:
    FamilyState m_state;
    QHash<QString, quint64> m_locationRevisions;
    quint64 m_lastLocationRevision = 0;
    QSet<QString> m_requestIds;      // the ids of m_state.requests
    QList<QString> m_removedOrder;   // m_state.removedDeviceIds, oldest first
    qint64 m_droppedRequests = 0;

    void publish(const FamilyChange &what);
    void noteLocationWrite(const QString &deviceId);
    void keepNewestRequests();
    void rememberRemoved(const QString &deviceId);
    const ChildDevice *heldInFamily(const QString &deviceId, const std::optional<QString> &source) const;
};
