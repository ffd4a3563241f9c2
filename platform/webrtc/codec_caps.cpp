/*
 * Builds the RTP caps for the codecs a connection receives and sends, and keeps those of the
 * payload types in a session description. Video is received as VP8, plus H264 and VP9 where their
 * elements are installed, and sent as VP8 alone; audio is Opus both ways. OwnPayloads::set() turns
 * a description's sections into a map from payload type to caps, which capsFor() reads under the
 * same mutex.
 */
#include "platform/webrtc/peer_connection_p.h"

namespace webrtc {

namespace {

// The header extension that numbers every packet of the transport, so the
// receiver's feedback lets the sender estimate the bandwidth.
constexpr char kTransportWideCc[] = "http://www.ietf.org/id/draft-holmer-rmcat-transport-wide-cc-extensions-01";
constexpr int kTransportWideCcId = 3;

bool hasElement(const char *name)
{
    // The lookup returns a reference of its own, dropped at once; afterwards the pointer is only
    // compared with null.
    GstElementFactory *factory = gst_element_factory_find(name);
    if (factory)
        gst_object_unref(factory);
    return factory != nullptr;
}

GstStructure *videoCodec(const char *name, int payload)
{
    GstStructure *s = gst_structure_new("application/x-rtp", "media", G_TYPE_STRING, "video", "encoding-name",
                                        G_TYPE_STRING, name, "payload", G_TYPE_INT, payload, "clock-rate", G_TYPE_INT,
                                        90000, "rtcp-fb-nack", G_TYPE_BOOLEAN, TRUE, "rtcp-fb-nack-pli", G_TYPE_BOOLEAN,
                                        TRUE, "rtcp-fb-ccm-fir", G_TYPE_BOOLEAN, TRUE, "rtcp-fb-transport-cc",
                                        G_TYPE_BOOLEAN, TRUE, nullptr);
    // The id is part of the field's name: id 3 gives "extmap-3", with the extension's URI as its
    // value.
    const QByteArray extmap = "extmap-" + QByteArray::number(kTransportWideCcId);
    gst_structure_set(s, extmap.constData(), G_TYPE_STRING, kTransportWideCc, nullptr);
    return s;
}

// The caller owns the returned caps. Appending hands each structure over to them, so none is freed
// here. The payload numbers must differ from one another, since they tell the codecs apart.
GstCaps *videoCaps(bool vp8, bool h264, bool vp9)
{
    GstCaps *caps = gst_caps_new_empty();
    if (vp8)
        gst_caps_append_structure(caps, videoCodec("VP8", 96));
    if (h264) {
        // Constrained baseline, the profile every browser decodes and encodes.
        GstStructure *s = videoCodec("H264", 102);
        gst_structure_set(s, "packetization-mode", G_TYPE_STRING, "1", "profile-level-id", G_TYPE_STRING, "42e01f",
                          "level-asymmetry-allowed", G_TYPE_STRING, "1", nullptr);
        gst_caps_append_structure(caps, s);
    }
    if (vp9)
        gst_caps_append_structure(caps, videoCodec("VP9", 98));
    return caps;
}

// Two channels, as browsers require of Opus (a=rtpmap:111 OPUS/48000/2);
// without them a browser rejects the audio section.
GstCaps *opusCaps()
{
    return gst_caps_from_string(
        "application/x-rtp,media=audio,encoding-name=OPUS,payload=111,clock-rate=48000,encoding-params=(string)2");
}

} // namespace

GstCaps *receiveCodecCaps(MediaKind kind)
{
    if (kind == MediaKind::Audio)
        return opusCaps();
    // The registry is asked once per process; plug-ins installed later are not noticed.
    static const bool h264 = hasElement("rtph264depay") && hasElement("avdec_h264");
    static const bool vp9 = hasElement("rtpvp9depay") && hasElement("vp9dec");
    return videoCaps(true, h264, vp9);
}

// Returns empty for a codec outside the list. Names are compared in upper case because SDP treats
// them without regard to case: "opus" with type 111, rate 48000 and no parameters gives
// "application/x-rtp,media=audio,encoding-name=OPUS,payload=111,clock-rate=48000,encoding-params=(string)2".
QByteArray decodableRtpCaps(const QString &media, const SdpPayload &payload)
{
    const QString name = payload.encoding.toUpper();
    const bool video = media == QLatin1String("video");
    const bool known = video ? (name == QLatin1String("VP8") || name == QLatin1String("H264") || name == QLatin1String("VP9"))
                             : media == QLatin1String("audio") && name == QLatin1String("OPUS");
    if (!known)
        return {};
    QByteArray caps = "application/x-rtp,media=" + media.toLatin1() + ",encoding-name=" + name.toLatin1()
                      + ",payload=" + QByteArray::number(payload.type)
                      + ",clock-rate=" + QByteArray::number(payload.clockRate);
    if (!video)
        caps += ",encoding-params=(string)" + (payload.parameters.isEmpty() ? QByteArray("2") : payload.parameters.toLatin1());
    return caps;
}

void OwnPayloads::set(const SdpSections &sections)
{
    // Built before the lock is taken, so readers wait only for the move. The new map replaces the
    // old one whole.
    std::map<guint, QByteArray> caps;
    for (const SdpSection &section : sections.sections)
        for (const SdpPayload &payload : section.payloads) {
            const QByteArray c = decodableRtpCaps(section.media, payload);
            // A negative type would turn into a huge unsigned key. If a type occurs twice, emplace
            // keeps the first.
            if (!c.isEmpty() && payload.type >= 0)
                caps.emplace(guint(payload.type), c);
        }
    std::lock_guard lock(m_mutex);
    m_caps = std::move(caps);
}

QByteArray OwnPayloads::capsFor(guint type)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_caps.find(type);
    // Returned as a copy made under the lock, so it stays valid when set() replaces the map.
    return it == m_caps.end() ? QByteArray() : it->second;
}

GstCaps *sendCodecCaps(MediaKind kind, guint ssrc)
{
    GstCaps *caps = kind == MediaKind::Audio ? opusCaps() : videoCaps(true, false, false);
    // Announced in the description (a=ssrc), so the other side can tell this
    // stream from the others of the bundle even before its first packet.
    for (guint i = 0; i < gst_caps_get_size(caps); ++i)
        gst_structure_set(gst_caps_get_structure(caps, i), "ssrc", G_TYPE_UINT, ssrc, nullptr);
    return caps;
}

} // namespace webrtc
