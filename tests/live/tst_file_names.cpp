// The local names of received files and the reader of the "file"
// protocol: tables of names, of taken names in a real folder, and of
// messages as they come off the channel (also run under the sanitizers).
#include "app/live/file_transfer_protocol.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

class TestFileNames : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void safeName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        const QString long200 = QString(195, QLatin1Char('a'));
        const QString twelve = QStringLiteral(".abcdefghijk"); // 12 with its dot
        QTest::newRow("path and device name") << "../con.txt" << "_con.txt";
        QTest::newRow("backslash path") << "C:\\Users\\kid\\notes.txt" << "notes.txt";
        QTest::newRow("dots and blanks around") << " .hidden. " << "hidden";
        QTest::newRow("reserved characters") << "a<b>.txt" << "a_b_.txt";
        QTest::newRow("all reserved") << "a:b\"c|d?e*f" << "a_b_c_d_e_f";
        QTest::newRow("control characters") << (QStringLiteral("x") + QChar(9) + QStringLiteral("y") + QChar(1) + QStringLiteral("z")) << "x_y_z";
        QTest::newRow("empty") << "" << "file";
        QTest::newRow("three dots") << "..." << "file";
        QTest::newRow("device name any case") << "LPT1" << "_LPT1";
        QTest::newRow("device name with dot") << "Aux.tar.gz" << "_Aux.tar.gz";
        QTest::newRow("not a device name") << "console.txt" << "console.txt";
        QTest::newRow("com without digit") << "com.txt" << "com.txt";
        QTest::newRow("long with short ext") << long200 + ".jpeg" << QString(115, QLatin1Char('a')) + ".jpeg";
        QTest::newRow("long with long ext") << long200 + twelve << (long200 + twelve).left(120);
        QTest::newRow("exactly 120 stays") << QString(120, QLatin1Char('b')) << QString(120, QLatin1Char('b'));
        QTest::newRow("unicode kept") << QStringLiteral("Ảnh bé.jpg") << QStringLiteral("Ảnh bé.jpg");
        // Names are cut to what a 255-byte file name holds once ".part" and
        // a " (n)" or time prefix are added, on a character boundary.
        const QString han = QStringLiteral("漢");
        const QString smile = QStringLiteral("\U0001F600");
        QTest::newRow("120 CJK characters") << han.repeated(120) << han.repeated(78);
        QTest::newRow("CJK with extension") << han.repeated(120) + ".jpg" << han.repeated(77) + ".jpg";
        QTest::newRow("CJK extension kept") << han.repeated(100) + "." + han.repeated(3) << han.repeated(75) + "." + han.repeated(3);
        QTest::newRow("surrogate pairs never split") << smile.repeated(70) << smile.repeated(59);
        QTest::newRow("two-byte letters") << QStringLiteral("é").repeated(119) << QStringLiteral("é").repeated(118);
        QTest::newRow("right-to-left override") << QStringLiteral("photo\u202Egpj.exe") << "photo_gpj.exe";
        QTest::newRow("isolates and marks") << QStringLiteral("a\u2067b\u2069\u200F\u061C.txt") << "a_b___.txt";
        QTest::newRow("embeddings") << QStringLiteral("\u202Ax\u202By\u202C\u200E") << "_x_y__";
    }
    void safeName()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(safeLocalName(name), expected);
    }

    // The browser shows where each bidirectional control stood, as "_".
    void shownNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("override") << QStringLiteral("photo\u202Egpj.exe") << "photo_gpj.exe";
        QTest::newRow("path with isolates") << QStringLiteral("/sdcard/\u2066x\u2069/a.txt") << "/sdcard/_x_/a.txt";
        QTest::newRow("plain") << QStringLiteral("Ảnh bé <b>.jpg") << QStringLiteral("Ảnh bé <b>.jpg");
    }
    void shownNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QCOMPARE(shownRemoteName(name), shown);
    }

    void uniquePath_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("free") << QStringList{} << "report.pdf" << "report.pdf";
        QTest::newRow("two taken") << QStringList{"report.pdf", "report (2).pdf"} << "report.pdf" << "report (3).pdf";
        QTest::newRow("part file counts as taken") << QStringList{"report.pdf.part"} << "report.pdf" << "report (2).pdf";
        QTest::newRow("no extension") << QStringList{"notes"} << "notes" << "notes (2)";
        QTest::newRow("leading dot is no extension") << QStringList{".bashrc"} << ".bashrc" << ".bashrc (2)";
        QTest::newRow("last dot only") << QStringList{"a.tar.gz"} << "a.tar.gz" << "a.tar (2).gz";
    }
    void uniquePath()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        for (const QString &p : present) {
            QFile f(dir.filePath(p));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QCOMPARE(uniqueFilePath(dir.path(), name), dir.filePath(expected));
    }

    void uniquePathWhenAllTaken()
    {
        QTemporaryDir dir;
        for (int n = 1; n <= 9999; ++n) {
            QFile f(dir.filePath(n == 1 ? QStringLiteral("x") : QStringLiteral("x (%1)").arg(n)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const QString name = QFileInfo(uniqueFilePath(dir.path(), QStringLiteral("x"))).fileName();
        QVERIFY2(name.endsWith(QLatin1String("-x")) && name.section(QLatin1Char('-'), 0, 0).toLongLong() > 0, qPrintable(name));
    }

    // A folder whose contents cannot be checked refuses to name a file
    // rather than guess. A closed folder does that for a user; root reads
    // every folder, so for root (and for everyone) a "folder" path that
    // runs through a plain file stands for it: it cannot be checked either.
    void uniquePathUnreadableFolder_data()
    {
        QTest::addColumn<bool>("closed");
        QTest::newRow("a folder the user may not read") << true;
        QTest::newRow("a folder path through a plain file") << false;
    }
    void uniquePathUnreadableFolder()
    {
        QFETCH(bool, closed);
        QTemporaryDir dir;
        QString folder;
        if (closed && ::geteuid() != 0) {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("closed")));
            folder = dir.filePath(QStringLiteral("closed"));
            QFile::setPermissions(folder, QFileDevice::Permissions{});
        } else {
            QFile plain(dir.filePath(QStringLiteral("plain")));
            QVERIFY(plain.open(QIODevice::WriteOnly));
            folder = plain.fileName();
        }
        bool thrown = false;
        try {
            uniqueFilePath(folder, QStringLiteral("a.txt"));
        } catch (const std::runtime_error &e) {
            thrown = QByteArray(e.what()) == "Cannot check existence of file";
        }
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(thrown);
    }

    void parse_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("isFile");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("bytes"); // -1: none
        QTest::newRow("start") << QByteArray("{\"t\":\"file\",\"op\":\"start\",\"id\":\"a1\",\"name\":\"x.txt\",\"size\":12}") << true
                               << "start" << "a1" << "x.txt" << qint64(12) << qint64(-1);
        QTest::newRow("numeric id, fraction size") << QByteArray("{\"t\":\"file\",\"op\":\"start\",\"id\":7,\"size\":12.9}") << true
                                                   << "start" << "7" << "file" << qint64(12) << qint64(-1);
        QTest::newRow("negative size") << QByteArray("{\"t\":\"file\",\"op\":\"start\",\"id\":1,\"size\":-5}") << true << "start"
                                       << "1" << "file" << qint64(-5) << qint64(-1);
        QTest::newRow("huge size") << QByteArray("{\"t\":\"file\",\"op\":\"start\",\"id\":1,\"size\":1e300}") << true << "start"
                                   << "1" << "file" << std::numeric_limits<qint64>::max() << qint64(-1);
        QTest::newRow("got") << QByteArray("{\"t\":\"file\",\"op\":\"got\",\"id\":\"a\",\"bytes\":262144}") << true << "got" << "a"
                             << "file" << qint64(0) << qint64(262144);
        QTest::newRow("name not text") << QByteArray("{\"t\":\"file\",\"op\":\"start\",\"id\":\"a\",\"name\":5}") << true << "start"
                                       << "a" << "5" << qint64(0) << qint64(-1);
        QTest::newRow("other t") << QByteArray("{\"t\":\"ls\",\"req\":1}") << false << "" << "" << "" << qint64(0) << qint64(-1);
        QTest::newRow("array") << QByteArray("[1,2]") << false << "" << "" << "" << qint64(0) << qint64(-1);
        QTest::newRow("not json") << QByteArray("file start") << false << "" << "" << "" << qint64(0) << qint64(-1);
        QTest::newRow("cut short") << QByteArray("{\"t\":\"file\",\"op\":\"st") << false << "" << "" << "" << qint64(0) << qint64(-1);
        QTest::newRow("nul inside") << QByteArray("{\"t\":\"file\"\0}", 13) << false << "" << "" << "" << qint64(0) << qint64(-1);
    }
    void parse()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, isFile);
        const std::optional<FileProtocolMessage> m = parseFileProtocolMessage(text);
        QCOMPARE(m.has_value(), isFile);
        if (!m)
            return;
        QTEST(m->op, "op");
        QTEST(m->id, "id");
        QTEST(m->name, "name");
        QTEST(m->size, "size");
        QFETCH(qint64, bytes);
        QCOMPARE(m->bytes.value_or(-1), bytes);
    }

    void parseReasonAndPath()
    {
        const auto ok = parseFileProtocolMessage("{\"t\":\"file\",\"op\":\"ok\",\"id\":\"a\",\"path\":\"C:\\\\x.txt\"}");
        QVERIFY(ok && ok->path == QStringLiteral("C:\\x.txt"));
        const auto err = parseFileProtocolMessage("{\"t\":\"file\",\"op\":\"error\",\"id\":\"a\",\"reason\":404}");
        QVERIFY(err && err->reason == QStringLiteral("404"));
        const auto none = parseFileProtocolMessage("{\"t\":\"file\",\"op\":\"error\",\"id\":\"a\"}");
        QVERIFY(none && !none->reason);
    }
};

QTEST_GUILESS_MAIN(TestFileNames)
#include "tst_file_names.moc"
