#include "app/live/file_transfer_protocol.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <stdexcept>

namespace {

QString textForm(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const double d = value.toDouble();
        if (std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 9.0e15)
            return QString::number(qint64(d));
        return QString::number(d);
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return QStringLiteral("null");
    default:
        return QString::fromUtf8(QJsonDocument::fromVariant(value.toVariant()).toJson(QJsonDocument::Compact));
    }
}

std::optional<qint64> truncated(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    if (!std::isfinite(d))
        return std::nullopt;
    if (d >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (d <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return qint64(std::trunc(d));
}

bool isReservedDeviceName(const QString &name)
{
    static const QRegularExpression reserved(QStringLiteral("^(con|prn|aux|nul|com[0-9]|lpt[0-9])(\\..*)?$"),
                                             QRegularExpression::CaseInsensitiveOption |
                                                 QRegularExpression::DotMatchesEverythingOption);
    return reserved.match(name).hasMatch();
}

bool isBidiControl(char16_t u)
{
    return u == 0x061c || u == 0x200e || u == 0x200f || (u >= 0x202a && u <= 0x202e) || (u >= 0x2066 && u <= 0x2069);
}

// The first characters of `s` whose UTF-8 form fits in `bytes`, and at most
// `units` UTF-16 units, never splitting a surrogate pair.
QString fittingLeft(const QString &s, qsizetype units, qsizetype bytes)
{
    qsizetype used = 0;
    qsizetype i = 0;
    while (i < s.size() && i < units) {
        const bool pair = s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate();
        const char16_t u = s.at(i).unicode();
        const qsizetype size = pair ? 4 : u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
        const qsizetype step = pair ? 2 : 1;
        if (used + size > bytes || i + step > units)
            break;
        used += size;
        i += step;
    }
    return s.left(i);
}

// The extension with its dot: from the last dot that is not the first character.
qsizetype extensionStart(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? dot : -1;
}

// True when something stands at `path`; errors other than "not there" throw.
bool standsThere(const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0)
        return true;
    if (errno == ENOENT)
        return false;
    throw std::runtime_error("Cannot check existence of file");
}

bool taken(const QString &path)
{
    return standsThere(path) || standsThere(path + QStringLiteral(".part"));
}

} // namespace

std::optional<FileProtocolMessage> parseFileProtocolMessage(const QByteArray &text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    if (o.value(QLatin1String("t")) != QLatin1String("file"))
        return std::nullopt;
    FileProtocolMessage m;
    m.op = o.value(QLatin1String("op")).toString();
    m.id = textForm(o.value(QLatin1String("id")));
    const QJsonValue name = o.value(QLatin1String("name"));
    m.name = name.isUndefined() || name.isNull() ? QStringLiteral("file") : textForm(name);
    m.size = truncated(o.value(QLatin1String("size"))).value_or(0);
    m.bytes = truncated(o.value(QLatin1String("bytes")));
    if (o.value(QLatin1String("path")).isString())
        m.path = o.value(QLatin1String("path")).toString();
    const QJsonValue reason = o.value(QLatin1String("reason"));
    if (!reason.isUndefined() && !reason.isNull())
        m.reason = textForm(reason);
    return m;
}

QString safeLocalName(const QString &name)
{
    QString s = name;
    const qsizetype cut = qMax(s.lastIndexOf(QLatin1Char('/')), s.lastIndexOf(QLatin1Char('\\')));
    if (cut >= 0)
        s = s.mid(cut + 1);
    for (QChar &c : s) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == '<' || u == '>' || u == ':' || u == '"' || u == '|' || u == '?' || u == '*' || isBidiControl(u))
            c = QLatin1Char('_');
    }
    s = s.trimmed();
    static const QRegularExpression edges(QStringLiteral("^[. ]+|[. ]+$"));
    s.remove(edges);
    if (isReservedDeviceName(s))
        s.prepend(QLatin1Char('_'));
    if (s.isEmpty())
        return QStringLiteral("file");
    constexpr qsizetype kMax = 120;
    if (s.size() > kMax || s.toUtf8().size() > kMaxNameBytes) {
        const qsizetype dot = extensionStart(s);
        const QString ext = dot > 0 && s.size() - dot <= 10 ? s.mid(dot) : QString();
        const QString stem = ext.isEmpty() ? s : s.left(dot);
        s = fittingLeft(stem, kMax - ext.size(), kMaxNameBytes - ext.toUtf8().size()) + ext;
    }
    return s;
}

QString shownRemoteName(QString name)
{
    for (QChar &c : name) {
        if (isBidiControl(c.unicode()))
            c = QLatin1Char('_');
    }
    return name;
}

QString uniqueFilePath(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    const QString first = dir.filePath(name);
    if (!taken(first))
        return first;
    const qsizetype dot = extensionStart(name);
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString ext = dot > 0 ? name.mid(dot) : QString();
    for (int n = 2; n <= 9999; ++n) {
        const QString candidate = dir.filePath(QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(ext));
        if (!taken(candidate))
            return candidate;
    }
    return dir.filePath(QStringLiteral("%1-%2").arg(QDateTime::currentMSecsSinceEpoch()).arg(name));
}
