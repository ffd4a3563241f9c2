#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace webrtc {

// The media sections of an SDP text, as far as the layer needs them: each
// section's kind, mid and the stream ids of its "a=msid:" lines.
struct SdpPayload {
    int type = -1;
    QString encoding; // as written, e.g. "VP8", "opus"
    int clockRate = 0;
    QString parameters; // the channel count of audio, or empty
};

struct SdpSection {
    QString media; // "audio", "video", "application"
    QString mid;
    QStringList streamIds;
    QList<SdpPayload> payloads; // its "a=rtpmap:" lines
};

struct SdpSections {
    QList<SdpSection> sections;
    // The first "a=ice-ufrag:" / "a=ice-pwd:" (one transport with bundle).
    QByteArray iceUfrag, icePwd;
    bool valid = false; // starts with "v=0" and has at least one "m=" line

    static SdpSections parse(const QString &sdp);
    int indexOfMid(const QString &mid) const;
    // The payload of that number in any media section, or none (type -1).
    SdpPayload payload(int type) const;
};

// The offer with its data section moved first, as the bundle's tagged
// section (not bundle-only), and first in the BUNDLE group. A peer that
// refuses a media section refuses it by rejecting that section; were the
// tagged section a media one, refusing it would take the whole bundle
// (and the data) with it. Unchanged without a data section or when it is
// first already.
QString dataSectionFirst(const QString &offer);

} // namespace webrtc
