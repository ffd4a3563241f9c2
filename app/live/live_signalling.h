#pragma once

#include "platform/webrtc/data_channel_init.h"
#include "platform/webrtc/rtc_configuration.h"

#include <QString>
#include <QVariantList>

#include <optional>

// What every live session hands the media layer. With an "ice" list from
// "started", exactly that list (an empty one stays empty); without one,
// the configured public STUN server on port 19302.
webrtc::RtcConfiguration peerConfiguration(const std::optional<QVariantList> &ice);

// The options every live-session data channel is made with: ordered,
// protocol "sctp", not negotiated; `maxRetransmits` only when above 0.
webrtc::DataChannelInit liveDataChannelOptions(int maxRetransmits = -1);

// A remote-control "error" code as the session's outcome: 409 "offline",
// 403 "forbidden", anything else (a text "403" too) "failed".
QString remoteControlOutcomeForCode(std::optional<int> code);
