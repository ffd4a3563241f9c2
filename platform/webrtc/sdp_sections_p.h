#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace webrtc {

// The media sections of an SDP text, as far as the layer needs them: each
// section's kind, mid and the stream ids of its "a=msid:" lines.
struct SdpSection {
    QString media; // "audio", "video", "application"
    QString mid;
    QStringList streamIds;
};

struct SdpSections {
    QList<SdpSection> sections;
    // The first "a=ice-ufrag:" / "a=ice-pwd:" (one transport with bundle).
    QByteArray iceUfrag, icePwd;
    bool valid = false; // starts with "v=0" and has at least one "m=" line

    static SdpSections parse(const QString &sdp);
    int indexOfMid(const QString &mid) const;
};

} // namespace webrtc
