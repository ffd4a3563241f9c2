/*
 * Checks the calls that list TVs, start the consent and link a TV as a child device, and how each
 * treats a malformed reply. The first test walks them in the order a user would: list, start,
 * consent in the browser, link. The other tests route fixed replies on the service double, so they
 * need no player.
 */
#include "app/service/api/smart_tv_api.h"
#include "tests/service/api_fixture.h"
#include "tests/support/family/smart_tv_player.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using tlmtest::runTask;

namespace {

QJsonArray twoTvs()
{
    // The second TV has an id and nothing else, so the list test can see the fallback: a missing
    // label is read as "TV".
    return QJsonArray{QJsonObject{{"id", "st-1"}, {"label", "Living room"}, {"model", "QN90"}}, QJsonObject{{"id", "st-2"}}};
}

} // namespace

class TestSmartTvApi : public ApiTest {
    Q_OBJECT

    SmartTvApi api() const { return SmartTvApi(fx.client()); }

private Q_SLOTS:
    void listStartAndLink()
    {
        SmartTvPlayer tvs(fx.service(), twoTvs());
        const QList<TvRecord> listed = runTask(api().linkedTvs());
        QCOMPARE(listed.size(), 2);
        QCOMPARE(listed.at(0).label, QStringLiteral("Living room"));
        QCOMPARE(listed.at(1).label, QStringLiteral("TV"));
        QCOMPARE(fx.service().lastRequest().method, QByteArray("GET"));
        QCOMPARE(fx.service().lastRequest().path, QStringLiteral("/v1/tv/st/tvs"));

        const QString url = runTask(api().startLink());
        // The player gets the very URL that startLink returned. The next check still finds the
        // start call as the last request, so the consent must not be recorded as a request of its
        // own.
        QVERIFY(tvs.consentInBrowser(url));
        QCOMPARE(fx.service().lastRequest().path, QStringLiteral("/v1/tv/st/start"));

        DevicePolicy policy;
        policy.lockedNow = true;
        const ChildDevice device = runTask(
            api().link(TvLinkRequest{QStringLiteral("st-1"), QStringLiteral("Minh"), QStringLiteral("Living room"),
                                     QStringLiteral("Etc/GMT-7"), policy}));
        QCOMPARE(device.id, QStringLiteral("dev-tv-st-1"));
        QVERIFY(device.platform == DevicePlatform::samsungTv);
        QCOMPARE(device.childName, QStringLiteral("Minh"));
        const FamilyRequest link = fx.service().lastRequest();
        QCOMPARE(link.method, QByteArray("POST"));
        QCOMPARE(link.path, QStringLiteral("/v1/tv/st/tvs"));
        // The keys are spelled out so that a renamed one fails here: the TV's id travels as stId,
        // the device name as name and the time zone as tz.
        QCOMPARE(link.json(), QJsonValue(QJsonObject{{"stId", "st-1"},
                                                     {"childName", "Minh"},
                                                     {"name", "Living room"},
                                                     {"tz", "Etc/GMT-7"},
                                                     {"policy", policy.toJson()}}));
    }

    void listSkipsItemsThatAreNotObjects()
    {
        // The number 1 is dropped and the object with id "a" stays, so one TV is left. An object
        // without an id is not skipped like this: it fails the whole list, as the first row of the
        // table below shows.
        fx.service().route("GET", "/v1/tv/st/tvs", FamilyReply::json(QJsonObject{{"tvs", QJsonArray{1, QJsonObject{{"id", "a"}}}}}));
        QCOMPARE(runTask(api().linkedTvs()).size(), 1);
        // This route takes the place of the one above. A reply with no tvs key counts as an empty
        // list, while tvs of the wrong type is a badReply.
        fx.service().route("GET", "/v1/tv/st/tvs", FamilyReply::json(QJsonObject{}));
        QVERIFY(runTask(api().linkedTvs()).isEmpty());
    }

    void replyOfTheWrongShapeIsBadReply_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("list: TV without id") << QByteArray("GET") << "/v1/tv/st/tvs" << QByteArray("{\"tvs\":[{\"label\":\"x\"}]}");
        QTest::newRow("list: tvs an object") << QByteArray("GET") << "/v1/tv/st/tvs" << QByteArray("{\"tvs\":{}}");
        QTest::newRow("list: a list") << QByteArray("GET") << "/v1/tv/st/tvs" << QByteArray("[]");
        QTest::newRow("start: no url") << QByteArray("POST") << "/v1/tv/st/start" << QByteArray("{}");
        QTest::newRow("link: no device") << QByteArray("POST") << "/v1/tv/st/tvs" << QByteArray("{\"ok\":true}");
        QTest::newRow("link: device without id") << QByteArray("POST") << "/v1/tv/st/tvs" << QByteArray("{\"device\":{}}");
    }

    void replyOfTheWrongShapeIsBadReply()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        fx.service().route(method, path, FamilyReply::raw(200, body, "application/json"));
        std::optional<ServiceFailure> failure;
        // The row's method and path set the route and also choose the call: GET lists, a POST to
        // "/v1/tv/st/start" starts, and the remaining POST links. A row must therefore use an
        // address that its call really asks for.
        if (method == "GET")
            failure = failureOf(api().linkedTvs());
        else if (path.endsWith("start"))
            failure = failureOf(api().startLink());
        else
            failure = failureOf(api().link(TvLinkRequest{}));
        QVERIFY(failure);
        QCOMPARE(failure->kind, ServiceFailure::Kind::badReply);
    }
};

QTEST_GUILESS_MAIN(TestSmartTvApi)
#include "tst_api_smart_tv.moc"
