#include "platform/webrtc/sdp_sections_p.h"

#include <QRegularExpression>

namespace webrtc {

SdpSections SdpSections::parse(const QString &sdp)
{
    SdpSections out;
    static const QRegularExpression lineBreak(QStringLiteral("\r?\n"));
    const QStringList lines = sdp.split(lineBreak);
    if (lines.isEmpty() || lines.first().trimmed() != QLatin1String("v=0"))
        return out;
    for (const QString &line : lines) {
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
        } else if (line.startsWith(QLatin1String("a=msid:"))) {
            const QString id = line.mid(7).section(QLatin1Char(' '), 0, 0).trimmed();
            if (!id.isEmpty() && id != QLatin1String("-"))
                out.sections.last().streamIds << id;
        }
    }
    out.valid = !out.sections.isEmpty();
    return out;
}

int SdpSections::indexOfMid(const QString &mid) const
{
    for (qsizetype i = 0; i < sections.size(); ++i)
        if (sections.at(i).mid == mid)
            return int(i);
    return -1;
}

} // namespace webrtc
