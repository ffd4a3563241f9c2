#pragma once

#include <QString>
#include <QVariantMap>

#include <QCoroTask>

#include <QList>

#include <functional>
#include <optional>
#include <utility>

class FamilyRealtimeChannel;
class FamilyStore;
struct FamilyState;
struct ChildDevice;

// A frame the parent sends on a family socket: live-session signalling
// ("rc") or the answer to a child's ring ("dial"). Members left unset are
// not sent.
struct OutgoingLiveFrame {
    QString t = QStringLiteral("rc");
    QString op;
    std::optional<QString> deviceId{};
    std::optional<QString> kind{};
    std::optional<QString> sid{};
    std::optional<QString> id{};     // "dial": the ring answered
    std::optional<QString> answer{}; // "start" of a call that answers a ring
    std::optional<bool> video{};     // "start" of a call
    QVariantMap data{};              // "signal": the payload; sent when not empty

    // The frame as JSON text, members in a fixed order.
    QString toText() const;
};

// Sends one live-session frame over the family socket that serves it: the
// shared family of the frame's "deviceId" device when that device belongs
// to another family, else the shared family recorded for the frame's
// "sid", else the own family. Reopens a stale or missing socket, waits up
// to 8 s for it to be ready and tries twice; throws ServiceFailure of kind
// unavailable (status 0) when both tries fail.
QCoro::Task<> sendLiveFrame(FamilyRealtimeChannel &channel, const FamilyStore &store, OutgoingLiveFrame frame);

// True when the device and the state's own family both carry a family id
// and the two differ.
bool isInOtherFamily(const FamilyState &store, const ChildDevice &device);

// A connection's own signals (offer, candidates): held until the device says
// "ready", then sent in the order they were made; later ones go at once. A
// first "ready" that comes while the offer is being made waits for it, so
// the offer leaves before its candidates' followers.
class HeldSignals {
public:
    using Send = std::function<void(const QVariantMap &)>;
    explicit HeldSignals(Send send) : m_send(std::move(send)) {}

    // A new connection: nothing held, not ready.
    void reset()
    {
        m_ready = false;
        m_held.clear();
    }
    bool ready() const { return m_ready; }
    void send(const QVariantMap &payload)
    {
        if (m_ready)
            m_send(payload);
        else
            m_held.append(payload);
    }
    // "ready": what was held goes out, in order.
    void release()
    {
        m_ready = true;
        for (const QVariantMap &payload : std::exchange(m_held, {}))
            m_send(payload);
    }
    // The device said "ready": releases now, or, while a first offer is
    // being made, once it is (false then).
    bool readyCame()
    {
        if (m_makingOffer && !m_ready) {
            m_releaseWhenMade = true;
            return false;
        }
        release();
        return true;
    }
    void offerStarted() { m_makingOffer = true; }
    // The offer is made, or its making failed.
    void offerDone()
    {
        m_makingOffer = false;
        if (std::exchange(m_releaseWhenMade, false))
            release();
    }
    // The connection is gone: no offer is being made any more.
    void stopWaiting()
    {
        m_makingOffer = false;
        m_releaseWhenMade = false;
    }

private:
    Send m_send;
    bool m_ready = false;
    bool m_makingOffer = false;
    bool m_releaseWhenMade = false;
    QList<QVariantMap> m_held;
};
