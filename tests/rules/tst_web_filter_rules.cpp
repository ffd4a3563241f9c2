// The web filter's domain rules: normalising, matching, the levels and the
// set of domains a policy blocks.
#include "app/service/web_filter_rules.h"

#include <QTest>

// Lets Qt Test store these types in data columns. The declarations have to stand outside any
// namespace and before the first addColumn or QFETCH that uses them.
Q_DECLARE_METATYPE(DevicePolicy)
Q_DECLARE_METATYPE(QList<AppCatalogueEntry>)

namespace {

// The order of the domains matters to the tests: the first one decides whether a block list entry
// reaches the whole app.
AppCatalogueEntry appWithDomains(const QString &id, QStringList domains)
{
    AppCatalogueEntry e;
    e.id = id;
    e.name = id;
    e.domains = std::move(domains);
    return e;
}

// Custom apps travel inside the policy, while built-in ones are handed to
// effectiveBlockedDomains() separately, so a test can supply either kind alone.
DevicePolicy policyWith(const WebFilterSettings &web, QList<AppCatalogueEntry> customApps = {})
{
    DevicePolicy p;
    p.web = web;
    p.apps.customApps = std::move(customApps);
    return p;
}

// Sets only the switch and the level; the lists keep their defaults until a test fills them.
WebFilterSettings enabledFilter(WebFilterLevel level)
{
    WebFilterSettings w;
    w.enabled = true;
    w.level = level;
    return w;
}

// Builds the expected domains from the table itself, so a new domain in a category does not break
// effective_data(). The sizes are pinned in tables() instead. An id that is not in the table adds
// nothing.
QSet<QString> categoryDomains(const QStringList &ids)
{
    QSet<QString> s;
    for (const WebCategory &c : webCategories()) {
        if (ids.contains(c.id))
            s.unite(QSet<QString>(c.domains.begin(), c.domains.end()));
    }
    return s;
}

// A set drops repeated hosts, so its size of 12 in tables(), equal to the list's, shows that no
// resolver is listed twice.
QSet<QString> resolvers()
{
    return QSet<QString>(dohResolverHosts().begin(), dohResolverHosts().end());
}

} // namespace

class TestWebFilterRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tables()
    {
        // The order is checked along with the sizes, because levels_data() expects category ids in
        // table order.
        const QList<WebCategory> &c = webCategories();
        QCOMPARE(c.size(), 6);
        const QList<QPair<QString, int>> sizes = {{"adult", 9}, {"gambling", 9}, {"online_games", 10},
                                                  {"social", 8},  {"video", 5},    {"proxy", 6}};
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(c[i].id, sizes[i].first);
            QCOMPARE(c[i].domains.size(), sizes[i].second);
            // Table entries must already be in normal form, so that they can be compared with
            // normalised rules and hosts as they stand.
            for (const QString &d : c[i].domains)
                QCOMPARE(normalizeDomain(d), d);
        }
        QVERIFY(c[2].domains.contains("roblox.com"));
        QCOMPARE(dohResolverHosts().size(), 12);
        QCOMPARE(resolvers().size(), 12);
    }

    void normalize_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("domain");
        QTest::newRow("scheme in capitals, www, port, path, query") << "  HTTPS://WWW.Example.COM:8443/a/b?x=1 " << "example.com";
        // Prefix and trailing dot are each taken off once and not in a loop, so a doubled one
        // leaves one behind, here and in the next row.
        QTest::newRow("www twice keeps one") << "www.www.example.com" << "www.example.com";
        QTest::newRow("two trailing dots keep one") << "example.com.." << "example.com.";
        QTest::newRow("one trailing dot") << "example.com." << "example.com";
        QTest::newRow("port") << "example.com:80" << "example.com";
        QTest::newRow("path") << "example.com/games" << "example.com";
        QTest::newRow("query") << "example.com?q=1" << "example.com";
        QTest::newRow("fragment") << "example.com#top" << "example.com";
        // The host ends at the "#" although a "/" follows later, so cutting at the first slash
        // alone would not be enough.
        QTest::newRow("fragment right after the scheme host") << "http://m.example.com#/x" << "m.example.com";
        QTest::newRow("only a scheme") << "https://" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("blanks only") << "   " << "";
        // A missing dot is no error: the text is only put in lower case. effective_data() relies
        // on this with "nodomain".
        QTest::newRow("no dot passes through") << "Localhost" << "localhost";
    }
    void normalize()
    {
        QFETCH(QString, text);
        QFETCH(QString, domain);
        QCOMPARE(normalizeDomain(text), domain);
    }

    void matches_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<bool>("match");
        QTest::newRow("same domain") << "youtube.com" << "youtube.com" << true;
        QTest::newRow("subdomain") << "m.youtube.com" << "youtube.com" << true;
        QTest::newRow("label and dot before the rule") << "a.b.youtube.com" << "youtube.com" << true;
        // A shared ending is not enough: the character before the rule has to be a dot, or else
        // the host must equal the rule.
        QTest::newRow("same letters without a dot") << "notyoutube.com" << "youtube.com" << false;
        QTest::newRow("rule is longer") << "tube.com" << "youtube.com" << false;
        QTest::newRow("rule normalised") << "m.youtube.com" << "https://www.YouTube.com/watch" << true;
        // An empty rule must match nothing. Every text ends with the empty string, so a plain
        // suffix test could let one blank entry block every host.
        QTest::newRow("empty rule") << "youtube.com" << "" << false;
        QTest::newRow("rule of only a scheme") << "youtube.com" << "http://" << false;
        QTest::newRow("empty rule, empty host") << "" << "" << false;
    }
    void matches()
    {
        QFETCH(QString, host);
        QFETCH(QString, rule);
        QFETCH(bool, match);
        QCOMPARE(domainMatches(host, rule), match);
    }

    void levels_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QStringList>("categories");
        // The level goes through the table as an int and is cast back in levels().
        QTest::newRow("light") << int(WebFilterLevel::light) << QStringList{"adult", "proxy"};
        QTest::newRow("moderate") << int(WebFilterLevel::moderate)
                                  << QStringList{"adult", "gambling", "online_games", "proxy"};
        QTest::newRow("strict") << int(WebFilterLevel::strict)
                                << QStringList{"adult", "gambling", "online_games", "social", "video", "proxy"};
        // The only level that uses the chosen categories, and the only one here without "proxy".
        QTest::newRow("custom") << int(WebFilterLevel::custom) << QStringList{"social", "video"};
    }
    void levels()
    {
        QFETCH(int, level);
        QFETCH(QStringList, categories);
        WebFilterSettings w = enabledFilter(WebFilterLevel(level));
        // Set for every row, so the fixed levels also show that they ignore it. The ids are in
        // reverse order on purpose of the check: the result must come back in table order,
        // "social" before "video".
        w.customCategories = {"video", "social"};
        QCOMPARE(blockedCategoriesForLevel(w), categories);
    }

    void effective_data()
    {
        QTest::addColumn<DevicePolicy>("policy");
        QTest::addColumn<QList<AppCatalogueEntry>>("builtIn");
        QTest::addColumn<QSet<QString>>("expected");

        const QList<AppCatalogueEntry> none;
        WebFilterSettings full = enabledFilter(WebFilterLevel::strict);
        full.blockList = {"example.org"};
        // The level and the block list stay filled in, so the empty result comes from the switch
        // alone. Not even the resolvers are blocked then.
        full.enabled = false;
        QTest::newRow("disabled filter") << policyWith(full) << none << QSet<QString>{};

        WebFilterSettings custom = enabledFilter(WebFilterLevel::custom);
        // One entry to normalise, one without a dot and one empty. The first two end up in the
        // set, the empty one adds nothing.
        custom.blockList = {"https://www.Game.example/play", "nodomain", ""};
        // An enabled filter blocks the resolvers even when no category is chosen, so the expected
        // sets below start from them too.
        QSet<QString> customExpected = resolvers();
        customExpected << "game.example" << "nodomain";
        QTest::newRow("custom without categories") << policyWith(custom) << none << customExpected;

        WebFilterSettings allowed = enabledFilter(WebFilterLevel::light);
        // Three entries take out four domains, because an allowed domain also frees its
        // subdomains.
        allowed.allowList = {"pornhub.com", "dns.google", "cloudflare-dns.com"};
        QSet<QString> allowedExpected = categoryDomains({"adult", "proxy"}).unite(resolvers());
        allowedExpected.remove("pornhub.com");
        allowedExpected.remove("dns.google");
        allowedExpected.remove("cloudflare-dns.com");
        allowedExpected.remove("mozilla.cloudflare-dns.com");
        QTest::newRow("allow list removes category, resolver and subdomains")
            << policyWith(allowed) << none << allowedExpected;

        WebFilterSettings apps = enabledFilter(WebFilterLevel::custom);
        apps.blockList = {"chat.example", "later.example"};
        // Three apps for three cases: one has no first domain to test, one has a first domain that
        // equals a blocked one once normalised, and one has only its second domain blocked.
        const QList<AppCatalogueEntry> builtIn = {
            appWithDomains("noDomains", {}),
            appWithDomains("chat", {"WWW.Chat.Example", "cdn.chatstatic.example"}),
            appWithDomains("laterOnly", {"first.example", "later.example"}),
        };
        QSet<QString> appsExpected = resolvers();
        // "chat" matches by its first domain and brings its second along. "laterOnly" does not
        // match, so "first.example" stays out while "later.example" remains through the block list
        // itself.
        appsExpected << "chat.example" << "later.example" << "cdn.chatstatic.example";
        QTest::newRow("app expanded by its first domain only") << policyWith(apps) << builtIn << appsExpected;

        // The app's first domain, m.example.net, lies under the blocked example.net, and that is
        // enough to add both of its domains. The app comes from the policy this time, with no
        // built-in ones.
        WebFilterSettings sub = enabledFilter(WebFilterLevel::custom);
        sub.blockList = {"example.net"};
        QSet<QString> subExpected = resolvers();
        subExpected << "example.net" << "img.other.example";
        QTest::newRow("custom app whose first domain is a blocked subdomain")
            << policyWith(sub, {appWithDomains("custom_1", {"m.example.net", "img.other.example"})}) << none
            << (subExpected << "m.example.net");

        WebFilterSettings own = enabledFilter(WebFilterLevel::custom);
        // Both the service's own domain and a subdomain of it are dropped from the block list, so
        // only the resolvers remain.
        own.blockList = {serviceWebDomain(), "app." + serviceWebDomain()};
        QTest::newRow("service domain never blocked") << policyWith(own) << none << resolvers();
    }
    void effective()
    {
        QFETCH(DevicePolicy, policy);
        QFETCH(QList<AppCatalogueEntry>, builtIn);
        QFETCH(QSet<QString>, expected);
        const QSet<QString> got = effectiveBlockedDomains(policy, builtIn);
        QCOMPARE(got, expected);
        // Checked for every row: no blocked entry may be the service's domain or lie below it.
        for (const QString &d : got)
            QVERIFY(!domainMatches(d, serviceWebDomain()));
    }

    // The parent-domain walk agrees with matching every pair.
    void hostBlockedAgreesWithMatching()
    {
        WebFilterSettings w = enabledFilter(WebFilterLevel::moderate);
        // The second entry is several labels deep, so a host such as x.deep.sub.example.com is
        // found only by trying its parents, while sub.example.com, a mere parent of the entry,
        // must stay free.
        w.blockList = {"example.org", "deep.sub.example.com"};
        const QSet<QString> blocked = effectiveBlockedDomains(policyWith(w), {});
        for (const QString host : {"example.org", "a.example.org", "sub.example.com", "x.deep.sub.example.com",
                                   "poki.com", "www2.poki.com", "notpoki.com", "org", ""}) {
            // The slow way as a yardstick: the host is matched against each blocked domain, and
            // isHostBlocked() has to give the same answer.
            bool any = false;
            for (const QString &d : blocked)
                any = any || domainMatches(host, d);
            QCOMPARE(isHostBlocked(blocked, host), any);
        }
    }

    void copyWith()
    {
        WebFilterSettings w = enabledFilter(WebFilterLevel::strict);
        w.blockList = {"a.com"};
        WebFilterChanges c;
        c.allowOnly = true;
        // A list given in the changes replaces the old one and is not merged with it: "a.com" is
        // gone from the copy.
        c.blockList = QStringList{"b.com"};
        const WebFilterSettings copy = copyWebFilterWith(w, c);
        QCOMPARE(copy.allowOnly, true);
        QCOMPARE(copy.blockList, QStringList{"b.com"});
        // The level was not among the changes, so it must carry over.
        QVERIFY(copy.level == WebFilterLevel::strict);
        // The source must stay as it was, and empty changes must give an equal copy.
        QCOMPARE(w.blockList, QStringList{"a.com"});
        QCOMPARE(copyWebFilterWith(w, {}), w);
    }
};

// The rules need only QCoreApplication, so these tests run without a display.
QTEST_GUILESS_MAIN(TestWebFilterRules)
#include "tst_web_filter_rules.moc"
