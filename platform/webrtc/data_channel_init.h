#pragma once

#include <QString>

namespace webrtc {

// Options of a new data channel: ordered and reliable unless told otherwise.
// A value of -1 (or 0) for maxPacketLifeTime / maxRetransmits means "not set";
// `id` is used only when the channel is negotiated out of band.
struct DataChannelInit {
    bool ordered = true;
    int maxPacketLifeTime = -1;
    int maxRetransmits = -1;
    QString protocol; // the sub-protocol label; none by default
    bool negotiated = false;
    int id = 0;
};

} // namespace webrtc
