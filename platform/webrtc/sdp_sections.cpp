/*
 * Reads the parts of an SDP that the layer needs, and can move an offer's data section to the
 * front. Parsing is one pass over the lines, in which each attribute belongs to the latest "m="
 * line above it. The reordering works on the raw text instead of the parsed form, so lines it does
 * not need to change survive as written.
 */
#include "platform/webrtc/sdp_sections_p.h"

#include <QRegularExpression>

namespace webrtc {

SdpSections SdpSections::parse(const QString &sdp)
{
    SdpSections out;
    static const QRegularExpression lineBreak(QStringLiteral("\r?\n"));
    const QStringList lines = sdp.split(lineBreak);
    // Anything that does not start as an SDP gives an empty result with valid still false.
    if (lines.isEmpty() || lines.first().trimmed() != QLatin1String("v=0"))
        return out;
    for (const QString &line : lines) {
        // Checked ahead of the section logic because these may stand in the session part, before
        // the first "m=" line. The first value found wins; later sections cannot replace it.
        if (line.startsWith(QLatin1String("a=ice-ufrag:")) && out.iceUfrag.isEmpty())
            out.iceUfrag = line.mid(12).trimmed().toUtf8();
        else if (line.startsWith(QLatin1String("a=ice-pwd:")) && out.icePwd.isEmpty())
            out.icePwd = line.mid(10).trimmed().toUtf8();
        if (line.startsWith(QLatin1String("m="))) {
            SdpSection s;
            s.media = line.mid(2).section(QLatin1Char(' '), 0, 0);
            out.sections << s;
        } else if (out.sections.isEmpty()) {
            continue;
        } else if (line.startsWith(QLatin1String("a=mid:"))) {
            out.sections.last().mid = line.mid(6).trimmed();
        } else if (line.startsWith(QLatin1String("a=rtpmap:"))) {
            // "a=rtpmap:<type> <encoding>/<clock rate>[/<parameters>]"
            const QString map = line.mid(9).trimmed();
            // For "111 opus/48000/2" the type is 111 and this list is opus, 48000, 2. Missing
            // parts read as empty or 0, so a malformed line is refused by the check below.
            const QStringList codec = map.section(QLatin1Char(' '), 1).split(QLatin1Char('/'));
            bool numeric = false;
            SdpPayload payload;
            payload.type = map.section(QLatin1Char(' '), 0, 0).toInt(&numeric);
            payload.encoding = codec.value(0);
            payload.clockRate = codec.value(1).toInt();
            payload.parameters = codec.value(2);
            if (numeric && !payload.encoding.isEmpty() && payload.clockRate > 0)
                out.sections.last().payloads << payload;
        } else if (line.startsWith(QLatin1String("a=msid:"))) {
            // Only the stream id, the first word, is kept. A "-" means the track belongs to no
            // stream.
            const QString id = line.mid(7).section(QLatin1Char(' '), 0, 0).trimmed();
            if (!id.isEmpty() && id != QLatin1String("-"))
                out.sections.last().streamIds << id;
        }
    }
    out.valid = !out.sections.isEmpty();
    return out;
}

// The first match in section order wins if two sections use the same number.
SdpPayload SdpSections::payload(int type) const
{
    for (const SdpSection &section : sections)
        for (const SdpPayload &p : section.payloads)
            if (p.type == type)
                return p;
    return {};
}

QString dataSectionFirst(const QString &offer)
{
    const QString separator = offer.contains(QStringLiteral("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    const QStringList lines = offer.split(separator);
    // The session part, then one block of lines per media section.
    QStringList session;
    QList<QStringList> blocks;
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("m=")))
            blocks.append(QStringList{line});
        else if (blocks.isEmpty())
            session << line;
        else
            blocks.last() << line;
    }
    qsizetype data = -1;
    for (qsizetype i = 0; i < blocks.size(); ++i)
        if (blocks.at(i).first().startsWith(QLatin1String("m=application ")))
            data = i;
    // Covers both -1, no data section, and 0, already in front.
    if (data <= 0)
        return offer;
    // The final separator leaves an empty last line, which stays last.
    QString tail;
    // Taken off before the blocks move: if the data section is last, the empty line would
    // otherwise travel with it into the middle of the text.
    if (!blocks.last().isEmpty() && blocks.last().last().isEmpty()) {
        blocks.last().removeLast();
        tail = separator;
    }
    QStringList first = blocks.takeAt(data);
    QStringList fields = first.first().split(QLatin1Char(' '));
    // The port and the bundle-only mark change together. Port 0 is allowed with that mark, but
    // without it means a rejected section.
    if (fields.size() > 1)
        fields[1] = QStringLiteral("9");
    first[0] = fields.join(QLatin1Char(' '));
    first.removeAll(QStringLiteral("a=bundle-only"));
    QString mid;
    for (const QString &line : std::as_const(first))
        if (line.startsWith(QLatin1String("a=mid:")))
            mid = line.mid(6);
    blocks.prepend(first);
    for (QString &line : session) {
        // Without a mid the section cannot be named in the group, so the group line stays as it
        // is.
        if (!line.startsWith(QLatin1String("a=group:BUNDLE ")) || mid.isEmpty())
            continue;
        QStringList mids = line.mid(15).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Only a group that already lists the data section is rewritten: with mid 2, "0 1 2"
        // becomes "2 0 1".
        if (mids.removeAll(mid) > 0)
            line = QStringLiteral("a=group:BUNDLE ") + (QStringList{mid} + mids).join(QLatin1Char(' '));
    }
    QStringList out = session;
    for (const QStringList &block : std::as_const(blocks))
        out += block;
    return out.join(separator) + tail;
}

// Returns -1 when no section has that mid.
int SdpSections::indexOfMid(const QString &mid) const
{
    for (qsizetype i = 0; i < sections.size(); ++i)
        if (sections.at(i).mid == mid)
            return int(i);
    return -1;
}

} // namespace webrtc
