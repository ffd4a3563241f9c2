#pragma once

#include <vector>

namespace webrtc {

struct MediaEngineOptions {
    // Tests only: ICE uses 127.0.0.1 as its one host address (ICE skips the
    // loopback interface otherwise), so two peers in one process connect
    // without any network.
    bool allowLoopback = false;
    // Tests only: getUserMedia opens test sources (moving picture, tone)
    // instead of the camera and microphone, and received audio is not played.
    bool testMediaSources = false;
    // Tests only: the tones (Hz) the test microphone plays together.
    std::vector<int> testToneHz{440};
    // Tests only: the camera, or the microphone, is missing (getUserMedia
    // throws "notFound" for it), so the fallbacks run on the real layer.
    bool testNoCamera = false;
    bool testNoMicrophone = false;
    // Tests only: the first this many RTP packets of every received video
    // stream are dropped, as a loss at the start of the stream would.
    int testLoseFirstVideoPackets = 0;
    // Tests only: the first received audio this engine's connections play
    // takes this long to start, as a sound server's first stream can.
    int testFirstPlaybackStartMs = 0;
    // Sent video: at most this many frames between two key frames. A
    // receiver that misses one asks for the next at once.
    int keyframeIntervalFrames = 120;
    // Receive jitter-buffer latency; lower shows the first picture sooner.
    int receiverLatencyMs = 50;
    // A connected peer from which nothing arrives (no answer to the consent
    // checks sent every 32nd of this, no media, no data) is lost at most
    // this long after its last packet: the connection turns "failed" and its
    // channels close.
    int peerLossTimeoutMs = 8000;
};

} // namespace webrtc
