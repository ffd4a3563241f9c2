/*
 * Checks three pieces of start-up work: placing the first window, turning argv into strings, and
 * sending diagnostics to the log file. The first two are tables: the function ending in _data
 * fills the rows, and the one with the same name runs once per row. The log test points
 * XDG_DATA_HOME at a temporary folder before it asks for any path, then lets the installation find
 * a log that is already too large.
 */
#include "host/command_line_arguments.h"
#include "host/diagnostics_log.h"
#include "host/initial_window_geometry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

// Lets the optional work area be stored in a QVariant, which is how addColumn and QFETCH pass
// table values.
Q_DECLARE_METATYPE(std::optional<WorkArea>)

class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initialGeometry_data()
    {
        QTest::addColumn<std::optional<WorkArea>>("workArea");
        QTest::addColumn<QRect>("expected");
        // Centred: x = (1920 - 1200) / 2 = 360 and y = (1040 - 800) / 2 = 120.
        QTest::newRow("1920x1040 at 100 %") << std::optional(WorkArea{QRect(0, 0, 1920, 1040), 1.0})
                                           << QRect(360, 120, 1200, 800);
        // The result is in logical pixels: 2560 / 1.5 is about 1706 and 1392 / 1.5 = 928, so x =
        // 506 / 2 = 253 and y = 128 / 2 = 64.
        QTest::newRow("2560x1392 at 150 %") << std::optional(WorkArea{QRect(0, 0, 2560, 1392), 1.5})
                                           << QRect(253, 64, 1200, 800);
        // The height gives way first: 88 % of 728 is 640, while 90 % of 1366 is 1229 and leaves
        // the full 1200 of width.
        QTest::newRow("small 1366x728") << std::optional(WorkArea{QRect(0, 0, 1366, 728), 1.0})
                                       << QRect(83, 44, 1200, 640);
        // The work area's own origin is added after centring: 40 + 120 = 160.
        QTest::newRow("work area below a top panel") << std::optional(WorkArea{QRect(0, 40, 1920, 1040), 1.0})
                                                    << QRect(360, 160, 1200, 800);
        QTest::newRow("narrow screen keeps 90 %") << std::optional(WorkArea{QRect(0, 0, 1000, 700), 1.0})
                                                 << QRect(50, 42, 900, 616);
        QTest::newRow("no screen: 1366x728 stands in") << std::optional<WorkArea>() << QRect(83, 44, 1200, 640);
    }

    void initialGeometry()
    {
        QFETCH(std::optional<WorkArea>, workArea);
        QFETCH(QRect, expected);
        QCOMPARE(initialWindowGeometry(workArea), expected);
    }

    void arguments_data()
    {
        QTest::addColumn<QByteArrayList>("argv");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("none") << QByteArrayList{"tlm_parent"} << QStringList{};
        QTest::newRow("two, one with a blank")
            << QByteArrayList{"tlm_parent", "--open", "two words"} << QStringList{"--open", "two words"};
        QTest::newRow("utf-8 kept") << QByteArrayList{"tlm_parent", "Zoë"} << QStringList{QStringLiteral("Zoë")};
        // The unreadable argument keeps its slot, so "b" stays at index 2 and later arguments
        // don't shift.
        QTest::newRow("invalid utf-8 becomes empty in place")
            << QByteArrayList{"tlm_parent", "a", "\xff\xfe", "b"} << QStringList{"a", "", "b"};
    }

    void arguments()
    {
        QFETCH(QByteArrayList, argv);
        QFETCH(QStringList, expected);
        // Borrows the bytes owned by argv, which must outlive the call. There is no closing null
        // pointer, so the count is the only bound.
        std::vector<const char *> pointers;
        for (const QByteArray &a : argv)
            pointers.push_back(a.constData());
        QCOMPARE(commandLineArguments(int(pointers.size()), pointers.data()), expected);
    }

    void diagnosticsGoToTheLogFile()
    {
        QTemporaryDir data;
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QVERIFY(folder.startsWith(data.path()));
        QVERIFY(QDir().mkpath(folder));
        const QString path = QDir(folder).filePath(QStringLiteral("tlm_parent.log"));
        {
            // The scope closes the file, so all 1,048,577 bytes are on disk before the
            // installation looks at it.
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(QByteArray(1024 * 1024 + 1, 'x'));
        }
        QCOMPARE(installDiagnosticsLog(), path);
        qInfo("started for the log test");
        // Read while the program is still running, so the message must have reached the file
        // without waiting for exit.
        QFile log(path);
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray text = log.readAll();
        QVERIFY2(text.contains(" info default: started for the log test\n"), text.constData());
        // Too small to hold the old content, which must now be in the ".1" file at its full size.
        QVERIFY(text.size() < 1024);
        QCOMPARE(QFileInfo(path + QLatin1String(".1")).size(), 1024 * 1024 + 1);
        QCOMPARE(log.permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
