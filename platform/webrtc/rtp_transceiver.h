#pragma once

#include "platform/webrtc/media_kind.h"
#include "platform/webrtc/rtp_sender.h"

#include <QString>
#include <memory>

typedef struct _GstWebRTCRTPTransceiver GstWebRTCRTPTransceiver;

namespace webrtc {

// One m-line of the connection: its kind, direction and sender.
class RtpTransceiver {
public:
    RtpTransceiver(GstWebRTCRTPTransceiver *transceiver, MediaKind kind, std::shared_ptr<SendBranch> branch);
    ~RtpTransceiver();
    RtpTransceiver(const RtpTransceiver &) = delete;
    RtpTransceiver &operator=(const RtpTransceiver &) = delete;

    MediaKind kind() const { return m_kind; }
    QString mid() const; // empty until negotiated
    TransceiverDirection direction() const;
    void setDirection(TransceiverDirection direction);
    // Null for a transceiver that cannot send (receive-only from the start).
    RtpSender *sender() const { return m_sender.get(); }

    GstWebRTCRTPTransceiver *handle() const { return m_transceiver; }

private:
    GstWebRTCRTPTransceiver *m_transceiver;
    MediaKind m_kind;
    std::unique_ptr<RtpSender> m_sender;
};

} // namespace webrtc
