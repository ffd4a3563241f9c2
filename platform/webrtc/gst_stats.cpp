// Turns webrtcbin's statistics structure into browser-style reports.
#include "platform/webrtc/peer_connection_p.h"

namespace webrtc {

namespace {

// Drops every '-' and '_' and raises the character that follows, so "round-trip-time" becomes
// "roundTripTime". Characters that follow no separator keep their case.
QString camelCase(const char *name)
{
    QString out;
    bool upper = false;
    for (const char *c = name; *c; ++c) {
        if (*c == '-' || *c == '_') {
            upper = true;
            continue;
        }
        out += upper ? QChar::fromLatin1(*c).toUpper() : QChar::fromLatin1(*c);
        upper = false;
    }
    return out;
}

// A number outside the list still gives a string, "unknown", so the report is kept.
// statsFromStructure compares the result with "inbound-rtp", so that spelling has to stay the same
// in both places.
QString statsType(gint type)
{
    switch (type) {
    case GST_WEBRTC_STATS_CODEC: return QStringLiteral("codec");
    case GST_WEBRTC_STATS_INBOUND_RTP: return QStringLiteral("inbound-rtp");
    case GST_WEBRTC_STATS_OUTBOUND_RTP: return QStringLiteral("outbound-rtp");
    case GST_WEBRTC_STATS_REMOTE_INBOUND_RTP: return QStringLiteral("remote-inbound-rtp");
    case GST_WEBRTC_STATS_REMOTE_OUTBOUND_RTP: return QStringLiteral("remote-outbound-rtp");
    case GST_WEBRTC_STATS_CSRC: return QStringLiteral("csrc");
    case GST_WEBRTC_STATS_PEER_CONNECTION: return QStringLiteral("peer-connection");
    case GST_WEBRTC_STATS_DATA_CHANNEL: return QStringLiteral("data-channel");
    case GST_WEBRTC_STATS_STREAM: return QStringLiteral("stream");
    case GST_WEBRTC_STATS_TRANSPORT: return QStringLiteral("transport");
    case GST_WEBRTC_STATS_CANDIDATE_PAIR: return QStringLiteral("candidate-pair");
    case GST_WEBRTC_STATS_LOCAL_CANDIDATE: return QStringLiteral("local-candidate");
    case GST_WEBRTC_STATS_REMOTE_CANDIDATE: return QStringLiteral("remote-candidate");
    case GST_WEBRTC_STATS_CERTIFICATE: return QStringLiteral("certificate");
    default: return QStringLiteral("unknown");
    }
}

// Switches on the fundamental type, because a concrete enum type would not equal G_TYPE_ENUM
// itself. Kinds without a case, such as nested structures, give an invalid QVariant, which
// toReport leaves out. A null string still gives a valid, empty value, so its field stays.
QVariant toVariant(const GValue *value)
{
    switch (G_TYPE_FUNDAMENTAL(G_VALUE_TYPE(value))) {
    // gboolean is a plain int; without the cast the report would hold a number instead of true or
    // false.
    case G_TYPE_BOOLEAN: return bool(g_value_get_boolean(value));
    case G_TYPE_INT: return g_value_get_int(value);
    case G_TYPE_UINT: return g_value_get_uint(value);
    case G_TYPE_INT64: return qint64(g_value_get_int64(value));
    case G_TYPE_UINT64: return quint64(g_value_get_uint64(value));
    case G_TYPE_DOUBLE: return g_value_get_double(value);
    case G_TYPE_FLOAT: return double(g_value_get_float(value));
    case G_TYPE_STRING: return QString::fromUtf8(g_value_get_string(value));
    case G_TYPE_ENUM: {
        // The nick can only be looked up while the enum's class is referenced, so the reference is
        // dropped after the text has been copied. A value the enum does not list is reported as
        // its number.
        GEnumClass *klass = G_ENUM_CLASS(g_type_class_ref(G_VALUE_TYPE(value)));
        GEnumValue *v = g_enum_get_value(klass, g_value_get_enum(value));
        QVariant out = v ? QVariant(QString::fromUtf8(v->value_nick)) : QVariant(g_value_get_enum(value));
        g_type_class_unref(klass);
        return out;
    }
    default: return {};
    }
}

QVariantMap toReport(const GstStructure *s)
{
    QVariantMap report;
    const int n = gst_structure_n_fields(s);
    for (int i = 0; i < n; ++i) {
        const char *name = gst_structure_nth_field_name(s, i);
        const GValue *value = gst_structure_get_value(s, name);
        // The kind of report goes through statsType instead of toVariant; a "type" field that is
        // not an enum is converted like the other fields.
        if (g_strcmp0(name, "type") == 0 && G_VALUE_HOLDS_ENUM(value)) {
            report.insert(QStringLiteral("type"), statsType(g_value_get_enum(value)));
            continue;
        }
        // Fields that cannot be converted are omitted, so a missing key means "not reported", not
        // zero.
        const QVariant v = toVariant(value);
        if (v.isValid())
            report.insert(camelCase(name), v);
    }
    return report;
}

} // namespace

// Each nested structure becomes one report, and the outer field names are dropped. Null statistics
// give an empty list.
StatsReport statsFromStructure(const GstStructure *stats, ReceiveCounters &counters)
{
    StatsReport out;
    if (!stats)
        return out;
    const int n = gst_structure_n_fields(stats);
    for (int i = 0; i < n; ++i) {
        const GValue *value = gst_structure_get_value(stats, gst_structure_nth_field_name(stats, i));
        // The type by its function rather than GST_VALUE_HOLDS_STRUCTURE's
        // variable: the application binds GStreamer lazily, and a variable
        // would have to be found as the library loads.
        if (!G_VALUE_HOLDS(value, gst_structure_get_type()))
            continue;
        QVariantMap report = toReport(gst_value_get_structure(value));
        if (report.value(QStringLiteral("type")) == QLatin1String("inbound-rtp")) {
            const guint ssrc = report.value(QStringLiteral("ssrc")).toUInt();
            // Held until the end of this block, because the entry found is read through the
            // iterator after the lookup. It is released before the report is appended.
            std::lock_guard lock(counters.mutex);
            const auto it = counters.bySsrc.find(ssrc);
            if (it != counters.bySsrc.end()) {
                report.insert(QStringLiteral("kind"), kindName(it->second.kind));
                // Replaces a "framesDecoded" that came with the structure, since insert overwrites
                // an equal key; audio streams get only their kind.
                if (it->second.kind == MediaKind::Video)
                    report.insert(QStringLiteral("framesDecoded"), it->second.framesDecoded);
            }
        }
        out << report;
    }
    return out;
}

} // namespace webrtc
