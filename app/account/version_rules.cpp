#include "app/account/version_rules.h"

#include <QRegularExpression>

#include <algorithm>

QList<qint64> parseVersionParts(const QString &version)
{
    static const QRegularExpression cut(QStringLiteral("[\\s+\\-]"));
    static const QRegularExpression pattern(QStringLiteral("\\A[0-9]+(\\.[0-9]+)*\\z"));
    QString text = version.trimmed();
    const qsizetype at = text.indexOf(cut);
    if (at >= 0)
        text.truncate(at);
    if (!pattern.match(text).hasMatch())
        return {};
    QList<qint64> parts;
    for (const QString &part : text.split(QLatin1Char('.'))) {
        bool ok = false;
        const qint64 n = part.toLongLong(&ok);
        if (!ok)
            return {}; // too long for 64 bits
        parts.append(n);
    }
    return parts;
}

bool isValidVersion(const QString &version)
{
    const QList<qint64> parts = parseVersionParts(version);
    return std::any_of(parts.cbegin(), parts.cend(), [](qint64 p) { return p > 0; });
}

int compareVersions(const QString &a, const QString &b)
{
    const QList<qint64> pa = parseVersionParts(a);
    const QList<qint64> pb = parseVersionParts(b);
    const qsizetype n = std::max(pa.size(), pb.size());
    for (qsizetype i = 0; i < n; ++i) {
        const qint64 x = i < pa.size() ? pa[i] : 0;
        const qint64 y = i < pb.size() ? pb[i] : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (pa.isEmpty() != pb.isEmpty())
        return pa.isEmpty() ? -1 : 1;
    return 0;
}
