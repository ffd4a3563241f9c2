#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>

#include <algorithm>

// Version texts of the programs in the update manifest. Inline, so that
// the shell's own copy of isValidVersion and compareVersions (same rules)
// links beside these until one of the two is removed.

// Trimmed, cut before the first blank, "+" or "-", then ^\d+(\.\d+)*$ split
// at the dots; anything else (or a part too long for 64 bits) gives an
// empty list. "2.1.0-beta" and "2.1.0+45" both give 2, 1, 0.
inline QList<qint64> parseVersionParts(const QString &version)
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

// At least one part greater than 0.
inline bool isValidVersion(const QString &version)
{
    const QList<qint64> parts = parseVersionParts(version);
    return std::any_of(parts.cbegin(), parts.cend(), [](qint64 p) { return p > 0; });
}

// Negative, zero or positive as a is older than, equal to or newer than b;
// a missing part counts as 0. A text without parts is older than one with
// parts (all of them 0 included).
inline int compareVersions(const QString &a, const QString &b)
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
