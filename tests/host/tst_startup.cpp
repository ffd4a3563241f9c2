#include "host/command_line_arguments.h"
#include "host/initial_window_geometry.h"

#include <QTest>

#include <vector>

Q_DECLARE_METATYPE(std::optional<WorkArea>)

class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initialGeometry_data()
    {
        QTest::addColumn<std::optional<WorkArea>>("workArea");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("1920x1040 at 100 %") << std::optional(WorkArea{QRect(0, 0, 1920, 1040), 1.0})
                                           << QRect(360, 120, 1200, 800);
        QTest::newRow("2560x1392 at 150 %") << std::optional(WorkArea{QRect(0, 0, 2560, 1392), 1.5})
                                           << QRect(253, 64, 1200, 800);
        QTest::newRow("small 1366x728") << std::optional(WorkArea{QRect(0, 0, 1366, 728), 1.0})
                                       << QRect(83, 44, 1200, 640);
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
        QTest::newRow("invalid utf-8 becomes empty in place")
            << QByteArrayList{"tlm_parent", "a", "\xff\xfe", "b"} << QStringList{"a", "", "b"};
    }

    void arguments()
    {
        QFETCH(QByteArrayList, argv);
        QFETCH(QStringList, expected);
        std::vector<const char *> pointers;
        for (const QByteArray &a : argv)
            pointers.push_back(a.constData());
        QCOMPARE(commandLineArguments(int(pointers.size()), pointers.data()), expected);
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
