#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrlQuery>

#include <functional>
#include <memory>
#include <optional>

// One request as it reached the family-service double.
struct FamilyRequest {
    QByteArray method;
    QString path;                          // without the query
    QUrlQuery query;
    QMap<QByteArray, QByteArray> headers;  // names in lower case
    QByteArray body;

    QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
    QString queryValue(const QString &key) const { return query.queryItemValue(key, QUrl::FullyDecoded); }
    // The path's segment at index (0 is "v1"), or empty.
    QString segment(int index) const { return path.split(QLatin1Char('/'), Qt::SkipEmptyParts).value(index); }
    // The body as JSON; undefined when it is empty or not JSON.
    QJsonValue json() const;
};

// What the double answers, including faults the client must survive. The
// mid-body faults need a body of at least two bytes.
class ReplyHold;

struct FamilyReply {
    enum class Fault {
        None,
        CloseWithoutReply, // close the connection instead of answering
        DropMidBody,       // announce the whole body, send half, then close
        ResetMidBody,      // announce the whole body, send half, then abort (reset)
    };

    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    int delayMs = 0;
    Fault fault = Fault::None;
    std::shared_ptr<ReplyHold> hold; // written only once released

    static FamilyReply json(const QJsonValue &value, int status = 200);
    static FamilyReply raw(int status, QByteArray body, QByteArray contentType = "text/plain; charset=utf-8");
    static FamilyReply empty(int status = 204);
    static FamilyReply error(int status, const QString &message); // {"error": message}

    FamilyReply &delayed(int ms);
    FamilyReply &withFault(Fault f);
    FamilyReply &heldBy(std::shared_ptr<ReplyHold> h);
    FamilyReply &withHeader(QByteArray name, QByteArray value);
};

using FamilyHandler = std::function<FamilyReply(const FamilyRequest &)>;

// Routes registered by tests: method + path -> reply or handler. A path
// segment "*" matches any one segment ("/v1/devices/*/ring"). Exact paths
// answer before patterns; among patterns the most recently registered one
// that matches wins, and so does the latest route for the same method and
// path.
class FamilyRoutes {
public:
    void add(const QByteArray &method, const QString &path, FamilyHandler handler);
    void add(const QByteArray &method, const QString &path, FamilyReply reply);
    void remove(const QByteArray &method, const QString &path);
    void clear();

    std::optional<FamilyReply> answer(const FamilyRequest &request) const;

private:
    struct Pattern {
        QByteArray method;
        QStringList segments;
        FamilyHandler handler;
    };
    static bool isPattern(const QString &path) { return path.split(QLatin1Char('/')).contains(QStringLiteral("*")); }

    QMap<QPair<QByteArray, QString>, FamilyHandler> mRoutes;
    QList<Pattern> mPatterns;
};
