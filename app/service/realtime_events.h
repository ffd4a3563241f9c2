#pragma once

#include "app/service/child_device.h"
#include "app/service/child_request.h"
#include "app/service/device_chat_message.h"
#include "app/service/device_status.h"
#include "app/service/location_fix.h"

#include <QString>

#include <optional>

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

// A live-session signalling frame ("rc", or "rcLog" with `log`).
struct LiveSessionEvent {
    std::optional<QString> family;
    bool log = false;
    QString op;
    std::optional<QString> sid;
};
