/*
 * Wraps a GStreamer transceiver and translates between its direction values and the layer's own.
 * Mid and direction are read from the GStreamer object on each call, so no copy here can go stale
 * after a negotiation.
 */
#include "platform/webrtc/rtp_transceiver.h"

#include "platform/webrtc/peer_connection_p.h"

#include <gst/webrtc/webrtc.h>

namespace webrtc {

GstWebRTCRTPTransceiverDirection gstDirection(TransceiverDirection d)
{
    switch (d) {
    case TransceiverDirection::SendRecv: return GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_SENDRECV;
    case TransceiverDirection::SendOnly: return GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_SENDONLY;
    case TransceiverDirection::RecvOnly: return GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_RECVONLY;
    case TransceiverDirection::Inactive: return GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_INACTIVE;
    }
    // Reached only by a value outside the enum; the switch has no default so that the compiler can
    // warn about a missing case.
    return GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_SENDRECV;
}

// Takes a reference of its own, which the destructor gives back, so the caller keeps its own. A
// null branch leaves the sender null.
RtpTransceiver::RtpTransceiver(GstWebRTCRTPTransceiver *transceiver, MediaKind kind, std::shared_ptr<SendBranch> branch)
    : m_transceiver(GST_WEBRTC_RTP_TRANSCEIVER(gst_object_ref(transceiver)))
    , m_kind(kind)
    , m_sender(branch ? std::make_unique<RtpSender>(std::move(branch)) : nullptr)
{
}

RtpTransceiver::~RtpTransceiver()
{
    gst_object_unref(m_transceiver);
}

QString RtpTransceiver::mid() const
{
    gchar *mid = nullptr;
    g_object_get(m_transceiver, "mid", &mid, nullptr);
    // A mid that is not set yet comes back as null, which fromUtf8 turns into an empty string. The
    // returned text is a copy owned by this method and must be freed.
    const QString out = QString::fromUtf8(mid);
    g_free(mid);
    return out;
}

TransceiverDirection RtpTransceiver::direction() const
{
    GstWebRTCRTPTransceiverDirection d;
    g_object_get(m_transceiver, "direction", &d, nullptr);
    switch (d) {
    case GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_SENDONLY: return TransceiverDirection::SendOnly;
    case GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_RECVONLY: return TransceiverDirection::RecvOnly;
    case GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_INACTIVE: return TransceiverDirection::Inactive;
    default: return TransceiverDirection::SendRecv;
    }
}

void RtpTransceiver::setDirection(TransceiverDirection direction)
{
    g_object_set(m_transceiver, "direction", gstDirection(direction), nullptr);
}

} // namespace webrtc
