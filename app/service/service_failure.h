#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// The one failure of a request to the family service, whatever went wrong:
// no connection, no answer in time, an unsuccessful status, or a reply that
// cannot be read. `code` and `message` are the service's own ("code" and
// "error" of an error reply), empty when it gave none; they are for the
// few places that act on them and for logs. What a parent is told comes from
// userText() in the catalogue layer, never from what() or the service.
class ServiceFailure : public std::exception {
public:
    enum class Kind {
        offline,      // no complete reply: refused, reset, closed, unreachable
        timeout,      // no reply in the time allowed
        untrusted,    // the service's certificate was not accepted
        unauthorized, // 401
        forbidden,    // 403
        notFound,     // 404
        conflict,     // 409
        rejected,     // any other status from 300 to 499
        server,       // 500 and the other statuses of 500 or above
        unavailable,  // 502, 503, 504
        badReply,     // a reply that is not what the request expects
    };

    ServiceFailure(Kind kind, QString detail, int status = 0, QString code = {}, QString message = {});

    // The failure of a complete reply with a status of 300 or above; reads
    // "error" and "code" texts from a JSON object body.
    static ServiceFailure fromStatus(int status, const QByteArray &body, const QString &request);
    static ServiceFailure badReply(const QString &detail) { return ServiceFailure(Kind::badReply, detail); }

    // For logs: what happened, with the request. Not for the parent.
    const char *what() const noexcept override { return mWhat.constData(); }
    QString detail() const { return QString::fromUtf8(mWhat); }

    bool hasServiceMessage() const { return !message.isEmpty(); }

    Kind kind;
    int status; // the HTTP status; 0 when no reply arrived
    QString code;
    QString message;

private:
    QByteArray mWhat;
};

// The kind a status of 300 or above maps to.
ServiceFailure::Kind failureKindOfStatus(int status);
const char *failureKindName(ServiceFailure::Kind kind);
