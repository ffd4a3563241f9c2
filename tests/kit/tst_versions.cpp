/*
 * Checks how version strings are split and compared, when an update is offered, how a version is
 * labelled and which address a service page gets. The parsing carries much of the rest: a string
 * that cannot be parsed gives an empty list of parts, ranks below 0 in a comparison and, as the
 * running version, gets no offer. The data rows hold input and expected result, and nothing here
 * needs a window.
 */
#include "app/kit/service_pages.h"
#include "app/kit/versions.h"

#include <QTest>

namespace {
// Local to this test, yet availableAppUpdate takes and returns it, so that function is generic
// over the release type. A version member is all this test gives it.
struct Release {
    QString version;
};
} // namespace

class TestVersions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void compare_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("sign");
        QTest::newRow("missing part counts as 0") << "1.2" << "1.2.0" << 0;
        // As text 1.10 would sort before 1.9; as numbers 10 is above 9.
        QTest::newRow("numeric, not textual") << "1.10" << "1.9" << 1;
        QTest::newRow("older") << "1.4.2" << "1.5" << -1;
        QTest::newRow("pre-release suffix ignored") << "2.0.0-beta" << "2.0.0" << 0;
        QTest::newRow("build suffix ignored") << "2.0.0+57" << "2.0.0" << 0;
        QTest::newRow("blank cuts") << " 3.1 (12)" << "3.1" << 0;
        QTest::newRow("unparsable is older than zero") << "abc" << "0" << -1;
        QTest::newRow("both unparsable equal") << "x" << "" << 0;
    }
    void compare()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, sign);
        const int result = compareVersions(a, b);
        // Reduces the result to -1, 0 or 1, as its size does not matter: 5 gives 1 - 0, -3 gives 0
        // - 1. The reversed call below must give the opposite sign.
        QCOMPARE((result > 0) - (result < 0), sign);
        const int reverse = compareVersions(b, a);
        QCOMPARE((reverse > 0) - (reverse < 0), -sign);
    }

    void parts()
    {
        QCOMPARE(versionParts(QStringLiteral(" 1.4.2-lite ")), (QList<qint64>{1, 4, 2}));
        // One bad part empties the whole list: a gap between dots, a leading letter, or a number
        // too large for qint64.
        QCOMPARE(versionParts(QStringLiteral("1..2")), QList<qint64>{});
        QCOMPARE(versionParts(QStringLiteral("v1.2")), QList<qint64>{});
        QCOMPARE(versionParts(QStringLiteral("99999999999999999999999")), QList<qint64>{});
        QVERIFY(isValidVersion(QStringLiteral("0.0.1")));
        QVERIFY(!isValidVersion(QStringLiteral("0.0.0")));
        QVERIFY(!isValidVersion(QStringLiteral("")));
    }

    void availableUpdate_data()
    {
        QTest::addColumn<QString>("running");
        QTest::addColumn<QString>("published");
        QTest::addColumn<bool>("offered");
        QTest::newRow("newer release") << "1.0.125" << "1.0.126" << true;
        QTest::newRow("same release") << "1.0.125" << "1.0.125" << false;
        QTest::newRow("older release") << "1.1" << "1.0.200" << false;
        QTest::newRow("running all zero") << "0.0.0" << "9.9" << false;
        QTest::newRow("running unparsable") << "dev" << "9.9" << false;
    }
    void availableUpdate()
    {
        QFETCH(QString, running);
        QFETCH(QString, published);
        QFETCH(bool, offered);
        // The child entry at 99 is newer than each running version here, so reading the wrong key
        // would offer an update in rows that expect none.
        const QHash<QString, Release> releases{{QStringLiteral("parent-windows"), {published}},
                                               {QStringLiteral("child-windows"), {QStringLiteral("99")}}};
        const std::optional<Release> update = availableAppUpdate(running, releases);
        QCOMPARE(update.has_value(), offered);
        if (offered)
            QCOMPARE(update->version, published);
        QVERIFY(!availableAppUpdate(running, QHash<QString, Release>{{QStringLiteral("child-windows"), {published}}}));
    }

    void versionLabel_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("build");
        QTest::addColumn<QString>("label");
        QTest::newRow("build number") << "1.4.2" << "57" << "1.4.2 (57)";
        QTest::newRow("build equals version") << "1.4.2" << "1.4.2" << "1.4.2";
        QTest::newRow("build 0") << "1.4.2" << "0" << "1.4.2";
        QTest::newRow("blank build") << "1.4.2" << "  " << "1.4.2";
        QTest::newRow("no build") << "1.4.2" << "" << "1.4.2";
        QTest::newRow("no version") << "" << "57" << "";
    }
    void versionLabel()
    {
        QFETCH(QString, version);
        QFETCH(QString, build);
        QFETCH(QString, label);
        QCOMPARE(appVersionLabel(version, build), label);
    }

    void servicePages()
    {
        qputenv("TLM_SITE_URL", "https://site.example/");
        // The trailing slash of the site address is not doubled, and th is answered with lang=en
        // while vi keeps its own.
        QCOMPARE(servicePageUrl(QStringLiteral("terms"), QStringLiteral("th")).toString(),
                 QStringLiteral("https://site.example/terms?lang=en"));
        QCOMPARE(servicePageUrl(QStringLiteral("privacy"), QStringLiteral("vi")).toString(),
                 QStringLiteral("https://site.example/privacy?lang=vi"));
        qunsetenv("TLM_SITE_URL");
    }
};

QTEST_GUILESS_MAIN(TestVersions)
#include "tst_versions.moc"
