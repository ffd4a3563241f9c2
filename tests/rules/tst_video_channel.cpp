// What the channel field makes of typed and pasted texts.
#include "app/rules/video_channel.h"

#include <QTest>

// Runs parseVideoChannel() over a table of texts and needs neither a window nor a fixture.
// Accepted texts come out in one of four stored forms: "@name", a bare id, "c/name" or
// "user/name".
class TestVideoChannel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored"); // empty: not a channel
        // "UC" followed by the 22 letters a to v. The next rows use its length: whole, it is kept
        // as an id with its capitals, while with one letter less it is read as a handle and put in
        // lower case.
        const QString id22 = QStringLiteral("UCabcdefghijklmnopqrstuv");
        QTest::newRow("handle with blanks and capitals") << "  @Kids.Fun_Club-1 " << "@kids.fun_club-1";
        QTest::newRow("handle without @") << "KidsFun" << "@kidsfun";
        QTest::newRow("one-letter name") << "a" << "";
        QTest::newRow("one-letter handle") << "@a" << "";
        QTest::newRow("two letters") << "ab" << "@ab";
        QTest::newRow("empty") << "   " << "";
        QTest::newRow("id, 22 after UC, kept as typed") << id22 << id22;
        QTest::newRow("21 after UC becomes a handle") << id22.chopped(1) << "@" + id22.chopped(1).toLower();
        // A bare id counts only when it is the whole text; in an address it needs /channel/ before
        // it.
        QTest::newRow("id written straight after the site") << "youtube.com/" + id22 << "";
        QTest::newRow("@ path") << "https://www.youtube.com/@SomeChannel" << "@somechannel";
        QTest::newRow("@ path with a further path") << "youtube.com/@SomeChannel/videos?x=1" << "@somechannel";
        QTest::newRow("www address") << "www.youtube.com/@Abc" << "@abc";
        QTest::newRow("m. address") << "HTTPS://M.YOUTUBE.COM/@Abc" << "@abc";
        QTest::newRow("/channel/ kept as in the address") << "https://youtube.com/channel/" + id22 << id22;
        // After /channel/ the length is not checked, so this short id passes. It ends at the first
        // "?", "/" or "#".
        QTest::newRow("/channel/ with a query") << "youtube.com/channel/UCxY_z-1?si=share" << "UCxY_z-1";
        QTest::newRow("/channel/ with a further path") << "youtube.com/channel/UCxY/featured" << "UCxY";
        QTest::newRow("/channel/ with a fragment") << "youtube.com/channel/UCxY#about" << "UCxY";
        QTest::newRow("/c/ name in lower case") << "youtube.com/c/KidsTV" << "c/kidstv";
        QTest::newRow("/user/ name in lower case") << "https://www.youtube.com/user/OldName/videos" << "user/oldname";
        QTest::newRow("/c/ with nothing after") << "youtube.com/c/" << "";
        QTest::newRow("/channel alone") << "youtube.com/channel" << "";
        // The host may be in capitals, as in the "m. address" row, but the path words may not.
        QTest::newRow("Channel in capitals is no keyword") << "youtube.com/Channel/UCxY" << "";
        QTest::newRow("single video") << "https://www.youtube.com/watch?v=dQw4w9WgXcQ" << "";
        QTest::newRow("playlist") << "youtube.com/playlist?list=PL123" << "";
        QTest::newRow("start page") << "https://www.youtube.com/" << "";
        QTest::newRow("another site") << "https://vimeo.com/@abc" << "";
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        const std::optional<QString> got = parseVideoChannel(text);
        // An accepted empty string would fail here as well, because the optional itself must be
        // empty.
        if (stored.isEmpty())
            QVERIFY2(!got, qPrintable(got.value_or(QString())));
        else
            QCOMPARE(got.value_or(QStringLiteral("<none>")), stored);
    }
};

// Runs on QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestVideoChannel)
#include "tst_video_channel.moc"
