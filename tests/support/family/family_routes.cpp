/*
 * Turns request bodies into JSON, builds replies and picks the handler that answers a request.
 * FamilyRoutes keeps exact paths in a map and "*" paths as split segments in a list; add() fills
 * one or the other, and answer() tries the map first, then the list from its newest entry back.
 * Methods are stored and looked up in upper case.
 */
#include "tests/support/family/family_routes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QJsonValue FamilyRequest::json() const
{
    QJsonParseError error;
    // QJsonDocument wants an array or object at the top, so the body is wrapped: 30 is parsed as
    // [30] and comes back as 30. The size check refuses 1,2, which wraps into a valid array of
    // two.
    const QJsonDocument doc = QJsonDocument::fromJson("[" + body + "]", &error);
    if (body.isEmpty() || error.error != QJsonParseError::NoError || doc.array().size() != 1)
        return QJsonValue(QJsonValue::Undefined);
    return doc.array().at(0);
}

FamilyReply FamilyReply::json(const QJsonValue &value, int status)
{
    // The same wrapping in reverse: true is written as [true], and cutting the first and last byte
    // leaves true.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return raw(status, wrapped.mid(1, wrapped.size() - 2), "application/json");
}

FamilyReply FamilyReply::raw(int status, QByteArray body, QByteArray contentType)
{
    FamilyReply reply;
    reply.status = status;
    reply.body = std::move(body);
    if (!contentType.isEmpty())
        reply.headers.append({"Content-Type", std::move(contentType)});
    return reply;
}

FamilyReply FamilyReply::empty(int status)
{
    FamilyReply reply;
    reply.status = status;
    return reply;
}

FamilyReply FamilyReply::error(int status, const QString &message)
{
    return json(QJsonObject{{QStringLiteral("error"), message}}, status);
}

FamilyReply &FamilyReply::heldBy(std::shared_ptr<ReplyHold> h)
{
    hold = std::move(h);
    return *this;
}

FamilyReply &FamilyReply::delayed(int ms)
{
    delayMs = ms;
    return *this;
}

FamilyReply &FamilyReply::withFault(Fault f)
{
    fault = f;
    return *this;
}

FamilyReply &FamilyReply::withHeader(QByteArray name, QByteArray value)
{
    // Appends without replacing, so a name that is already there goes out twice.
    headers.append({std::move(name), std::move(value)});
    return *this;
}

void FamilyRoutes::add(const QByteArray &method, const QString &path, FamilyHandler handler)
{
    if (!isPattern(path)) {
        mRoutes.insert({method.toUpper(), path}, std::move(handler));
        return;
    }
    // Inserting into the map replaces an old route, but the list would keep it. Removing first and
    // then appending also makes a re-registered pattern the newest.
    remove(method, path);
    mPatterns.append({method.toUpper(), path.split(QLatin1Char('/')), std::move(handler)});
}

void FamilyRoutes::add(const QByteArray &method, const QString &path, FamilyReply reply)
{
    // Requests get copies of the reply, but the copies share one ReplyHold.
    add(method, path, [reply](const FamilyRequest &) { return reply; });
}

void FamilyRoutes::remove(const QByteArray &method, const QString &path)
{
    mRoutes.remove({method.toUpper(), path});
    const QStringList segments = path.split(QLatin1Char('/'));
    mPatterns.removeIf([&](const Pattern &p) { return p.method == method.toUpper() && p.segments == segments; });
}

void FamilyRoutes::clear()
{
    mRoutes.clear();
    mPatterns.clear();
}

std::optional<FamilyReply> FamilyRoutes::answer(const FamilyRequest &request) const
{
    const QByteArray method = request.method.toUpper();
    const auto it = mRoutes.constFind({method, request.path});
    if (it != mRoutes.cend())
        return (*it)(request);
    const QStringList segments = request.path.split(QLatin1Char('/'));
    for (auto p = mPatterns.crbegin(); p != mPatterns.crend(); ++p) {
        if (p->method != method || p->segments.size() != segments.size())
            continue;
        bool matches = true;
        for (qsizetype i = 0; i < segments.size() && matches; ++i)
            matches = p->segments.at(i) == QLatin1String("*") ? !segments.at(i).isEmpty() : p->segments.at(i) == segments.at(i);
        if (matches)
            return p->handler(request);
    }
    return std::nullopt;
}
