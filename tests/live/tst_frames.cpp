// The relay and desktop picture assemblers, the input messages and the
// "ctl" parser: tables of good and malformed input.
#include "app/live/ctl_message.h"
#include "app/live/desktop_frame_assembler.h"
#include "app/live/relay_frame_assembler.h"
#include "app/live/remote_input.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QtEndian>

namespace {

QVariantMap chunk(qint64 id, int i, int n, const QString &d)
{
    return {{"op", "f"}, {"id", id}, {"i", i}, {"n", n}, {"d", d}};
}

QByteArray desktopChunk(quint32 id, quint16 index, quint16 count, QByteArray data, quint16 w = 640, quint16 h = 480)
{
    QByteArray m(12, '\0');
    auto *b = reinterpret_cast<uchar *>(m.data());
    qToLittleEndian(id, b);
    qToLittleEndian(index, b + 4);
    qToLittleEndian(count, b + 6);
    qToLittleEndian(w, b + 8);
    qToLittleEndian(h, b + 10);
    return m + data;
}

} // namespace

class TestLiveFrames : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void relayAnyOrderOneAck()
    {
        QList<QVariantMap> acks;
        RelayFrameAssembler a([&](const QVariantMap &m) { acks << m; });
        const QString text = QString::fromLatin1(QByteArray("hello picture").toBase64());
        QVERIFY(!a.acceptRelayMessage(chunk(5, 2, 3, text.mid(8))));
        QVERIFY(!a.acceptRelayMessage(chunk(5, 0, 3, text.left(4))));
        QVERIFY(a.acceptRelayMessage(chunk(5, 1, 3, text.mid(4, 4))));
        QCOMPARE(*a.lastFrame(), QByteArray("hello picture"));
        QCOMPARE(acks.size(), 1);
        QCOMPARE(acks.first(), (QVariantMap{{"lite", 1}, {"op", "ack"}, {"id", qint64(5)}}));
    }

    void relayInterleaved()
    {
        RelayFrameAssembler a([](const QVariantMap &) {});
        const QString six = QString::fromLatin1(QByteArray("six").toBase64());
        const QString seven = QString::fromLatin1(QByteArray("seven").toBase64());
        QVERIFY(!a.acceptRelayMessage(chunk(6, 0, 2, six)));
        QVERIFY(a.acceptRelayMessage(chunk(7, 0, 1, seven)));
        QCOMPARE(a.pendingCount(), 0); // 6 dropped
        QVERIFY(!a.acceptRelayMessage(chunk(6, 1, 2, six))); // starts anew
        QCOMPARE(a.pendingCount(), 1);
        QCOMPARE(*a.lastFrame(), QByteArray("seven"));
    }

    void relayMalformed_data()
    {
        QTest::addColumn<QVariantMap>("message");
        QTest::newRow("n 0") << chunk(1, 0, 0, "QQ==");
        QTest::newRow("n 201") << chunk(1, 0, 201, "QQ==");
        QTest::newRow("i = n") << chunk(1, 1, 1, "QQ==");
        QTest::newRow("i negative") << chunk(1, -1, 1, "QQ==");
        QTest::newRow("id text") << QVariantMap{{"op", "f"}, {"id", "1"}, {"i", 0}, {"n", 1}, {"d", "QQ=="}};
        QTest::newRow("d number") << QVariantMap{{"op", "f"}, {"id", 1}, {"i", 0}, {"n", 1}, {"d", 3}};
        QTest::newRow("i fraction") << QVariantMap{{"op", "f"}, {"id", 1}, {"i", 0.5}, {"n", 1}, {"d", "QQ=="}};
        QTest::newRow("other op") << QVariantMap{{"op", "x"}};
        QTest::newRow("no op") << QVariantMap{};
    }

    void relayMalformed()
    {
        QFETCH(QVariantMap, message);
        int acks = 0;
        RelayFrameAssembler a([&](const QVariantMap &) { ++acks; });
        QVERIFY(!a.acceptRelayMessage(message));
        QCOMPARE(acks, 0);
        QVERIFY(!a.lastFrame());
    }

    void relayBadBase64KeepsTheLastPicture()
    {
        int acks = 0;
        RelayFrameAssembler a([&](const QVariantMap &) { ++acks; });
        QVariantMap good = chunk(1, 0, 1, QString::fromLatin1(QByteArray("one").toBase64()));
        good.insert("w", 320);
        good.insert("h", 200);
        QVERIFY(a.acceptRelayMessage(good));
        QVERIFY(!a.acceptRelayMessage(chunk(2, 0, 1, "@@not base64@@")));
        QCOMPARE(acks, 2);
        QCOMPARE(*a.lastFrame(), QByteArray("one"));
        QVERIFY(a.acceptRelayMessage(chunk(3, 0, 1, QString::fromLatin1(QByteArray("three").toBase64()))));
        QCOMPARE(*a.frameSize(), QSizeF(320, 200)); // no size: the last one stays
    }

    void relayErrors()
    {
        RelayFrameAssembler a([](const QVariantMap &) {});
        QVERIFY(a.acceptRelayMessage({{"op", "err"}}));
        QCOMPARE(*a.error(), QStringLiteral("null"));
        QVERIFY(a.acceptRelayMessage({{"op", "err"}, {"code", "noA11y"}}));
        QCOMPARE(*a.error(), QStringLiteral("noA11y"));
    }

    // A child that starts pictures and never finishes them cannot grow the parent's memory.
    void relayPendingIsBounded()
    {
        RelayFrameAssembler a([](const QVariantMap &) {});
        for (int id = 1; id <= 1000; ++id)
            a.acceptRelayMessage(chunk(id, 0, 2, "QQ=="));
        QCOMPARE(a.pendingCount(), RelayFrameAssembler::kMaxPending);
        DesktopFrameAssembler d;
        for (quint32 id = 1; id <= 1000; ++id)
            d.assembleDesktopFrame(desktopChunk(id, 0, 2, "x"));
        QCOMPARE(d.pendingCount(), DesktopFrameAssembler::kMaxPending);
    }

    // Pictures that are started and nearly filled, never finished, hold at
    // most the byte bound; the picture that is being filled still completes.
    void desktopPendingBytesAreBounded()
    {
        const QByteArray mib(1024 * 1024, 'x');
        const int perPicture = int(DesktopFrameAssembler::kMaxHeldBytes / mib.size() / 4);
        DesktopFrameAssembler d;
        for (quint32 id = 1; id <= 8; ++id) {
            for (int i = 0; i < perPicture; ++i) {
                QVERIFY(!d.assembleDesktopFrame(desktopChunk(id, quint16(i), 400, mib)));
                QVERIFY(d.heldBytes() <= DesktopFrameAssembler::kMaxHeldBytes);
            }
        }
        QVERIFY(d.pendingCount() < 8);
        QVERIFY(d.assembleDesktopFrame(desktopChunk(9, 0, 1, "done")));
        QCOMPARE(*d.lastPicture(), QByteArray("done"));
        QCOMPARE(d.heldBytes(), 0); // the older ones went with it

        // One picture that alone would pass the bound is given up; its later
        // chunks start it anew.
        for (int i = 0; i <= DesktopFrameAssembler::kMaxHeldBytes / mib.size(); ++i)
            d.assembleDesktopFrame(desktopChunk(20, quint16(i), 400, mib));
        QVERIFY(d.heldBytes() <= DesktopFrameAssembler::kMaxHeldBytes);
        QVERIFY(!d.assembleDesktopFrame(desktopChunk(20, 399, 400, mib)));
        QVERIFY(d.heldBytes() <= DesktopFrameAssembler::kMaxHeldBytes);
        d.reset();
        QCOMPARE(d.heldBytes(), 0);
    }

    void desktopPictures()
    {
        DesktopFrameAssembler d;
        for (quint32 id = 1; id <= 8; ++id)
            QVERIFY(!d.assembleDesktopFrame(desktopChunk(id, 0, 2, "a")));
        QVERIFY(!d.assembleDesktopFrame(desktopChunk(9, 1, 2, "b")));
        QVERIFY(d.assembleDesktopFrame(desktopChunk(9, 0, 2, "a")));
        QCOMPARE(*d.lastPicture(), QByteArray("ab"));
        QCOMPARE(d.width(), 640);
        QCOMPARE(d.pendingCount(), 0); // 1 to 8 dropped
        QVERIFY(!d.assembleDesktopFrame(desktopChunk(7, 0, 2, "c"))); // starts anew
        QCOMPARE(d.pendingCount(), 1);
    }

    void desktopMalformed_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("header only") << desktopChunk(1, 0, 1, {});
        QTest::newRow("count 0") << desktopChunk(1, 0, 0, "x");
        QTest::newRow("count 401") << desktopChunk(1, 0, 401, "x");
        QTest::newRow("index = count") << desktopChunk(1, 2, 2, "x");
    }

    void desktopMalformed()
    {
        QFETCH(QByteArray, message);
        DesktopFrameAssembler d;
        QVERIFY(!d.assembleDesktopFrame(message));
        QCOMPARE(d.pendingCount(), 0);
    }

    void desktopCountMismatch()
    {
        DesktopFrameAssembler d;
        QVERIFY(!d.assembleDesktopFrame(desktopChunk(1, 0, 3, "x")));
        QVERIFY(!d.assembleDesktopFrame(desktopChunk(1, 1, 2, "y")));
        QCOMPARE(d.pendingCount(), 1);
    }

    void inputMessages_data()
    {
        QTest::addColumn<QVariantMap>("message");
        QTest::addColumn<QString>("json");
        QTest::newRow("move") << pointerMoveMessage({0.5, 1.0 / 3}) << R"({"t":"m","x":0.5,"y":0.3333})";
        QTest::newRow("rounding half up") << pointerMoveMessage({0.12345, 0.123449}) << R"({"t":"m","x":0.1235,"y":0.1234})";
        QTest::newRow("button mods sorted") << pointerButtonMessage({1, false, 0, 1, {"shift", "ctrl"}})
                                            << R"({"t":"b","b":1,"down":false,"x":0,"y":1,"mods":["ctrl","shift"]})";
        QTest::newRow("key no mods") << keyMessage({"Enter", {}}) << R"({"t":"k","k":"Enter"})";
        QTest::newRow("text") << textInputMessage({"héllo"}) << R"({"t":"txt","s":"héllo"})";
    }

    void inputMessages()
    {
        QFETCH(QVariantMap, message);
        QFETCH(QString, json);
        QCOMPARE(QJsonObject::fromVariantMap(message), QJsonDocument::fromJson(json.toUtf8()).object());
    }

    void macRemap_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("mods");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("ctrl+c") << "c" << QStringList{"ctrl"} << QStringList{"meta"};
        QTest::newRow("ctrl+shift+z") << "z" << QStringList{"ctrl", "shift"} << QStringList{"meta", "shift"};
        QTest::newRow("meta+c stays") << "c" << QStringList{"meta"} << QStringList{"meta"};
        QTest::newRow("ctrl+meta+v stays") << "v" << QStringList{"ctrl", "meta"} << QStringList{"ctrl", "meta"};
        QTest::newRow("ctrl+b stays") << "b" << QStringList{"ctrl"} << QStringList{"ctrl"};
    }

    void macRemap()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, mods);
        QFETCH(QStringList, sent);
        const KeyInput out = remapShortcutForMac({key, ModifierSet(mods.begin(), mods.end())});
        QCOMPARE(sortedModifiers(out.modifiers), sent);
    }

    void ctlMessages_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind"); // variant index, -1 none
        QTest::newRow("screens") << R"({"t":"screens","list":[{"id":1,"name":"Left"},{"id":"b"}],"current":"b"})" << 0;
        QTest::newRow("perm") << R"({"t":"perm","screen":false})" << 1;
        QTest::newRow("permReset") << R"({"t":"permReset","ok":true})" << 2;
        QTest::newRow("desk") << R"({"t":"desk","name":"Winlogon"})" << 3;
        QTest::newRow("clip") << R"({"t":"clip","text":"hi"})" << 4;
        QTest::newRow("clip empty") << R"({"t":"clip","text":""})" << -1;
        QTest::newRow("clip number") << R"({"t":"clip","text":5})" << -1;
        QTest::newRow("not json") << "{{{" << -1;
        QTest::newRow("a list") << "[1,2]" << -1;
        QTest::newRow("unknown t") << R"({"t":"nope"})" << -1;
        QTest::newRow("no t") << R"({"list":[]})" << -1;
        QTest::newRow("screens list not a list") << R"({"t":"screens","list":"x"})" << 0;
    }

    void ctlMessages()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        const auto m = parseCtlMessage(text);
        QCOMPARE(m ? int(m->index()) : -1, kind);
    }

    void ctlDetails()
    {
        const auto screens = std::get<CtlScreens>(*parseCtlMessage(R"({"t":"screens","list":[{"id":1,"name":"Left"},{"id":"b"}],"current":"b"})"));
        QCOMPARE(screens.screens, (QList<RemoteScreen>{{"1", "Left"}, {"b", ""}}));
        QCOMPARE(screens.current, std::optional<QString>("b"));
        QCOMPARE(std::get<CtlPermissions>(*parseCtlMessage(R"({"t":"perm","ax":false})")).missing, QSet<QString>{"ax"});
        QVERIFY(!parseCtlMessage(QStringLiteral(R"({"t":"clip","text":"%1"})").arg(QString(kMaxClipboardText + 1, 'a'))));
        QVERIFY(parseCtlMessage(QStringLiteral(R"({"t":"clip","text":"%1"})").arg(QString(kMaxClipboardText, 'a'))));
    }
};

QTEST_GUILESS_MAIN(TestLiveFrames)
#include "tst_frames.moc"
