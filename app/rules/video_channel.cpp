/*
 * Reduces an address to its naming segment first, then tests what is left as a channel id and as a
 * handle. The order matters, because an id would also pass as a handle and lose its letter case.
 */
#include "app/rules/video_channel.h"

#include <QRegularExpression>

std::optional<QString> parseVideoChannel(const QString &text)
{
    static const QRegularExpression address(QStringLiteral("^(?:https?://)?(?:www\\.|m\\.)?youtube\\.com/(.+)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression separators(QStringLiteral("[/?#]"));
    static const QRegularExpression channelId(QStringLiteral("^UC[A-Za-z0-9_-]{22}$"));
    static const QRegularExpression handle(QStringLiteral("^@[A-Za-z0-9._-]{2,100}$"));

    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (const QRegularExpressionMatch m = address.match(t); m.hasMatch()) {
        // Splitting at "/", "?" and "#" drops tabs and query text: "youtube.com/@Some.Name/videos"
        // leaves "@Some.Name", which ends as "@some.name".
        const QStringList segments = m.captured(1).split(separators);
        const QString &first = segments.first();
        if (first.startsWith(QLatin1Char('@'))) {
            t = first;
        } else if (first == QLatin1String("channel") || first == QLatin1String("c") || first == QLatin1String("user")) {
            // These forms need a name after the first segment: "c/Name" gives "c/name", while
            // "channel/" alone gives none.
            if (segments.size() < 2 || segments.at(1).isEmpty())
                return std::nullopt;
            if (first == QLatin1String("channel"))
                return segments.at(1);
            return first + QLatin1Char('/') + segments.at(1).toLower();
        } else {
            return std::nullopt;
        }
    }
    if (channelId.match(t).hasMatch())
        return t;
    // A bare name is taken as a handle, so "Abc" becomes "@abc"; a single letter is too short and
    // gives none.
    if (!t.startsWith(QLatin1Char('@')))
        t.prepend(QLatin1Char('@'));
    if (handle.match(t).hasMatch())
        return t.toLower();
    return std::nullopt;
}
