#pragma once

#include "app/service/child_device.h"
#include "app/service/child_request.h"
#include "app/service/device_chat_message.h"
#include "app/service/family_invitation.h"
#include "app/service/family_membership.h"
#include "app/service/location_fix.h"
#include "app/service/member_role.h"
#include "app/service/pairing_code.h"
#include "app/service/realtime_subscription.h"
#include "app/service/realtime_timings.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QWebSocket>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

class ServiceClient;

// The app-wide state of the signed-in user's family. One observable
// object: screens register observers and rebuild when it notifies. It owns
// the family realtime sockets, their subscriptions and timers, and the
// event streams the realtime dispatch publishes on (the signals below).
//
// Fields are public and written only on the event loop by the family
// operations, the realtime channel and dispatch, and the features the
// field comments name; a writer that changes what screens show calls
// notify() right after.
class AppStateStore : public QObject {
    Q_OBJECT
public:
    using ObserverId = quint64;

    // `client` must outlive the store (the signed-in frame owns both and
    // drops the store first). The creator starts loadFamily() itself.
    explicit AppStateStore(ServiceClient &client, QObject *parent = nullptr);
    ~AppStateStore() override;

    ServiceClient &client;

    // Family, written by the family load.
    MemberRole role = MemberRole::owner;
    std::optional<std::set<QString>> permissions;
    std::optional<QString> ownFamilyId;
    QList<FamilyMembership> memberships;
    QList<ChildDevice> devices; // at most one per id
    QList<ChildRequest> requests; // newest pushed first
    QList<FamilyInvitation> invitations;
    int familyChangeCount = 0;
    QList<FamilyInvitation> pendingInvitations; // members load
    QList<FamilyMembership> sharedMemberships;  // members load
    std::optional<QString> selectedDeviceId;
    bool loading = true;
    std::optional<QString> loadError;
    QHash<QString, LocationFix> deviceLocations;
    std::optional<QString> mapTiles;
    bool tvLinked = false;
    bool tvLost = false;
    bool tvAvailable = false;
    QHash<QString, int> unreadChatCounts;
    std::optional<QString> openChatDeviceId; // written by the chat screens
    QSet<QString> removedDeviceIds; // only ever added to
    QHash<QString, QString> liveSessionFamilies; // session id -> shared family id
    QMap<QString, PairingCode> pairingCodes; // written by pairing

    // Realtime channel state (see family_realtime_channel.h).
    QPointer<QWebSocket> ownFamilySocket;
    RealtimeSubscription ownSubscription;
    QPointer<QTimer> keepAliveTimer;
    QDateTime lastOwnMessageAt;
    int retryDelaySeconds = RealtimeTimings::firstRetrySeconds;
    bool retryScheduled = false;
    bool reconnectBusy = false;
    QHash<QString, QPointer<QWebSocket>> sharedFamilySockets;
    std::map<QString, RealtimeSubscription> sharedFamilySubscriptions;
    QHash<QString, QDateTime> sharedLastMessageAt;
    RealtimeTimings realtimeTimings;

    // Replaces the first device with the same id, or appends; then notifies.
    void upsertDeviceInState(const ChildDevice &device);

    // Calls every registered observer once, then emits changed(). Observers
    // added during the pass are first called by the next pass; observers
    // removed during the pass are not called any more, and the registry
    // drops them after the pass.
    void notify();

    ObserverId addObserver(std::function<void()> callback);
    // The observer goes away by itself when `context` is destroyed.
    ObserverId addObserver(QObject *context, std::function<void()> callback);
    void removeObserver(ObserverId id);
    // Registered observers and receivers of changed(): while there are
    // none, the channel's pending retries do nothing.
    bool hasObservers() const;

    // Cancels the own subscription and keep-alive, closes the own socket and
    // every shared socket, releases the observers. Idempotent; afterwards
    // the channel opens nothing on this store.
    void dispose();
    bool isDisposed() const { return m_disposed; }

Q_SIGNALS:
    void changed();
    // Event streams: each item reaches the receivers connected at that moment.
    void liveSessionFrames(const QJsonObject &frame); // "rc" / "rcLog"
    void chatMessages(const DeviceChatMessage &message);
    void groupEvents(const QJsonObject &frame); // "gchat", "groups", "gcall"
    void dialEvents(const QJsonObject &frame);
    void screenshotEvents(const QString &deviceId);

private:
    struct Observer {
        ObserverId id;
        std::function<void()> callback;
        QPointer<QObject> context;
        bool hasContext;
        bool removed;
    };
    std::vector<Observer> m_observers;
    ObserverId m_nextObserverId = 1;
    int m_notifyDepth = 0;
    bool m_disposed = false;

    void compactObservers();
};
