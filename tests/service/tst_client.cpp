/*
 * Runs the service client against a local TLS service double and checks certificate pinning, the
 * mapping of replies and faults to failures, the headers, queries and size limit, and the realtime
 * socket's trust. The test CA and texts are set once for the process, while each test gets a new
 * double whose address reaches the client through an environment variable. Calls go through a
 * helper that waits for them and stores their value or exception. Several tests repeat a call
 * through the FlatJson reader and expect the same result.
 */
#include "app/service/pinned_trust_store.h"
#include "app/service/realtime_socket.h"
#include "app/service/service_client.h"
#include "app/service/service_failure.h"
#include "app/service/service_texts.h"
#include "tests/support/family/family_service_double.h"
#include "tests/support/family/family_tls_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <stdexcept>
#include <QWebSocket>

#include <qcoro/qcorotask.h>

#include <memory>

namespace {

// The result of one awaited call: its value or the exception it threw.
struct Outcome {
    // Empty after a throw, but also after a successful reply with no body, so a test must look at
    // error to tell the two apart.
    std::optional<QJsonValue> value;
    std::exception_ptr error;

    // An exception_ptr cannot be inspected directly, so it is rethrown to find its type. The
    // result is empty both when nothing was thrown and when the exception was of another type,
    // which is why some tests also look at error for their message.
    std::optional<ServiceFailure> failure() const
    {
        if (!error)
            return std::nullopt;
        try {
            std::rethrow_exception(error);
        } catch (const ServiceFailure &e) {
            return e;
        } catch (...) {
        }
        return std::nullopt;
    }
};

// Turns a throw into data, so that a test can compare it like a value. The task is moved in
// because a QCoro task cannot be copied.
QCoro::Task<Outcome> capture(QCoro::Task<std::optional<QJsonValue>> task)
{
    Outcome outcome;
    try {
        outcome.value = co_await std::move(task);
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
}

// Lets a test see whether a call has ended without waiting for it. The flag is written when the
// call ends, so the bool must live until then.
QCoro::Task<Outcome> captureAndFlag(QCoro::Task<std::optional<QJsonValue>> task, bool *done)
{
    Outcome outcome = co_await capture(std::move(task));
    *done = true;
    co_return outcome;
}

// Blocks in a nested event loop until the call ends. The call's exception is found in the outcome
// and is not thrown from here.
Outcome await(QCoro::Task<std::optional<QJsonValue>> task)
{
    return QCoro::waitFor(capture(std::move(task)));
}

// The reply as serviceCallFlat reads it, as a QJsonValue.
QCoro::Task<std::optional<QJsonValue>> flatValue(ServiceClient client, HttpMethod method, QString path)
{
    // The client and the path are copies kept in the coroutine's frame, so they are still there
    // after the wait even if the caller passed temporaries.
    const std::optional<FlatJson> json = co_await client.serviceCallFlat(method, path);
    if (!json)
        co_return std::nullopt;
    co_return json->root().toQJsonValue();
}

// The lambda keeps its own copy of the token, so the provider may outlive the string it was made
// from.
TokenProvider fixedToken(const QString &token)
{
    return [token]() -> QCoro::Task<std::optional<QString>> { co_return token; };
}

// QJsonDocument takes an object or an array at the top level, so the text is wrapped in a list and
// its first item taken: 42 is read as [42] and gives 42. Text that does not parse gives an
// undefined value, not an error.
QJsonValue parse(const QByteArray &json)
{
    return QJsonDocument::fromJson("[" + json + "]").array().at(0);
}

// A canned error reply together with the text a user should see for it: the service's own words,
// or the general text for the status.
struct ErrorRow {
    int status;
    QByteArray body;
    QByteArray contentType;
    QString message;
};

} // namespace

// The data tables store these types in QVariant, which needs them declared as metatypes. The macro
// has to stand at global scope, hence after the namespace ends.
Q_DECLARE_METATYPE(ErrorRow)
Q_DECLARE_METATYPE(FamilyReply::Fault)

class TestServiceClient : public QObject {
    Q_OBJECT

    std::unique_ptr<FamilyTlsFixture> mTls;
    // Made anew for each test, so routes and recorded requests do not carry over. It takes its
    // certificate from mTls, which must therefore be set up first.
    std::unique_ptr<FamilyServiceDouble> mService;

    // The variable holds for the whole process. A test that points at another service relies on
    // init() to point back before the next one.
    void pointAt(const FamilyServiceDouble &service) { qputenv("TLM_SERVICE_URL", service.baseUrl().toUtf8()); }

private Q_SLOTS:
    void initTestCase()
    {
        mTls = std::make_unique<FamilyTlsFixture>();
        QVERIFY2(mTls->isValid(), qPrintable(mTls->errorText()));
        // The pinned store is built once per process: point it at the test CA first.
        qputenv("TLM_SERVICE_CA", mTls->caPemPath().toUtf8());
        // Drops a value inherited from the shell that runs the tests; the URL table sets its own
        // and removes it again.
        qunsetenv("TLM_SERVICE_DOMAIN");
        // Fixed texts make the expected messages predictable. The first function gives the
        // language, seen later as accept-language "en"; the second gives one phrase for
        // unavailable and otherwise shows the number, so 404 reads "HTTP error 404".
        setServiceTexts({[] { return QStringLiteral("en"); }, [](const ServiceFailure &f) {
                             return f.kind == ServiceFailure::Kind::unavailable ? QStringLiteral("Service unavailable")
                                                                                : QStringLiteral("HTTP error %1").arg(f.status);
                         }});
    }

    void init()
    {
        mService = std::make_unique<FamilyServiceDouble>(mTls->serverConfiguration());
        QVERIFY(mService->listen());
        pointAt(*mService);
    }

    void cleanup() { mService.reset(); }

    void pinnedTrustAcceptsTheServiceCertificate()
    {
        // The store must hold the test CA and nothing else, and the transport must carry that same
        // list. The call that follows then succeeds through this CA alone, not through the
        // platform's roots.
        QCOMPARE(pinnedTrustStore(), QList<QSslCertificate>{mTls->caCertificate()});
        ServiceClient client(fixedToken("t"));
        QVERIFY(client.transport()->isPinned());
        QCOMPARE(client.transport()->sslConfiguration().caCertificates(), QList<QSslCertificate>{mTls->caCertificate()});

        const Outcome outcome = await(client.serviceCall("GET", "/v1/family"));
        QVERIFY(!outcome.error);
        QVERIFY(outcome.value);
        QCOMPARE(outcome.value->toObject().value("devices").toArray().size(), 3);
        QCOMPARE(outcome.value->toObject(), mService->state().family);
    }

    void pinnedTrustRejectsAnotherCaEvenWhenTheDefaultTrustsIt()
    {
        FamilyServiceDouble other(mTls->otherServerConfiguration());
        QVERIFY(other.listen());

        // Make the platform's default trust accept the other CA: a pinned
        // client must still refuse it, a default one must not.
        const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
        QSslConfiguration widened = saved;
        widened.addCaCertificate(mTls->otherCaCertificate());
        QSslConfiguration::setDefaultConfiguration(widened);
        // The default configuration is shared by the whole process, and a failed check returns
        // from the test at once, so a scope guard puts the old one back.
        auto restore = qScopeGuard([&] { QSslConfiguration::setDefaultConfiguration(saved); });

        // Proves first that the widened default trust works: an unpinned client gets a 200 from
        // the other service. The refusal further down can then be put down to pinning and not to a
        // broken certificate.
        const auto unpinned = createServiceHttpClient(QUrl("https://localhost/"));
        QVERIFY(!unpinned->isPinned());
        const HttpReply reply = QCoro::waitFor(
            unpinned->send("GET", QUrl(QStringLiteral("https://localhost:%1/v1/family").arg(other.port())), {}, {}));
        QCOMPARE(reply.status, 200);
        // Forgets the unpinned client's request, so that the empty list checked at the end speaks
        // for the pinned client alone.
        other.clearRequests();

        pointAt(other);
        ServiceClient client(fixedToken("t"));
        QVERIFY(client.transport()->isPinned());
        const Outcome outcome = await(client.serviceCall("GET", "/v1/family"));
        const auto failure = outcome.failure();
        QVERIFY(failure);
        QCOMPARE(failure->kind, ServiceFailure::Kind::untrusted);
        // The handshake failed before HTTP began, so there is no status to report and the other
        // service has seen no request.
        QCOMPARE(failure->status, 0);
        QVERIFY(other.requests().isEmpty());
    }

    void unsuccessfulReplyMapsToOneError_data()
    {
        QTest::addColumn<ErrorRow>("row");
        const QByteArray json = "application/json";
        const QByteArray html = "text/html";
        const QByteArray page = "<html><body><h1>Bad gateway</h1></body></html>";
        QTest::newRow("error text of a JSON body") << ErrorRow{404, "{\"error\":\"not found\"}", json, "not found"};
        QTest::newRow("error text on 401") << ErrorRow{401, "{\"error\":\"token expired\"}", json, "token expired"};
        // The error member counts when it is a string. A number, as here, or a null, as in the
        // next row, gives way to the text for the status.
        QTest::newRow("error that is a number") << ErrorRow{400, "{\"error\":42}", json, "HTTP error 400"};
        QTest::newRow("error that is null") << ErrorRow{403, "{\"error\":null}", json, "HTTP error 403"};
        QTest::newRow("JSON object without error") << ErrorRow{409, "{\"message\":\"x\"}", json, "HTTP error 409"};
        QTest::newRow("JSON array body") << ErrorRow{422, "[\"error\"]", json, "HTTP error 422"};
        QTest::newRow("empty body") << ErrorRow{500, "", json, "HTTP error 500"};
        QTest::newRow("truncated JSON") << ErrorRow{500, "{\"error\":\"disk fu", json, "HTTP error 500"};
        QTest::newRow("HTML page on 500") << ErrorRow{500, page, html, "HTTP error 500"};
        // Without a usable error text, 502, 503 and 504 share the unavailable text, while 500
        // above keeps its number. The maintenance row shows that a text from the service comes
        // before both.
        QTest::newRow("HTML page on 502") << ErrorRow{502, page, html, "Service unavailable"};
        QTest::newRow("HTML page on 503") << ErrorRow{503, page, html, "Service unavailable"};
        QTest::newRow("empty body on 504") << ErrorRow{504, "", json, "Service unavailable"};
        QTest::newRow("error text wins on 503") << ErrorRow{503, "{\"error\":\"maintenance\"}", json, "maintenance"};
        QTest::newRow("redirect is not followed") << ErrorRow{302, "", html, "HTTP error 302"};
    }

    void unsuccessfulReplyMapsToOneError()
    {
        QFETCH(ErrorRow, row);
        // The target would answer 200, so a client that followed the redirect would return a value
        // where a failure is expected. All rows send the Location header, but it has a meaning
        // only for the 302.
        mService->route("GET", "/v1/redirect-target", FamilyReply::json(QJsonObject{{"followed", true}}));
        mService->route("GET", "/v1/thing",
                        FamilyReply::raw(row.status, row.body, row.contentType)
                            .withHeader("Location", mService->baseUrl().toUtf8() + "/v1/redirect-target"));
        ServiceClient client(fixedToken("t"));

        const Outcome outcome = await(client.serviceCall("GET", "/v1/thing"));
        const auto error = outcome.failure();
        QVERIFY2(error, outcome.error ? "another exception" : "no exception");
        QCOMPARE(error->status, row.status);
        QCOMPARE(error->kind, failureKindOfStatus(row.status));
        // The service's own words when it gave some, else the text for the status.
        QCOMPARE(error->hasServiceMessage() ? error->message : serviceTexts().failure(*error), row.message);
        // A single request means that the client neither followed the redirect nor tried again.
        // This has to be counted before the FlatJson call below, which sends another.
        QCOMPARE(mService->requests().size(), 1);

        // The reply read by FlatJson fails the same way.
        const auto flat = await(flatValue(client, HttpMethod::get, QStringLiteral("/v1/thing"))).failure();
        QVERIFY(flat);
        QCOMPARE(flat->status, error->status);
        QCOMPARE(flat->kind, error->kind);
        QCOMPARE(flat->message, error->message);
        QCOMPARE(flat->detail(), error->detail());
    }

    void successfulReply_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("hasValue");
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("204") << 204 << QByteArray() << false << QJsonValue();
        QTest::newRow("empty 200") << 200 << QByteArray() << false << QJsonValue();
        QTest::newRow("object") << 200 << QByteArray("{\"ok\":true}") << true << parse("{\"ok\":true}");
        QTest::newRow("array on 201") << 201 << QByteArray("[1,2]") << true << parse("[1,2]");
        QTest::newRow("bare number") << 200 << QByteArray("42") << true << QJsonValue(42);
        QTest::newRow("bare text") << 200 << QByteArray("\"Tiếng Việt\"") << true << QJsonValue(QStringLiteral("Tiếng Việt"));
        // A JSON null is a value that did arrive, so it differs from the empty body above, which
        // gives no value at all.
        QTest::newRow("null") << 200 << QByteArray("null") << true << QJsonValue(QJsonValue::Null);
        // The mark is dropped before the body is read. Alone it leaves an empty body and so no
        // value; in front of [1] it leaves the list.
        QTest::newRow("byte-order mark alone") << 200 << QByteArray("\xef\xbb\xbf") << false << QJsonValue();
        QTest::newRow("byte-order mark first") << 200 << QByteArray("\xef\xbb\xbf[1]") << true << parse("[1]");
    }

    void successfulReply()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, hasValue);
        QFETCH(QJsonValue, value);
        mService->route("DELETE", "/v1/thing", FamilyReply::raw(status, body, "application/json"));
        ServiceClient client(fixedToken("t"));

        const Outcome outcome = await(client.serviceCall("DELETE", "/v1/thing"));
        QVERIFY(!outcome.error);
        QCOMPARE(outcome.value.has_value(), hasValue);
        if (hasValue)
            QCOMPARE(*outcome.value, value);
        const Outcome flat = await(flatValue(client, HttpMethod::del, QStringLiteral("/v1/thing")));
        QVERIFY(!flat.error);
        // Compares the optionals themselves, so a value missing from one reader must be missing
        // from the other too.
        QCOMPARE(flat.value, outcome.value);
    }

    void methodByName_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("sent");
        // Names are matched without regard to case, but they are not trimmed: " GET" in the last
        // row is refused.
        QTest::newRow("lower case") << "delete" << true;
        QTest::newRow("unknown") << "PATCH" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("padded") << " GET" << false;
    }

    // A name the client does not speak fails before anything is sent,
    // rather than going out as a GET.
    void methodByName()
    {
        QFETCH(QString, method);
        QFETCH(bool, sent);
        // Both methods have a route, so a wrong name that went out as a GET would be answered with
        // 200 and show up as a missing error.
        mService->route("DELETE", "/v1/thing", FamilyReply::raw(200, "{}", "application/json"));
        mService->route("GET", "/v1/thing", FamilyReply::raw(200, "{}", "application/json"));
        mService->clearRequests();
        ServiceClient client(fixedToken("t"));
        const Outcome outcome = await(client.serviceCall(method, "/v1/thing"));
        QCOMPARE(!outcome.error, sent);
        QCOMPARE(mService->requests().size(), sent ? 1 : 0);
        if (!sent) {
            try {
                // The failure must be an argument error naming "method". A ServiceFailure would
                // end in the catch-all, because nothing was asked of the service.
                std::rethrow_exception(outcome.error);
            } catch (const std::invalid_argument &e) {
                QCOMPARE(QByteArray(e.what()), QByteArray("method"));
            } catch (...) {
                QFAIL("not an argument error");
            }
        }
    }

    void unreadableBodyIsBadReply_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("truncated JSON on 200") << 200 << QByteArray("{\"devices\":[{\"id\":\"d1\"");
        QTest::newRow("HTML on 200") << 200 << QByteArray("<html>portal login</html>");
        // Wrapping this text in a list, as parse() does, would make it valid as [1, 2], so the
        // client has to notice that more than one value came.
        QTest::newRow("two JSON values") << 200 << QByteArray("1, 2");
        // In UTF-8, C3 opens a two-byte character and needs a byte from 80 to BF next; 28 is a
        // plain "(", so the text is invalid although its JSON structure is whole.
        QTest::newRow("not UTF-8 on 200") << 200 << QByteArray("{\"name\":\"\xC3\x28\"}");
        // Here the unreadable body outweighs the status: the kind is badReply, whereas a readable
        // HTML page on 500 is mapped by its status.
        QTest::newRow("not UTF-8 on 500") << 500 << QByteArray("<html>\xFF\xFE</html>");
        QTest::newRow("UTF-8 cut short") << 200 << QByteArray("[\"\xC3");
        // The brackets balance, so this is well-formed JSON and its depth is the one thing to
        // refuse.
        QTest::newRow("nested 1,024 deep") << 200 << QByteArray(1024, '[') + QByteArray(1024, ']');
    }

    void unreadableBodyIsBadReply()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        mService->route("GET", "/v1/thing", FamilyReply::raw(status, body));
        ServiceClient client(fixedToken("t"));

        const Outcome outcome = await(client.serviceCall("GET", "/v1/thing"));
        QVERIFY(outcome.failure());
        QCOMPARE(outcome.failure()->kind, ServiceFailure::Kind::badReply);
        const auto flat = await(flatValue(client, HttpMethod::get, QStringLiteral("/v1/thing"))).failure();
        QVERIFY(flat);
        QCOMPARE(flat->kind, ServiceFailure::Kind::badReply);
        QCOMPARE(flat->detail(), outcome.failure()->detail());
    }

    void headersAndBodyOnTheWire()
    {
        int calls = 0;
        // Numbers the tokens by call: token-1 goes with the PUT, token-2 with the GET and token-3
        // with buildAuthHeaders(). A cached token would repeat a number. The counter is captured
        // by reference, so it is declared before the client.
        ServiceClient client([&calls]() -> QCoro::Task<std::optional<QString>> {
            ++calls;
            co_return QStringLiteral("token-%1").arg(calls);
        });
        mService->route("PUT", "/v1/devices/d1", FamilyReply::empty());
        const QJsonObject body{{"name", "Minh's PC"}, {"limit", 90}, {"tags", QJsonArray{"a", "b"}}};

        QVERIFY(!await(client.serviceCall("PUT", "/v1/devices/d1", body)).error);
        QVERIFY(!await(client.serviceCall("GET", "/v1/family")).error);

        const QList<FamilyRequest> requests = mService->requests();
        QCOMPARE(requests.size(), 2);
        const FamilyRequest put = requests.at(0);
        QCOMPARE(put.method, QByteArray("PUT"));
        QCOMPARE(put.path, QStringLiteral("/v1/devices/d1"));
        QCOMPARE(put.header("authorization"), QByteArray("Bearer token-1"));
        QCOMPARE(put.header("accept-language"), QByteArray("en"));
        QCOMPARE(put.header("content-type"), QByteArray("application/json"));
        QCOMPARE(put.json(), QJsonValue(body));
        // The token is asked for anew on every request.
        QCOMPARE(requests.at(1).header("authorization"), QByteArray("Bearer token-2"));
        // A request without a body still names the JSON content type.
        QCOMPARE(requests.at(1).header("content-type"), QByteArray("application/json"));
        QVERIFY(requests.at(1).body.isEmpty());

        const QMap<QString, QString> headers = QCoro::waitFor(client.buildAuthHeaders());
        // QMap returns its keys sorted, so the list can be compared in this fixed order.
        QCOMPARE(headers.keys(), (QStringList{"accept-language", "authorization", "content-type"}));
        QCOMPARE(headers.value("authorization"), QStringLiteral("Bearer token-3"));
    }

    void slowCallDoesNotHoldUpOthers()
    {
        mService->route("GET", "/v1/slow", FamilyReply::json(QJsonObject{{"slow", true}}).delayed(400));
        ServiceClient client(fixedToken("t"));
        bool slowDone = false;
        // A QCoro task starts to run when it is called, not when it is awaited, so the slow
        // request is already under way before the family call is made.
        QCoro::Task<Outcome> slow = captureAndFlag(client.serviceCall("GET", "/v1/slow"), &slowDone);

        QVERIFY(!await(client.serviceCall("GET", "/v1/family")).error);
        // The call made second has ended while the first still waits for its delayed reply, so the
        // client does not queue one behind the other.
        QVERIFY(!slowDone);
        const Outcome outcome = QCoro::waitFor(slow);
        QVERIFY(slowDone);
        QVERIFY(outcome.value);
        QCOMPARE(outcome.value->toObject().value("slow"), QJsonValue(true));
    }

    void queryReplacesThePathQuery()
    {
        for (const char *path : {"/v1/screenshots/7", "/v1/screenshots/8", "/v1/screenshots/9"})
            mService->route("GET", path, FamilyReply::empty());
        ServiceClient client(fixedToken("t"));
        // The query given as an argument replaces the whole query of the path and is not merged
        // with it: d=old and x=1 both go. The new value holds a space, +, & and =, since an
        // unescaped & would split it into two items.
        QVERIFY(!await(client.serviceCall("GET", "/v1/screenshots/7?d=old&x=1", std::nullopt,
                                          ServiceQuery{{"d", "dev 1+&=2"}}))
                     .error);
        // Leaving the query out keeps the one in the path, while the empty query in the next call
        // removes it, so the two must not be treated as the same.
        QVERIFY(!await(client.serviceCall("GET", "/v1/screenshots/8?d=kept")).error);
        QVERIFY(!await(client.serviceCall("GET", "/v1/screenshots/9?d=old", std::nullopt, ServiceQuery{})).error);

        const QList<FamilyRequest> requests = mService->requests();
        QCOMPARE(requests.size(), 3);
        QCOMPARE(requests.at(0).path, QStringLiteral("/v1/screenshots/7"));
        QCOMPARE(requests.at(0).query.queryItems(QUrl::FullyDecoded),
                 (QList<QPair<QString, QString>>{{"d", "dev 1+&=2"}}));
        QCOMPARE(requests.at(1).queryValue("d"), QStringLiteral("kept"));
        QVERIFY(requests.at(2).query.isEmpty());
        QCOMPARE(serviceUri("/v1/family/ws", ServiceQuery{{"caps", "installedSig"}}).toString(),
                 mService->baseUrl() + "/v1/family/ws?caps=installedSig");
    }

    void pinnedServiceUrl_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("pinned");
        // The two times are one second apart, on either side of the bound: the last second of 2028
        // is still pinned, and midnight on 1 January 2029 no longer is.
        const QDateTime before(QDate(2028, 12, 31), QTime(23, 59, 59), Qt::LocalTime);
        const QDateTime cutoff(QDate(2029, 1, 1), QTime(0, 0), Qt::LocalTime);
        QTest::newRow("https bare domain") << "https://lumenfold.app/v1/family" << before << true;
        QTest::newRow("wss sub-domain") << "wss://api.lumenfold.app/v1/family/ws" << before << true;
        QTest::newRow("deep sub-domain") << "https://a.b.api.lumenfold.app/" << before << true;
        QTest::newRow("upper-case host") << "https://API.Lumenfold.App/" << before << true;
        QTest::newRow("http") << "http://api.lumenfold.app/" << before << false;
        QTest::newRow("ws") << "ws://api.lumenfold.app/v1/family/ws" << before << false;
        // This host ends with the domain's letters but has no point before them, so a plain test
        // of the ending would accept it. The next row does the same for a test of the beginning.
        QTest::newRow("look-alike without point") << "https://evillumenfold.app/" << before << false;
        QTest::newRow("domain as a prefix") << "https://lumenfold.app.example.com/" << before << false;
        QTest::newRow("other domain") << "https://example.com/" << before << false;
        QTest::newRow("at the cutoff") << "https://api.lumenfold.app/" << cutoff << false;
        QTest::newRow("after the cutoff") << "wss://lumenfold.app/" << cutoff.addYears(1) << false;
    }

    void pinnedServiceUrl()
    {
        QFETCH(QString, url);
        QFETCH(QDateTime, now);
        QFETCH(bool, pinned);
        qputenv("TLM_SERVICE_DOMAIN", "lumenfold.app");
        // Removes the domain even when the comparison fails and returns, so the tests that follow
        // run without it again.
        auto restore = qScopeGuard([] { qunsetenv("TLM_SERVICE_DOMAIN"); });
        QCOMPARE(isPinnedServiceUrl(QUrl(url), now), pinned);
    }

    void transportFailureIsOffline_data()
    {
        QTest::addColumn<FamilyReply::Fault>("fault");
        QTest::addColumn<bool>("refuse");
        // No fault is set here because the connection is refused before a reply could carry one.
        QTest::newRow("connection refused") << FamilyReply::Fault::None << true;
        QTest::newRow("closed mid-body") << FamilyReply::Fault::DropMidBody << false;
        QTest::newRow("reset mid-body") << FamilyReply::Fault::ResetMidBody << false;
        QTest::newRow("closed without reply") << FamilyReply::Fault::CloseWithoutReply << false;
    }

    void transportFailureIsOffline()
    {
        QFETCH(FamilyReply::Fault, fault);
        QFETCH(bool, refuse);
        // The long message gives the faults a body to cut. The routed status is 500, yet the
        // failure must be offline with status 0: a reply that did not arrive whole does not count
        // as an answer from the service.
        mService->route("GET", "/v1/family", FamilyReply::error(500, QString(400, 'x')).withFault(fault));
        if (refuse)
            mService->refuseConnections();
        ServiceClient client(fixedToken("t"));

        const Outcome outcome = await(client.serviceCall("GET", "/v1/family"));
        const auto error = outcome.failure();
        QVERIFY2(error, outcome.error ? "another exception" : "no exception");
        QCOMPARE(error->kind, ServiceFailure::Kind::offline);
        QCOMPARE(error->status, 0);
    }

    void replyOverTheSizeLimitIsBadReply_data()
    {
        // A limit of -1 leaves the client's default in place; a positive one is set on the
        // transport.
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("bodyBytes");
        QTest::addColumn<bool>("read");
        // As large as the realtime socket takes: 16 MiB.
        QTest::newRow("default limit, one byte over") << qint64(-1) << 200 << int(kRealtimeProtocolLimit + 1) << false;
        QTest::newRow("at the limit") << qint64(4096) << 200 << 4096 << true;
        QTest::newRow("one byte over") << qint64(4096) << 200 << 4097 << false;
        // The size rule covers error replies too, so this must be a badReply and not the failure
        // that belongs to status 500.
        QTest::newRow("error reply over the limit") << qint64(4096) << 500 << 100000 << false;
    }

    void replyOverTheSizeLimitIsBadReply()
    {
        QFETCH(qint64, limit);
        QFETCH(int, status);
        QFETCH(int, bodyBytes);
        QFETCH(bool, read);
        // A JSON text of exactly bodyBytes bytes.
        const QByteArray body = '"' + QByteArray(bodyBytes - 2, 'x') + '"';
        mService->route("GET", "/v1/big", FamilyReply::raw(status, body, "application/json"));
        ServiceClient client(fixedToken("t"));
        // Read before the row's own limit is set, so it checks the default.
        QCOMPARE(client.transport()->replyLimit(), qint64(kRealtimeProtocolLimit));
        if (limit > 0)
            client.transport()->setReplyLimit(limit);

        const Outcome outcome = await(client.serviceCall("GET", "/v1/big"));
        if (read) {
            QVERIFY(!outcome.error);
            QCOMPARE(outcome.value->toString().size(), bodyBytes - 2);
            return;
        }
        QVERIFY(outcome.failure());
        QCOMPARE(outcome.failure()->kind, ServiceFailure::Kind::badReply);
    }

    void realtimeSocketUsesTheTransportTrust()
    {
        ServiceClient client(fixedToken("t"));
        QUrl address = serviceUri("/v1/family/ws", ServiceQuery{{"token", "tok 1"}, {"caps", "installedSig"}});
        // Only the scheme changes. The host and port still lead to the same double, which serves
        // both HTTP calls and sockets.
        address.setScheme("wss");
        QWebSocket socket;
        // The trust settings have to be on the socket before open(), because the handshake uses
        // them.
        createServiceHttpClient(address)->configureSocket(socket);
        QSignalSpy received(&socket, &QWebSocket::textMessageReceived);
        socket.open(address);
        QTRY_COMPARE(socket.state(), QAbstractSocket::ConnectedState);
        // Each end learns of the connection in its own time, so the client's state and the
        // double's count are waited for separately.
        QTRY_COMPARE(mService->realtime().connectedCount(), 1);
        QCOMPARE(mService->realtime().socketQueries().value(0).queryItemValue("token", QUrl::FullyDecoded),
                 QStringLiteral("tok 1"));

        socket.sendTextMessage("ping");
        QTRY_COMPARE(received.size(), 1);
        QCOMPARE(received.at(0).at(0).toString(), QStringLiteral("pong"));
        QCOMPARE(mService->realtime().push(QJsonObject{{"t", "removed"}, {"deviceId", "d1"}}), 1);
        QTRY_COMPARE(received.size(), 2);
        QCOMPARE(parse(received.at(1).at(0).toString().toUtf8()).toObject().value("t"), QJsonValue("removed"));

        FamilyServiceDouble other(mTls->otherServerConfiguration());
        QVERIFY(other.listen());
        QUrl otherAddress = address;
        otherAddress.setPort(other.port());
        QWebSocket rejected;
        createServiceHttpClient(otherAddress)->configureSocket(rejected);
        QSignalSpy errors(&rejected, &QWebSocket::sslErrors);
        rejected.open(otherAddress);
        QTRY_VERIFY(!errors.isEmpty());
        // The other service's certificate comes from a CA that is not pinned. Nothing here tells
        // the socket to ignore the TLS errors, so the handshake ends and the service never counts
        // a connection.
        QCOMPARE(other.realtime().connectedCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestServiceClient)
#include "tst_client.moc"
