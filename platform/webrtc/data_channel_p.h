#pragma once

#include "platform/webrtc/data_channel.h"

#include <gst/webrtc/webrtc.h>

namespace webrtc {

// Reached from the connection's posted callbacks; `wrapper` is touched on
// the UI thread only.
struct ChannelBridge {
    DataChannel *wrapper = nullptr;
};

class DataChannelPrivate {
public:
    DataChannel *q = nullptr;
    GstWebRTCDataChannel *channel = nullptr; // own reference
    std::shared_ptr<ChannelBridge> bridge;
    DataChannelState state = DataChannelState::Connecting;
    QString label;

    bool closeRequested = false;

    void setState(DataChannelState s);
    // The other peer reset the channel. webrtcbin would wait for our send
    // buffer to drain first, which never happens once the peer is gone, so
    // the channel counts as closed now and sends stop.
    void onClosing();
    // The connection closed: no more traffic or signals.
    void release();
};

DataChannelPrivate &channelPrivate(DataChannel &channel);

} // namespace webrtc
