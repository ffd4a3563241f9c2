#pragma once

#include <QString>

namespace webrtc {

enum class PeerConnectionState { New, Connecting, Connected, Disconnected, Failed, Closed };
enum class DataChannelState { Connecting, Open, Closing, Closed };

// "new", "connecting", "connected", ... as browsers print them.
QString stateName(PeerConnectionState state);
QString stateName(DataChannelState state);

} // namespace webrtc
