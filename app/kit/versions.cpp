/*
 * Turns version texts into lists of numbers and compares them part by part. The validity check and
 * the comparison share one parser, so a text it rejects counts as an empty list in both.
 */
#include "app/kit/versions.h"

#include <QRegularExpression>

QList<qint64> versionParts(const QString &version)
{
    QString text = version.trimmed();
    // " 1.4.2+7" is trimmed and cut to "1.4.2", giving 1, 4, 2. A text that starts with "-" is cut
    // to nothing, which the pattern below refuses.
    const qsizetype cut = text.indexOf(QRegularExpression(QStringLiteral("[\\s+\\-]")));
    if (cut >= 0)
        text.truncate(cut);
    static const QRegularExpression pattern(QStringLiteral("\\A[0-9]+(\\.[0-9]+)*\\z"));
    if (!pattern.match(text).hasMatch())
        return {};
    QList<qint64> parts;
    for (const QString &part : text.split(QLatin1Char('.'))) {
        bool ok = false;
        const qint64 n = part.toLongLong(&ok);
        // More digits than a 64-bit number holds: not a version we can compare.
        if (!ok)
            return {};
        parts.append(n);
    }
    return parts;
}

bool isValidVersion(const QString &version)
{
    const QList<qint64> parts = versionParts(version);
    return std::any_of(parts.cbegin(), parts.cend(), [](qint64 p) { return p > 0; });
}

int compareVersions(const QString &a, const QString &b)
{
    const QList<qint64> pa = versionParts(a);
    const QList<qint64> pb = versionParts(b);
    const qsizetype n = std::max(pa.size(), pb.size());
    for (qsizetype i = 0; i < n; ++i) {
        const qint64 x = i < pa.size() ? pa[i] : 0;
        const qint64 y = i < pb.size() ? pb[i] : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    // Reached only when all padded parts are equal: "1.2" against "1.2.0" goes on to 0, while
    // "0.0" against "abc" gives 1.
    if (pa.isEmpty() != pb.isEmpty())
        return pa.isEmpty() ? -1 : 1;
    return 0;
}
