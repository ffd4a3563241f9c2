#include "app/service/service_failure.h"

#include <QJsonDocument>
#include <QJsonObject>

ServiceFailure::ServiceFailure(Kind kind, QString detail, int status, QString code, QString message)
    : kind(kind), status(status), code(std::move(code)), message(std::move(message)),
      mWhat(QByteArray(failureKindName(kind)) + ": " + detail.toUtf8())
{
}

ServiceFailure ServiceFailure::fromStatus(int status, const QByteArray &body, const QString &request)
{
    QString code;
    QString message;
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (doc.isObject()) {
        const QJsonObject o = doc.object();
        if (const QJsonValue e = o.value(QLatin1String("error")); e.isString())
            message = e.toString();
        if (const QJsonValue c = o.value(QLatin1String("code")); c.isString())
            code = c.toString();
    }
    return ServiceFailure(failureKindOfStatus(status), QStringLiteral("%1 answered HTTP %2").arg(request).arg(status),
                          status, code, message);
}

ServiceFailure::Kind failureKindOfStatus(int status)
{
    using Kind = ServiceFailure::Kind;
    switch (status) {
    case 401: return Kind::unauthorized;
    case 403: return Kind::forbidden;
    case 404: return Kind::notFound;
    case 409: return Kind::conflict;
    case 502:
    case 503:
    case 504: return Kind::unavailable;
    default: return status >= 500 ? Kind::server : Kind::rejected;
    }
}

const char *failureKindName(ServiceFailure::Kind kind)
{
    using Kind = ServiceFailure::Kind;
    switch (kind) {
    case Kind::offline: return "offline";
    case Kind::timeout: return "timeout";
    case Kind::untrusted: return "untrusted";
    case Kind::unauthorized: return "unauthorized";
    case Kind::forbidden: return "forbidden";
    case Kind::notFound: return "notFound";
    case Kind::conflict: return "conflict";
    case Kind::rejected: return "rejected";
    case Kind::server: return "server";
    case Kind::unavailable: return "unavailable";
    case Kind::badReply: return "badReply";
    }
    return "unknown";
}
