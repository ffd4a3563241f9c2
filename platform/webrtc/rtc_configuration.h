#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace webrtc {

// One ICE server as a session receives it: "stun:host:port" or
// "turn:host:port[?transport=udp|tcp]" / "turns:..." with credentials.
struct IceServer {
    QStringList urls;
    QString username;
    QString credential;
    bool operator==(const IceServer &) const = default;
};

// What a peer connection is created with.
struct RtcConfiguration {
    QList<IceServer> iceServers;
    QString sdpSemantics = QStringLiteral("unified-plan");

    // Reads a list of {"urls": text or list, "username", "credential"} maps;
    // entries without a usable url are skipped.
    static RtcConfiguration fromIceList(const QVariantList &ice);
};

} // namespace webrtc
