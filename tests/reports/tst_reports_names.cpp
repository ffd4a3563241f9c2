#include "app/service/usage_day.h"
#include "app/service/usage_sites.h"

#include <QTest>

using HostNumbers = QMap<QString, int>;
using HostTimes = QMap<QString, QList<int>>;
Q_DECLARE_METATYPE(SiteUsage)

class TestReportsNames : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void systemHosts_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("system");
        QTest::newRow("local name") << "printer.local" << true;
        QTest::newRow("reverse lookup") << "1.0.168.192.in-addr.arpa" << true;
        QTest::newRow("single label") << "router" << true;
        QTest::newRow("IPv4") << "142.250.66.78" << true;
        QTest::newRow("service host") << "api.tarnevolt.test" << true;
        QTest::newRow("service sub-domain") << "eu.api.tarnevolt.test" << true;
        QTest::newRow("service host in capitals") << "API.Tarnevolt.TEST" << true;
        QTest::newRow("a host that only ends alike") << "xapi.tarnevolt.test" << false;
        QTest::newRow("cdn first label") << "static.cdn77.org" << true;
        QTest::newRow("platform domain") << "v10.events.data.microsoft.com" << true;
        QTest::newRow("video images") << "i.ytimg.com" << true;
        QTest::newRow("IPv6 literal goes on") << "::ffff:192.0.2.1" << false;
        QTest::newRow("IPv6 without dots has one label") << "2001:db8::1" << true;
        QTest::newRow("a site") << "www.youtube.com" << false;
        QTest::newRow("site under com.vn") << "vnexpress.com.vn" << false;
    }
    void systemHosts()
    {
        QFETCH(QString, host);
        QFETCH(bool, system);
        QCOMPARE(isSystemDomain(host, QStringLiteral("api.tarnevolt.test")), system);
    }

    void systemDomainsAreSiteKeys()
    {
        QCOMPARE(systemDomains().size(), 148);
        for (const QString &domain : systemDomains())
            QVERIFY2(registrableDomain(domain) == domain, qPrintable(domain));
    }

    void groupsHostsIntoSites()
    {
        const QMap<QString, int> numbers{{"www.youtube.com", 3}, {"m.youtube.com", 4}, {"i.ytimg.com", 50}, {"wikipedia.org", 2}};
        const QMap<QString, QList<int>> times{{"www.youtube.com", {610, 605}}, {"m.youtube.com", {610}},
                                              {"music.youtube.com", {700, 701}}, {"router", {1}}};
        const QList<SiteUsage> sites = groupAppUsage(numbers, times, QStringLiteral("api.tarnevolt.test"));
        QCOMPARE(sites.size(), 2);
        QCOMPARE(sites.at(0).name, QStringLiteral("youtube.com"));
        QCOMPARE(sites.at(0).total, 3 + 4 + 2); // a host only in the times adds its number of times
        QCOMPARE(sites.at(0).times, (QList<int>{605, 610, 700, 701}));
        QCOMPARE(sites.at(0).members, (QStringList{"m.youtube.com", "www.youtube.com", "music.youtube.com"}));
        QCOMPARE(sites.at(1), (SiteUsage{"wikipedia.org", 2, {}, {"wikipedia.org"}}));
        QVERIFY(groupAppUsage({}, {}, {}).isEmpty());
    }

    // Hosts of one map all before or all after the other's, and hosts in both.
    void groupsHostsFromBothMaps_data()
    {
        QTest::addColumn<HostNumbers>("numbers");
        QTest::addColumn<HostTimes>("times");
        QTest::addColumn<SiteUsage>("site");
        QTest::newRow("times-only host first") << HostNumbers{{"z.site.com", 2}} << HostTimes{{"a.site.com", {5}}}
                                               << SiteUsage{"site.com", 3, {5}, {"z.site.com", "a.site.com"}};
        QTest::newRow("times-only host last")
            << HostNumbers{{"a.site.com", 2}} << HostTimes{{"a.site.com", {9}}, {"z.site.com", {5, 5}}}
            << SiteUsage{"site.com", 4, {5, 9}, {"a.site.com", "z.site.com"}};
    }
    void groupsHostsFromBothMaps()
    {
        QFETCH(HostNumbers, numbers);
        QFETCH(HostTimes, times);
        QFETCH(SiteUsage, site);
        QCOMPARE(groupAppUsage(numbers, times, QStringLiteral("api.tarnevolt.test")), QList<SiteUsage>{site});
    }

    void ownAndSystemProcesses_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("left");
        QTest::newRow("full path, any case") << "C:\\WINDOWS\\Explorer.EXE" << true;
        QTest::newRow("own agent in a path") << "C:/Program Files/Tarnevolt/tlm_agent.exe" << true;
        QTest::newRow("trailing separator") << "/System/Library/CoreServices/Finder.app/" << true;
        QTest::newRow("name prefix") << "Tarnevolt Kids Helper.exe" << true;
        QTest::newRow("other product's bundle") << "/Applications/Wrenhollow.app" << true;
        QTest::newRow("a game") << "C:\\Games\\minecraft.exe" << false;
        QTest::newRow("prefix only in a folder") << "C:\\tarnevolt kids\\chrome.exe" << false;
        QTest::newRow("separators only") << "\\\\" << false;
    }
    void ownAndSystemProcesses()
    {
        QFETCH(QString, name);
        QFETCH(bool, left);
        QCOMPARE(isOwnOrSystemProcess(name), left);
    }
};

QTEST_GUILESS_MAIN(TestReportsNames)
#include "tst_reports_names.moc"
