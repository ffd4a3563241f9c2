#pragma once

#include <QString>

namespace webrtc {

struct AudioConstraints {
    bool echoCancellation = true;
    bool noiseSuppression = true;
    bool autoGainControl = true;
};

struct VideoConstraints {
    QString facingMode = QStringLiteral("user");
    int width = 640;
    int height = 480;
    int frameRate = 20;
};

// What getUserMedia is asked for; a kind that is off is not opened.
struct MediaConstraints {
    bool audio = true;
    AudioConstraints audioConstraints;
    bool video = false;
    VideoConstraints videoConstraints;
};

} // namespace webrtc
