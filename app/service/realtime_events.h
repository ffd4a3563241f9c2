#pragma once

#include "app/service/chat_message.h"
#include "app/service/child_device.h"
#include "app/service/child_request.h"
#include "app/service/device_chat_message.h"
#include "app/service/device_status.h"
#include "app/service/location_fix.h"

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>
#include <variant>

// The events the family realtime channel reads from its sockets, each
// parsed once. `family` names the socket that brought the event: none for
// the own family's socket, the family id for a shared family's.

struct DeviceStatusEvent {
    std::optional<QString> family;
    QString deviceId;
    DeviceStatus status;
    // False when the frame left the installed-apps list out; with an
    // installedSig equal to the held one, the held list stands.
    bool installedAppsSent = true;
    std::optional<QString> installedSig;
};

// A device record pushed whole ("device").
struct DevicePushEvent {
    std::optional<QString> family;
    ChildDevice device;
    std::optional<LocationFix> location;
};

struct DeviceRemovedEvent {
    std::optional<QString> family;
    QString deviceId;
};

struct LocationEvent {
    std::optional<QString> family;
    QString deviceId;
    LocationFix fix;
};

struct TvLinkEvent {
    std::optional<QString> family;
    bool linked = false;
    bool lost = false;
    bool available = false;
};

struct RequestEvent {
    std::optional<QString> family;
    ChildRequest request;
};

struct ChatMessageEvent {
    std::optional<QString> family;
    DeviceChatMessage message;
};

// "members" or "scope": who belongs to a family or what they may do changed.
struct MembershipChangedEvent {
    std::optional<QString> family;
};

struct InvitationsChangedEvent {
    std::optional<QString> family;
};

struct ScreenshotEvent {
    std::optional<QString> family;
    QString deviceId;
};

// A live-session signalling frame ("rc", or "rcLog" with `log`). Members
// of the wrong type read as absent; the controllers filter by them.
struct LiveSessionEvent {
    std::optional<QString> family;
    bool log = false;
    QString op;
    std::optional<QString> sid{};
    std::optional<QString> deviceId{};
    std::optional<QString> kind{};
    std::optional<QVariantList> ice{}; // ICE servers of "started", as received
    std::optional<int> code{};         // "error": an integer code, else none
    QVariantMap data{};                // "signal": the payload
    std::optional<QString> reason{};   // "end" from the device side
};

// A child's device rings the parent, or stops ringing ("dial").
struct DialEvent {
    std::optional<QString> family;
    QString deviceId;
    QString op;
    std::optional<QString> ringId; // "id"
    std::optional<QDateTime> at;
    bool video = true; // anything but false
};

// A group call rings or ends ("gcall").
struct GroupCallEvent {
    std::optional<QString> family;
    QString op;
    QString groupId;               // "groupId" turned into text
    std::optional<QString> callId; // only a text
    QString by;
    bool video = true; // anything but false
    std::optional<QDateTime> at;
};

// The groups of a family changed ("groups").
struct GroupsChangedEvent {
    std::optional<QString> family;
};

// A message of a family group chat ("gchat" with an object "message").
struct GroupChatEvent {
    std::optional<QString> family;
    ChatMessage message;
};

// Every event a family socket can bring, parsed once.
using RealtimeEvent = std::variant<DeviceStatusEvent, DevicePushEvent, DeviceRemovedEvent, LocationEvent, TvLinkEvent,
                                   RequestEvent, ChatMessageEvent, MembershipChangedEvent, InvitationsChangedEvent,
                                   ScreenshotEvent, LiveSessionEvent, DialEvent, GroupCallEvent, GroupsChangedEvent,
                                   GroupChatEvent>;
