#pragma once

#include <QString>
#include <QVariantMap>

#include <QCoroTask>

#include <optional>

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
