// How a connection learns that the other side is gone: the consent checks
// of its ICE pair, and the end of its DTLS and SCTP transports.
#include "platform/webrtc/data_channel_p.h"
#include "platform/webrtc/ice_liveness_p.h"
#include "platform/webrtc/live_objects_p.h"
#include "platform/webrtc/peer_connection_p.h"
#include "platform/webrtc/rtp_transceiver.h"

namespace webrtc {

PeerConnectionPrivate::~PeerConnectionPrivate()
{
    unwatchTransports();
}

void PeerConnectionPrivate::startLiveness()
{
    liveness = std::make_unique<IceLiveness>(webrtc);
    livenessTimer = new QTimer(q);
    livenessTimer->setTimerType(Qt::PreciseTimer);
    livenessTimer->setInterval(livenessInterval());
    QObject::connect(livenessTimer, &QTimer::timeout, q, [this] { checkLiveness(); });
    livenessTimer->start();
}

int PeerConnectionPrivate::livenessInterval() const
{
    return std::max(50, options.peerLossTimeoutMs / 32);
}

int PeerConnectionPrivate::livenessSlack() const
{
    return options.peerLossTimeoutMs / 8;
}

void PeerConnectionPrivate::checkLiveness()
{
    // A pair that ICE itself calls disconnected is still watched: only the
    // silence decides, so the loss is reported within the bound either way.
    if (closed || (state != PeerConnectionState::Connected && state != PeerConnectionState::Disconnected) || !liveness)
        return;
    liveness->setRemoteCredentials(remoteSections.iceUfrag, remoteSections.icePwd);
    liveness->sendCheck();
    // Checked every 32nd of the bound, and reported once the silence could
    // pass the bound before a late check or a busy event loop hands the
    // state on: the slack (an eighth of the bound) covers a loaded machine,
    // where timers and posted events come hundreds of milliseconds late.
    const qint64 silent = liveness->silenceMs();
    if (silent >= 0 && silent + livenessInterval() + livenessSlack() > options.peerLossTimeoutMs) {
        qWarning("webrtc: nothing from the peer for %lld ms: connection lost", silent);
        setState(PeerConnectionState::Failed);
    }
}

void PeerConnectionPrivate::watchTransports()
{
    if (closed)
        return;
    if (!watchedSctp) {
        g_object_get(webrtc, "sctp-transport", &watchedSctp, nullptr);
        if (watchedSctp)
            connectStateNotify(ctx, watchedSctp);
    }
    if (!watchedDtls) {
        if (watchedSctp)
            g_object_get(watchedSctp, "transport", &watchedDtls, nullptr);
        for (const auto &t : transceivers) {
            if (watchedDtls)
                break;
            GstWebRTCRTPSender *sender = nullptr;
            g_object_get(t->handle(), "sender", &sender, nullptr);
            if (sender) {
                g_object_get(sender, "transport", &watchedDtls, nullptr);
                gst_object_unref(sender);
            }
        }
        if (watchedDtls)
            connectStateNotify(ctx, watchedDtls);
    }
    onTransportState();
}

void PeerConnectionPrivate::unwatchTransports()
{
    // The handlers hold the context, whose posts are detached on close.
    if (watchedSctp)
        gst_object_unref(std::exchange(watchedSctp, nullptr));
    if (watchedDtls)
        gst_object_unref(std::exchange(watchedDtls, nullptr));
}

void PeerConnectionPrivate::onTransportState()
{
    if (closed)
        return;
    if (watchedDtls) {
        GstWebRTCDTLSTransportState s = GST_WEBRTC_DTLS_TRANSPORT_STATE_NEW;
        g_object_get(watchedDtls, "state", &s, nullptr);
        if (s == GST_WEBRTC_DTLS_TRANSPORT_STATE_CONNECTED)
            dtlsWasConnected = true;
        else if (s == GST_WEBRTC_DTLS_TRANSPORT_STATE_FAILED)
            setState(PeerConnectionState::Failed);
        else if (s == GST_WEBRTC_DTLS_TRANSPORT_STATE_CLOSED && dtlsWasConnected)
            setState(PeerConnectionState::Closed); // the peer's close_notify
    }
    if (watchedSctp) {
        GstWebRTCSCTPTransportState s = GST_WEBRTC_SCTP_TRANSPORT_STATE_NEW;
        g_object_get(watchedSctp, "state", &s, nullptr);
        if (s == GST_WEBRTC_SCTP_TRANSPORT_STATE_CONNECTED)
            sctpWasConnected = true;
        else if (s == GST_WEBRTC_SCTP_TRANSPORT_STATE_CLOSED && sctpWasConnected)
            closeChannels(); // the association ended: no channel can carry data
    }
}

void PeerConnectionPrivate::closeChannels()
{
    for (const auto &channel : std::as_const(channels))
        if (channel)
            channelPrivate(*channel).setState(DataChannelState::Closed);
}

void sendDtlsCloseNotify(GstElement *pipeline)
{
    // dtlsenc answers the end of its input with a close_notify alert.
    forEachSinkPad(pipeline, "dtlsenc", [](GstPad *pad) { gst_pad_send_event(pad, gst_event_new_eos()); });
}

} // namespace webrtc
