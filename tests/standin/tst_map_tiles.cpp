// The stand-in's map tiles: drawn from the tile's coordinates, so a tile's
// edge continues into its neighbour's, with streets, water and parks.
#include "tests/support/map/map_tile_painter.h"
#include "tests/support/map/tile_server_double.h"

#include <QDir>
#include <QPainter>
#include <QSet>
#include <QTest>

namespace {

// A mosaic of w x h tiles from (x, y) at zoom z.
QImage mosaic(int z, int x, int y, int w, int h)
{
    QImage out(256 * w, 256 * h, QImage::Format_RGB32);
    QPainter painter(&out);
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i)
            painter.drawImage(256 * i, 256 * j, paintMapTile(QColor(0xF2EFE9), z, x + i, y + j));
    }
    return out;
}

} // namespace

class TestMapTiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void neighboursJoin_data()
    {
        QTest::addColumn<int>("z");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::newRow("the family's street at 16") << 16 << 52191 << 30794;
        QTest::newRow("city view at 13") << 13 << 6523 << 3849;
        QTest::newRow("top left of the world") << 2 << 0 << 0;
    }

    void neighboursJoin()
    {
        QFETCH(int, z);
        QFETCH(int, x);
        QFETCH(int, y);
        const QColor land(0xF2EFE9);
        const QImage here = paintMapTile(land, z, x, y);
        const QImage right = paintMapTile(land, z, x + 1, y);
        const QImage below = paintMapTile(land, z, x, y + 1);
        // A window across each edge of the one drawing is the two tiles' halves.
        const qint64 left = qint64(x) * 256;
        const qint64 top = qint64(y) * 256;
        const QImage across = paintMapArea(land, z, left + 128, top, 256, 256);
        QCOMPARE(across.copy(0, 0, 128, 256), here.copy(128, 0, 128, 256));
        QCOMPARE(across.copy(128, 0, 128, 256), right.copy(0, 0, 128, 256));
        const QImage down = paintMapArea(land, z, left, top + 128, 256, 256);
        QCOMPARE(down.copy(0, 0, 256, 128), here.copy(0, 128, 256, 128));
        QCOMPARE(down.copy(0, 128, 256, 128), below.copy(0, 0, 256, 128));
        QVERIFY(here != right);
    }

    void looksLikeAMap()
    {
        const QImage area = mosaic(16, 52190, 30793, 4, 4);
        QSet<QRgb> colours;
        for (int y = 0; y < area.height(); y += 3) {
            for (int x = 0; x < area.width(); x += 3)
                colours.insert(area.pixel(x, y));
        }
        QVERIFY(colours.contains(qRgb(0xFF, 0xFF, 0xFF))); // streets
        QVERIFY(colours.contains(qRgb(0xF9, 0xD9, 0x8A))); // a main road
        QVERIFY(colours.contains(qRgb(0xC8, 0xE6, 0xB0))); // a park
        QVERIFY(colours.contains(qRgb(0xAA, 0xD3, 0xDF))); // water
        const QString shots = qEnvironmentVariable("TLM_SHOTS_DIR");
        if (!shots.isEmpty() && QDir().mkpath(shots))
            area.save(QDir(shots).filePath(QStringLiteral("map-tiles-mosaic.png")));
    }

    void servedAsPng()
    {
        const QImage tile = QImage::fromData(TileServerDouble::tilePng(TileServerDouble::Source::family, 16, 52191, 30794), "PNG");
        QCOMPARE(tile.size(), QSize(256, 256));
    }
};

QTEST_GUILESS_MAIN(TestMapTiles)
#include "tst_map_tiles.moc"
