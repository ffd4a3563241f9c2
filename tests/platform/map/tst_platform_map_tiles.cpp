// The choice of tile source and its failures: the candidates and the
// attribution, three errors switching the source, the start-over, the
// retry delays, and tiles fetched from the tile-server double over real
// sockets (User-Agent, error answers, the disk cache offline, cancelled
// requests).
#include "platform/map/map_view.h"
#include "platform/map/tile_fetch.h"
#include "platform/map/tile_layer_binding.h"
#include "platform/map/tile_network.h"
#include "platform/map/tile_sources.h"
#include "platform/map/web_mercator.h"
#include "tests/platform/map/map_test_support.h"
#include "tests/support/map/tile_server_double.h"

#include <QDesktopServices>
#include <QDirIterator>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

using Source = TileServerDouble::Source;
using Answer = TileServerDouble::Answer;
using namespace std::chrono_literals;

namespace {

const QString kOsm = QStringLiteral("https://tile.openstreetmap.org/{z}/{x}/{y}.png");
// Esri puts the row before the column, {z}/{y}/{x}, unlike the OpenStreetMap templates. The fields
// must be filled by name: filled by position, row and column would trade places.
const QString kEsriStreet =
    QStringLiteral("https://server.arcgisonline.com/ArcGIS/rest/services/World_Street_Map/MapServer/tile/{z}/{y}/{x}");
const QString kOsmFrance = QStringLiteral("https://a.tile.openstreetmap.fr/hot/{z}/{x}/{y}.png");
const QString kEsriTopo =
    QStringLiteral("https://server.arcgisonline.com/ArcGIS/rest/services/World_Topo_Map/MapServer/tile/{z}/{y}/{x}");
// A host under the reserved .example domain, so it names no real server. The tests only compare
// its text or report errors for it; no tile is fetched from it.
const QString kFamily = QStringLiteral("https://tiles.family.example/{z}/{x}/{y}.png");
const GeoPoint kHanoi{21.0285, 105.8542};

// The order matters: it is the order in which sources are tried, and the tests below read it as
// first, second and so on.
QStringList defaults()
{
    return {kOsm, kEsriStreet, kOsmFrance, kEsriTopo};
}

// Reports failures straight to the sources, as a layer would, without a network or a clock moving
// on. Three in a row for one template is the number that makes it count as failed.
void errors(TileSources &sources, const QString &tileTemplate, int count)
{
    for (int i = 0; i < count; ++i)
        sources.onTileError(tileTemplate);
}

} // namespace

// Each test works on its own clock, cache folder and server. Tests of the switching rules call
// TileSources directly; the later ones show a real map and wait for the event loop.
class TestPlatformMapTiles : public QObject {
    Q_OBJECT

    QDateTime m_now;
    // Shared with the timer inside the sources through a plain pointer, so it has to live as long
    // as they do. Two TileSources made in one test would write to the same state.
    maptest::ManualRetry m_retry;
    std::unique_ptr<maptest::FreshTileNetwork> m_network;
    std::unique_ptr<TileServerDouble> m_server;

    // The sources keep the address of m_now, not its value, so a test moves their time by
    // assigning to m_now. Clearing m_retry first drops a callback left by earlier sources.
    std::unique_ptr<TileSources> sources(const QStringList &builtIn = defaults())
    {
        m_retry = {};
        return maptest::manualSources(builtIn, &m_now, &m_retry);
    }

    // A shown map over `sources` with the family's template.
    std::unique_ptr<MapView> shownMap(TileSources &tiles, const QString &family = {}, QSize size = {512, 512})
    {
        // The view gets its size and camera before the layer is bound and the window shown, so the
        // first tiles asked for are those around Hanoi at 14. Tests declare the sources before the
        // view, so the view is destroyed first.
        auto view = std::make_unique<MapView>();
        view->resize(size);
        view->setCamera({kHanoi, 14});
        new TileLayerBinding(view.get(), tiles, family);
        view->show();
        return view;
    }

private Q_SLOTS:
    // Qt Test runs this before every test function and every data row, so no row sees tiles cached
    // or requests counted by another.
    void init()
    {
        m_now = QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC);
        m_network = std::make_unique<maptest::FreshTileNetwork>();
        m_server = std::make_unique<TileServerDouble>();
        QVERIFY(m_server->listen());
    }
    void cleanup()
    {
        // The reverse of the setup: the server goes first, then the network object, whose
        // temporary folder is removed with it.
        m_server.reset();
        m_network.reset();
    }

    // Holds only while TLM_MAP_TILE_TEMPLATES is unset, which is why the test that sets it clears
    // it again at once.
    void defaultBuiltInTemplates() { QCOMPARE(builtInTileTemplates(), defaults()); }

    // Tiles show where the family's devices were: every folder of the cache,
    // also those the disk cache lays out inside it, is the user's only.
    void cacheFoldersArePrivate()
    {
        // The same "tiles" folder that FreshTileNetwork configures. Asking for the network right
        // after is what brings the cache into being, so there is something to look at.
        const QString folder = m_network->folder.filePath(QStringLiteral("tiles"));
        (void)tilenet::network();
        QStringList open;
        // Hidden folders and all levels below are listed too, since the disk cache chooses its own
        // layout.
        QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        int seen = 0;
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            ++seen;
            // One bit for the group or for others is enough: 0700 passes, while 0750 is put on the
            // list.
            if (info.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                      QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther))
                open << info.filePath();
        }
        // Without this an empty cache would pass, as the loop would have checked nothing.
        QVERIFY(seen > 0);
        QCOMPARE(open, QStringList{});
    }

    // A setting is taken or refused as a whole. Four web templates are taken; three, or four with
    // a file template among them, give back the complete default list rather than a mix.
    void configuredBuiltInTemplates_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("taken");
        QTest::newRow("four http templates") << "http://a/{z}/{x}/{y} http://b/{z}/{x}/{y} http://c/{z} http://d/{z}" << true;
        QTest::newRow("three templates") << "http://a/{z} http://b/{z} http://c/{z}" << false;
        QTest::newRow("a file template among them") << "http://a/{z} file:///tmp/{z} http://c/{z} http://d/{z}" << false;
    }
    void configuredBuiltInTemplates()
    {
        QFETCH(QString, setting);
        QFETCH(bool, taken);
        qputenv("TLM_MAP_TILE_TEMPLATES", setting.toUtf8());
        const QStringList templates = builtInTileTemplates();
        // Unset before the comparison, because a failing QCOMPARE leaves the function at once and
        // the setting would leak into later tests.
        qunsetenv("TLM_MAP_TILE_TEMPLATES");
        QCOMPARE(templates, taken ? setting.split(u' ') : defaults());
        // A configured template keeps the attribution of its row.
        if (taken) {
            // Attribution goes by position here: nothing in the second address, on host b, points
            // to Esri, but the second built-in row is Esri's, so its name stays.
            TileSources configured(templates);
            QCOMPARE(configured.tileAttribution(templates[1]).name, QStringLiteral("Esri"));
            QCOMPARE(configured.tileAttribution(templates[2]).name, QStringLiteral("OpenStreetMap France"));
        }
    }

    // Each row pairs what a family typed with the complete list that must come out. An entry that
    // can't be used is dropped without an error, leaving the built-in ones.
    void candidates_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("no family template") << QString() << defaults();
        QTest::newRow("family first, blanks trimmed") << "  " + kFamily + "\t" << (QStringList{kFamily} + defaults());
        // A plain http address of another host is kept but asked over https; the path and the
        // fields stay as typed.
        QTest::newRow("plain http asked over https") << "http://tiles.lan/{z}/{x}/{y}.png"
                                                     << (QStringList{"https://tiles.lan/{z}/{x}/{y}.png"} + defaults());
        // The scheme is recognised in any case, and the leading blank is trimmed before it is
        // looked at.
        QTest::newRow("plain http in capitals") << " HTTP://tiles.lan/{z}/{x}/{y}.png"
                                                << (QStringList{"https://tiles.lan/{z}/{x}/{y}.png"} + defaults());
        // The loopback address is the exception to the change to https: scheme and port stay as
        // they are.
        QTest::newRow("plain http on this computer") << "http://127.0.0.1:8080/{z}/{x}/{y}.png"
                                                     << (QStringList{"http://127.0.0.1:8080/{z}/{x}/{y}.png"} + defaults());
        QTest::newRow("without {z}") << "https://tiles.family.example/{x}/{y}.png" << defaults();
        QTest::newRow("equal to the first built-in") << kOsm << defaults();
        // The built-in entry moves to the front instead of appearing twice, so the list still has
        // four entries and the other three keep their order.
        QTest::newRow("equal to a later built-in, listed first") << " " + kOsmFrance
                                                                 << QStringList{kOsmFrance, kOsm, kEsriStreet, kEsriTopo};
        QTest::newRow("file template reads no local file") << "file:///home/parent/{z}/{x}/{y}.png" << defaults();
        QTest::newRow("not an address") << "tiles/{z}/{x}/{y}.png" << defaults();
        QTest::newRow("blanks only") << "   " << defaults();
    }
    void candidates()
    {
        QFETCH(QString, family);
        QFETCH(QStringList, expected);
        const auto tiles = sources();
        QCOMPARE(tiles->tileTemplateCandidates(family), expected);
        // With no errors reported yet, the current template is simply the first candidate.
        QCOMPARE(tiles->currentTileTemplate(family), expected.first());
    }

    void attribution_data()
    {
        QTest::addColumn<QString>("tileTemplate");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("link");
        // The number of credits shown: the OpenStreetMap contributors come first, then the
        // source's own credit. It is 1 where the source is OpenStreetMap itself or has no readable
        // host to name.
        QTest::addColumn<int>("entries");
        QTest::newRow("OpenStreetMap") << kOsm << "OpenStreetMap" << "https://www.openstreetmap.org/copyright" << 1;
        QTest::newRow("Esri street") << kEsriStreet << "Esri"
                                     << "https://www.esri.com/en-us/legal/terms/full-master-agreement" << 2;
        QTest::newRow("OpenStreetMap France") << kOsmFrance << "OpenStreetMap France" << "https://www.openstreetmap.fr/" << 2;
        QTest::newRow("Esri topo") << kEsriTopo << "Esri" << "https://www.esri.com/en-us/legal/terms/full-master-agreement" << 2;
        QTest::newRow("family host") << kFamily << "tiles.family.example" << "https://tiles.family.example" << 2;
        // The name comes from the host matching Esri's, but the link still leads to the host in
        // the template, not to Esri's terms.
        QTest::newRow("arcgis host is Esri") << "https://maps.arcgis.family.example/{z}/{y}/{x}" << "Esri"
                                             << "https://maps.arcgis.family.example" << 2;
        QTest::newRow("unreadable") << "::not a url {z}" << "" << "" << 1;
    }
    void attribution()
    {
        QFETCH(QString, tileTemplate);
        QFETCH(QString, name);
        QFETCH(QString, link);
        QFETCH(int, entries);
        const auto tiles = sources();
        QCOMPARE(tiles->tileAttribution(tileTemplate), (TileAttribution{name, link}));
        const QList<TileAttribution> listed = tiles->attributionEntries(tileTemplate);
        QCOMPARE(listed.size(), entries);
        QCOMPARE(listed.first(), (TileAttribution{"OpenStreetMap contributors", "https://www.openstreetmap.org/copyright"}));
        // With a single entry there is no second credit to compare; for the unreadable template,
        // name and link are empty and must not be listed.
        if (entries == 2)
            QCOMPARE(listed.last(), (TileAttribution{name, link}));
    }

    void threeErrorsSwitchTheSource()
    {
        const auto tiles = sources();
        QSignalSpy failedChanged(tiles.get(), &TileSources::failedTileTemplatesChanged);
        // Two errors are still tolerated: the source stays and nobody is told. The third one below
        // crosses the limit, and the change is announced once.
        errors(*tiles, kOsm, 2);
        QCOMPARE(tiles->currentTileTemplate({}), kOsm);
        QCOMPARE(failedChanged.count(), 0);
        errors(*tiles, kOsm, 1);
        QCOMPARE(failedChanged.count(), 1);
        QCOMPARE(tiles->currentTileTemplate({}), kEsriStreet);
        QCOMPARE(tiles->attributionEntries(tiles->currentTileTemplate({})).last().name, QStringLiteral("Esri"));
    }

    void allBuiltInFailedStartOverAfterTheDelay()
    {
        const auto tiles = sources();
        QSignalSpy generation(tiles.get(), &TileSources::tileGenerationChanged);
        // Twelve errors in all. The first nine fail three templates one after another; the last
        // three fail the only one left, and that empties the failed list and the error counts.
        for (const QString &t : defaults())
            errors(*tiles, t, 3);
        QVERIFY(tiles->failedTileTemplates().isEmpty());
        QCOMPARE(tiles->tileErrorCount(kOsm), 0);
        QCOMPARE(tiles->currentTileTemplate({}), kOsm);
        // The first choice is back at once, but the tiles are asked for again only when the timer
        // fires. Until then the generation stays, so a dead network isn't hammered.
        QVERIFY(m_retry.pending());
        QCOMPARE(generation.count(), 0);
        m_retry.fireNow();
        QCOMPARE(generation.count(), 1);
        QCOMPARE(tiles->tileGeneration(), 1);
    }

    // Failing the family's template doesn't by itself clear anything; the list is cleared when the
    // last built-in one has failed, and the family's entry goes with it.
    void familyTemplateNeverStartsOver()
    {
        const auto tiles = sources();
        errors(*tiles, kFamily, 3);
        errors(*tiles, kOsm, 3);
        errors(*tiles, kEsriStreet, 3);
        errors(*tiles, kOsmFrance, 3);
        // Four failed templates, as many as there are built-in ones, yet no start-over: one of the
        // four is the family's and the last Esri source is still usable. So the plain number
        // doesn't decide.
        QCOMPARE(tiles->failedTileTemplates().size(), 4);
        QCOMPARE(tiles->currentTileTemplate(kFamily), kEsriTopo);
        errors(*tiles, kEsriTopo, 3);
        QVERIFY(tiles->failedTileTemplates().isEmpty());
        QCOMPARE(tiles->currentTileTemplate(kFamily), kFamily);
    }

    void retryDelaysGrowAndReset()
    {
        const auto tiles = sources();
        // Two errors per template keep every template in use, so each error
        // schedules a retry.
        const QStringList order{kOsm, kOsm, kEsriStreet, kEsriStreet, kOsmFrance, kOsmFrance, kEsriTopo};
        QList<qint64> delays;
        for (const QString &t : order) {
            // Ten seconds between errors is well under the two minutes after which the delays
            // begin anew, so each one is longer than the last.
            m_now = m_now.addSecs(10);
            tiles->onTileError(t);
            delays << std::chrono::duration_cast<std::chrono::seconds>(m_retry.delay).count();
            // The timer has to fire in every round, since an error during a pending retry starts
            // no new one and the recorded delay would stay the same.
            m_retry.fireNow();
        }
        // The delay doubles from 3 up to 48; the next step would be 96 and is held at 60, where it
        // stays.
        QCOMPARE(delays, (QList<qint64>{3, 6, 12, 24, 48, 60, 60}));
        QCOMPARE(tiles->tileGeneration(), 7);

        // An error while a retry is pending schedules no second one.
        m_now = m_now.addSecs(10);
        // Only the second error of this template, so it remains in use and a retry is started.
        tiles->onTileError(kEsriTopo);
        const int starts = m_retry.starts;
        tiles->onTileError(kFamily);
        QCOMPARE(m_retry.starts, starts);
        m_retry.fireNow();

        // 130 seconds later the delays start again from 3 seconds.
        m_now = m_now.addSecs(130);
        tiles->onTileError(kFamily);
        QCOMPARE(m_retry.delay, std::chrono::milliseconds(3s));
        // The attempt number begins anew with the delay: this first retry after the quiet time
        // counts as 1.
        QCOMPARE(tiles->tileRetryAttempt(), 1);
    }

    // The limit itself still belongs to the same run of errors: after exactly 120 seconds the
    // delay goes on from 3 to 6, while the 130 seconds in the test above start it anew.
    void errorsExactly120SecondsApartKeepTheDelay()
    {
        const auto tiles = sources();
        tiles->onTileError(kOsm);
        m_retry.fireNow();
        m_now = m_now.addSecs(120);
        tiles->onTileError(kOsm);
        QCOMPARE(m_retry.delay, std::chrono::milliseconds(6s));
    }

    // The column is the floor of (longitude + 180) / 360 * 2^z. For Hanoi at 10 that is 285.8542 /
    // 360 * 1024 = 813.1, so 813.
    void tileAddresses_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<int>("z");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::newRow("Hanoi at 16") << 21.0285 << 105.8542 << 16 << 52038 << 28850;
        QTest::newRow("Hanoi at 10") << 21.0285 << 105.8542 << 10 << 813 << 450;
        // The point lies exactly where the four tiles meet; an edge belongs to the tile to its
        // east and south, hence 1 and 1.
        QTest::newRow("null island at 1") << 0.0 << 0.0 << 1 << 1 << 1;
        QTest::newRow("north-west corner at 2") << 85.0 << -180.0 << 2 << 0 << 0;
        // Web Mercator ends near 85.05 degrees, so this latitude has no row of its own and is held
        // in the last one, 7 of 0 to 7.
        QTest::newRow("beyond the projection's edge") << -89.9 << 179.999 << 3 << 7 << 7;
    }
    void tileAddresses()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(int, z);
        QFETCH(int, x);
        QFETCH(int, y);
        const mercator::TileAddress tile = mercator::tileAt({latitude, longitude}, z);
        QCOMPARE(tile, (mercator::TileAddress{z, x, y}));
        QCOMPARE(tilenet::tileUrl(kOsm, tile).toString(),
                 QStringLiteral("https://tile.openstreetmap.org/%1/%2/%3.png").arg(z).arg(x).arg(y));
        QCOMPARE(tilenet::tileUrl(kEsriTopo, tile).path(),
                 QStringLiteral("/ArcGIS/rest/services/World_Topo_Map/MapServer/tile/%1/%2/%3").arg(z).arg(y).arg(x));
    }

    void columnsWrapAroundTheWorld()
    {
        // Zoom 2 has columns 0 to 3, so -1 becomes 3 and 4 becomes 0. The row is left as it is.
        QCOMPARE(tilenet::tileUrl(kOsm, {2, -1, 1}).path(), QStringLiteral("/2/3/1.png"));
        QCOMPARE(tilenet::tileUrl(kOsm, {2, 4, 1}).path(), QStringLiteral("/2/0/1.png"));
    }

    void everyRequestNamesTheApplication()
    {
        TileServerDouble &server = *m_server;
        const auto tiles = sources(server.builtInTemplates());
        const auto view = shownMap(*tiles, server.tileTemplate(Source::family));
        // Nothing is pending before the first request either, so the request count is needed as
        // well. A view of 512 by 512 covers at least two by two tiles of 256 pixels.
        QTRY_VERIFY(view->pendingTileCount() == 0 && server.requests().size() >= 4);
        QTRY_COMPARE(view->missingTileCount(), 0);
        QVERIFY(view->loadedTileCount() >= 4);
        for (const TileServerDouble::Request &request : server.requests()) {
            QCOMPARE(request.source, Source::family);
            QVERIFY2(request.userAgent.contains("org.tarnevolt.tlm_parent"), request.userAgent.constData());
        }
    }

    void failingAnswersAreTileErrors_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::newRow("404") << Answer::notFound;
        QTest::newRow("500") << Answer::serverError;
        QTest::newRow("closed in the middle of the body") << Answer::closeMidBody;
        QTest::newRow("bytes that are no image") << Answer::notImage;
        QTest::newRow("stalled") << Answer::stall;
    }
    void failingAnswersAreTileErrors()
    {
        QFETCH(Answer, answer);
        // A stall limit of 400 ms in place of 15 s lets the stalled row fail well within the 5 s
        // waited below. The new network is configured before the old folder is removed.
        m_network = std::make_unique<maptest::FreshTileNetwork>(400ms);
        TileServerDouble &server = *m_server;
        server.setAnswer(Source::osm, answer);
        TileFetch fetch(tilenet::tileUrl(server.tileTemplate(Source::osm), {3, 6, 3}));
        QSignalSpy failed(&fetch, &TileFetch::failed);
        QSignalSpy loaded(&fetch, &TileFetch::loaded);
        // Each row has to end in failed and not in loaded, also when bytes did arrive but can't be
        // read as an image.
        QVERIFY(failed.wait(5000));
        QCOMPARE(loaded.count(), 0);
    }

    // Three failing tiles from the OpenStreetMap double: the map moves on to
    // the Esri double and its attribution; a map opened later starts there.
    void failingSourceIsLeftAndTheStateOutlivesTheMap()
    {
        TileServerDouble &server = *m_server;
        server.setAnswer(Source::osm, Answer::notFound);
        // Declared outside the inner block: the map in there is destroyed, while the failed
        // template stays remembered here.
        const auto tiles = sources(server.builtInTemplates());
        {
            const auto view = shownMap(*tiles);
            QTRY_VERIFY(!server.requests(Source::esriStreet).isEmpty());
            QTRY_COMPARE(view->missingTileCount(), 0);
            QCOMPARE(view->tileTemplate(), server.tileTemplate(Source::esriStreet));
            const auto *attribution = view->findChild<QLabel *>("mapAttribution");
            QVERIFY(attribution->text().contains("OpenStreetMap contributors"));
            // Looks for the text between the tags, so a link address that merely contains the name
            // isn't enough.
            QVERIFY(attribution->text().contains(">Esri<"));
        }
        // From here on, any request to the OpenStreetMap double can only come from the second map.
        server.clearRequests();
        const auto later = shownMap(*tiles);
        QCOMPARE(later->tileTemplate(), server.tileTemplate(Source::esriStreet));
        QTRY_COMPARE(later->missingTileCount(), 0);
        QVERIFY(server.requests(Source::osm).isEmpty());
    }

    // A retry makes a new layer that asks for the failed tiles again.
    void retryRequestsTheTilesAgain()
    {
        TileServerDouble &server = *m_server;
        server.setAnswer(Source::osm, Answer::serverError);
        const auto tiles = sources(server.builtInTemplates());
        // Kept small on purpose of the error limit: at zoom 14 the 200 pixels around Hanoi touch
        // one column and two rows, so two failures stay below the three that would switch the
        // source.
        const auto view = shownMap(*tiles, {}, {200, 200});
        QTRY_VERIFY(m_retry.pending());
        QTRY_COMPARE(view->pendingTileCount(), 0);
        // The server has to answer properly before the retry fires, as the new layer may ask right
        // away.
        server.setAnswer(Source::osm, Answer::tile);
        const QString before = view->tileLayerIdentity();
        m_retry.fireNow();
        QVERIFY(view->tileLayerIdentity() != before);
        QTRY_COMPARE(view->missingTileCount(), 0);
        QCOMPARE(view->tileTemplate(), server.tileTemplate(Source::osm));
    }

    void cachedAreaReopensOffline_data()
    {
        QTest::addColumn<int>("maxAgeSeconds");
        // A week of freshness lets the cache answer without asking. With 0 the tiles are stale at
        // once, and an unreachable server must still not cost the map its tiles.
        QTest::newRow("tiles still fresh") << 7 * 24 * 3600;
        QTest::newRow("tiles out of date") << 0;
    }
    void cachedAreaReopensOffline()
    {
        QFETCH(int, maxAgeSeconds);
        TileServerDouble &server = *m_server;
        server.setMaxAge(std::chrono::seconds(maxAgeSeconds));
        const auto tiles = sources(server.builtInTemplates());
        {
            const auto view = shownMap(*tiles, {}, {700, 450});
            // The first map has to finish loading, since only tiles that arrived can be found in
            // the cache later.
            QTRY_VERIFY(view->pendingTileCount() == 0 && view->loadedTileCount() > 0);
            QTRY_COMPARE(view->missingTileCount(), 0);
        }
        server.stop();
        // Out of date once the second the tiles came in has passed.
        if (maxAgeSeconds == 0)
            QTest::qWait(1100);
        const auto reopened = shownMap(*tiles, {}, {700, 450});
        QSignalSpy failed(reopened.get(), &MapView::tileFailed);
        QTRY_VERIFY(reopened->pendingTileCount() == 0);
        QCOMPARE(reopened->missingTileCount(), 0);
        // 700 by 450 pixels need at least three columns and two rows of 256 pixel tiles, so six.
        QVERIFY(reopened->loadedTileCount() >= 6);
        QCOMPARE(failed.count(), 0);
        // Painted everywhere: no grey background shows between the tiles.
        QImage frame(reopened->size(), QImage::Format_RGB32);
        reopened->render(&frame);
        // Samples every 20 pixels. The lowest 40 rows are left out, because the attribution label
        // lies at the bottom edge.
        for (int y = 0; y < frame.height() - 40; y += 20) {
            for (int x = 0; x < frame.width(); x += 20)
                QVERIFY(frame.pixel(x, y) != qRgb(0xE4, 0xE4, 0xE4));
        }
    }

    // Tiles still loading from a slow source when the parent pans, zooms or
    // a new layer comes are cancelled, and a cancellation is no error.
    void cancelledTilesAreNoErrors()
    {
        TileServerDouble &server = *m_server;
        // The delay keeps the tiles under way long enough for the camera to leave them behind.
        server.setDelay(Source::osm, 1500ms);
        const auto tiles = sources(server.builtInTemplates());
        const auto view = shownMap(*tiles);
        QSignalSpy failed(view.get(), &MapView::tileFailed);
        QTRY_VERIFY(!server.requests().isEmpty());
        QVERIFY(view->pendingTileCount() > 0);

        const GeoPoint paris{48.85, 2.35};
        view->setCamera({paris, 14}); // pan far away
        const mercator::TileAddress there = mercator::tileAt(paris, 14);
        // Waits until tiles around Paris are asked for, so that the zoom below interrupts those
        // too. The view reaches one tile to each side of its centre; two columns leave some room.
        QTRY_VERIFY(std::any_of(server.requests().cbegin(), server.requests().cend(),
                                [&](const TileServerDouble::Request &r) { return std::abs(r.x - there.x) <= 2; }));
        view->setCamera({{48.85, 2.35}, 9});    // zoom out
        // Same template under a new identity: the layer is replaced although the source isn't,
        // which cancels the tiles of zoom 9.
        view->setTileLayer(view->tileTemplate(), "new layer");
        // Longer than the server's 1.5 s delay, so an answer or a late error for a cancelled tile
        // would have shown up by now.
        QTest::qWait(2500);
        QCOMPARE(failed.count(), 0);
        QCOMPARE(tiles->tileErrorCount(server.tileTemplate(Source::osm)), 0);
        // A single counted error would have started the retry timer.
        QVERIFY(!m_retry.pending());
        QTRY_COMPARE(view->missingTileCount(), 0);
    }
};

QTEST_MAIN(TestPlatformMapTiles)
#include "tst_platform_map_tiles.moc"
