/*
 * Moves VP8 to the front of the codec preference by editing the SDP as text. A first pass collects
 * the payload numbers mapped to VP8, a second those whose apt names one of them, and a third
 * rewrites the video lines. The order matters, since the later passes read the sets filled
 * earlier.
 */
#include "platform/webrtc/prefer_vp8_in_sdp.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

QString preferVp8InSdp(const QString &sdp)
{
    const QString separator = sdp.contains(QStringLiteral("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QStringList lines = sdp.split(separator); // empty strings between separators are lines too

    static const QRegularExpression rtpmap(QStringLiteral("^a=rtpmap:(\\d+) ([^/]+)/"));
    static const QRegularExpression aptFmtp(QStringLiteral("^a=fmtp:(\\d+) apt=(\\d+)"));

    QSet<QString> vp8;
    for (const QString &line : std::as_const(lines)) {
        const auto m = rtpmap.match(line);
        if (m.hasMatch() && m.captured(2).compare(QLatin1String("VP8"), Qt::CaseInsensitive) == 0)
            vp8.insert(m.captured(1));
    }
    if (vp8.isEmpty())
        return sdp;

    QSet<QString> rtx;
    for (const QString &line : std::as_const(lines)) {
        const auto m = aptFmtp.match(line);
        if (m.hasMatch() && vp8.contains(m.captured(2)))
            rtx.insert(m.captured(1));
    }

    for (QString &line : lines) {
        if (!line.startsWith(QLatin1String("m=video ")))
            continue;
        const QStringList fields = line.split(QLatin1Char(' '));
        if (fields.size() < 4)
            continue;
        QStringList preferred, rtxFields, rest;
        for (qsizetype i = 3; i < fields.size(); ++i) {
            const QString &pt = fields.at(i);
            if (vp8.contains(pt))
                preferred << pt;
            else if (rtx.contains(pt))
                rtxFields << pt;
            else
                rest << pt;
        }
        // Order inside each group is kept. With 96 as VP8 and 97 as its retransmission, the fields
        // "98 96 97" become "96 97 98". No number is added or lost.
        line = (fields.mid(0, 3) + preferred + rtxFields + rest).join(QLatin1Char(' '));
    }
    return lines.join(separator);
}
