/*
 * Turns a device's web filter settings into one set of blocked domains and answers whether a host
 * falls under such a set. effectiveBlockedDomains collects the domains of the level's categories,
 * the block list, the resolver hosts and the sites of blocked apps, and removes what the allow
 * list covers last. normalizeDomain brings typed entries to the bare form that isHostBlocked
 * relies on, as that lookup does not normalise. Nothing is kept between calls but constant tables
 * built on first use.
 */
#include "app/service/web_filter_rules.h"

#include "app/service/app_catalogue.h"

#include <QRegularExpression>

namespace {

QString L(const char *text)
{
    return QString::fromUtf8(text);
}

template<typename T>
void assignIf(T &field, const std::optional<T> &value)
{
    // Only an unset optional keeps the field; one holding false or an empty list overwrites it.
    if (value)
        field = *value;
}

} // namespace

const QList<WebCategory> &webCategories()
{
    // The ids must match those in blockedCategoriesForLevel, or a category is silently left out.
    // The domains go into the blocked set as they stand, so they must already be in
    // normalizeDomain's form.
    static const QList<WebCategory> categories = {
        {L("adult"), L("Web người lớn"),
         {L("pornhub.com"), L("xvideos.com"), L("xnxx.com"), L("xhamster.com"), L("redtube.com"), L("youporn.com"),
          L("chaturbate.com"), L("stripchat.com"), L("onlyfans.com")}},
        {L("gambling"), L("Cờ bạc, cá cược"),
         {L("bet365.com"), L("188bet.com"), L("w88.com"), L("fun88.com"), L("1xbet.com"), L("betway.com"),
          L("pokerstars.com"), L("888casino.com"), L("williamhill.com")}},
        {L("online_games"), L("Game online trên web"),
         {L("roblox.com"), L("poki.com"), L("y8.com"), L("miniclip.com"), L("crazygames.com"), L("friv.com"),
          L("agar.io"), L("slither.io"), L("krunker.io"), L("coolmathgames.com")}},
        {L("social"), L("Mạng xã hội"),
         {L("facebook.com"), L("instagram.com"), L("tiktok.com"), L("twitter.com"), L("x.com"), L("threads.net"),
          L("reddit.com"), L("snapchat.com")}},
        {L("video"), L("Xem video"),
         {L("youtube.com"), L("youtu.be"), L("twitch.tv"), L("bilibili.com"), L("netflix.com")}},
        {L("proxy"), L("Vượt tường lửa / VPN"),
         {L("hidemyass.com"), L("proxysite.com"), L("croxyproxy.com"), L("hide.me"), L("psiphon.ca"),
          L("nordvpn.com")}},
    };
    return categories;
}

const QStringList &dohResolverHosts()
{
    static const QStringList hosts = {
        L("dns.google"),          L("dns.google.com"),          // Google
        L("cloudflare-dns.com"),  L("mozilla.cloudflare-dns.com"), L("one.one.one.one"), // Cloudflare
        L("dns.quad9.net"),       L("doh.opendns.com"),         L("dns.nextdns.io"),
        L("dns.adguard.com"),     L("dns.adguard-dns.com"),     L("doh.cleanbrowsing.org"),
        L("doh.mullvad.net"),
    };
    return hosts;
}

QString serviceWebDomain()
{
    return QStringLiteral("tarnevoltlumen.com");
}

QString normalizeDomain(const QString &text)
{
    static const QRegularExpression scheme(QStringLiteral("^[a-z]+://"));
    QString d = text.trimmed().toLower();
    // The scheme has to go before the cuts below: its own colon and slashes would otherwise end
    // the text, leaving just the scheme's name. The pattern knows only a to z, so lowering comes
    // first.
    d.remove(scheme);
    // Path, query, fragment and port all end the host.
    for (const QChar stop : {QLatin1Char('/'), QLatin1Char('?'), QLatin1Char('#'), QLatin1Char(':')}) {
        const qsizetype at = d.indexOf(stop);
        if (at >= 0)
            d.truncate(at);
    }
    if (d.startsWith(QLatin1String("www.")))
        d.remove(0, 4);
    if (d.endsWith(QLatin1Char('.')))
        d.chop(1);
    return d;
}

namespace {

// Both texts already normalised.
bool bareDomainMatches(QStringView host, QStringView rule)
{
    // Without this, an empty rule would match a host ending in a dot: each text ends with the
    // empty one, and the character before it would be that dot.
    if (rule.isEmpty())
        return false;
    if (host == rule)
        return true;
    return host.size() > rule.size() && host.endsWith(rule) && host.at(host.size() - rule.size() - 1) == QLatin1Char('.');
}

} // namespace

bool domainMatches(const QString &host, const QString &rule)
{
    return bareDomainMatches(normalizeDomain(host), normalizeDomain(rule));
}

QStringList blockedCategoriesForLevel(const WebFilterSettings &filter)
{
    switch (filter.level) {
    case WebFilterLevel::light:
        return {L("adult"), L("proxy")};
    case WebFilterLevel::moderate:
        return {L("adult"), L("gambling"), L("online_games"), L("proxy")};
    case WebFilterLevel::strict:
        return {L("adult"), L("gambling"), L("online_games"), L("social"), L("video"), L("proxy")};
    case WebFilterLevel::custom:
        break;
    }
    // Custom ids come in the set's sorted order and are not checked against the table; an unknown
    // id matches no category in effectiveBlockedDomains.
    QStringList ids;
    for (const QString &id : filter.customCategories)
        ids << id;
    return ids;
}

bool isHostBlocked(const QSet<QString> &blocked, const QString &host)
{
    // Tries the host, then drops one label at a time: "a.b.example.com", "b.example.com",
    // "example.com", "com". The host must be bare and lower case, like the set's entries.
    QStringView h(host);
    while (!h.isEmpty()) {
        if (blocked.contains(h.toString()))
            return true;
        const qsizetype dot = h.indexOf(QLatin1Char('.'));
        if (dot < 0)
            break;
        h = h.mid(dot + 1);
    }
    return false;
}

QSet<QString> effectiveBlockedDomains(const DevicePolicy &policy, const QList<AppCatalogueEntry> &builtInApps)
{
    const WebFilterSettings &filter = policy.web;
    QSet<QString> result;
    // A disabled filter blocks nothing, not even the resolver hosts.
    if (!filter.enabled)
        return result;
    const QStringList categories = blockedCategoriesForLevel(filter);
    for (const WebCategory &category : webCategories()) {
        if (categories.contains(category.id)) {
            for (const QString &d : category.domains)
                result.insert(d);
        }
    }
    // Kept apart from result so that only the block list triggers the app expansion below; a site
    // blocked through its category does not take the app's other sites along.
    QSet<QString> blockEntries;
    for (const QString &entry : filter.blockList) {
        const QString d = normalizeDomain(entry);
        blockEntries.insert(d);
        result.insert(d);
    }
    blockEntries.remove(QString());
    for (const QString &host : dohResolverHosts())
        result.insert(host);
    // An app whose main site is blocked loses its other sites too.
    const auto expand = [&](const AppCatalogueEntry &app) {
        // The emptiness test must come first, as first() needs an element. Just the first domain
        // decides, and an entry for its parent domain counts too.
        if (app.domains.isEmpty() || !isHostBlocked(blockEntries, normalizeDomain(app.domains.first())))
            return;
        for (const QString &d : app.domains)
            result.insert(normalizeDomain(d));
    };
    // expand reads blockEntries and writes only result, so one app cannot trigger another and the
    // order of the two loops does not change the set.
    for (const AppCatalogueEntry &app : policy.apps.customApps)
        expand(app);
    for (const AppCatalogueEntry &app : builtInApps)
        expand(app);
    // The allow list wins over every source, and the service's own site is
    // never blocked.
    QSet<QString> allowed;
    for (const QString &entry : filter.allowList)
        allowed.insert(normalizeDomain(entry));
    allowed.remove(QString());
    allowed.insert(serviceWebDomain());
    // The parent walk serves the allow list as well: allowing "example.com" also removes a blocked
    // "m.example.com". Empty entries from the block list go here too. erase returns the next
    // position, so the iterator advances only when nothing was removed.
    for (auto it = result.begin(); it != result.end();) {
        if (it->isEmpty() || isHostBlocked(allowed, *it))
            it = result.erase(it);
        else
            ++it;
    }
    return result;
}

QSet<QString> effectiveBlockedDomains(const DevicePolicy &policy)
{
    return effectiveBlockedDomains(policy, builtInAppCatalogue());
}

WebFilterSettings copyWebFilterWith(const WebFilterSettings &filter, const WebFilterChanges &c)
{
    // Works on a copy, so the caller's settings stay as they were. Each field of WebFilterChanges
    // needs its own line below, or its change is ignored.
    WebFilterSettings w = filter;
    assignIf(w.enabled, c.enabled);
    assignIf(w.level, c.level);
    assignIf(w.customCategories, c.customCategories);
    assignIf(w.blockList, c.blockList);
    assignIf(w.allowList, c.allowList);
    assignIf(w.forceSafeSearch, c.forceSafeSearch);
    assignIf(w.blockOtherBrowsers, c.blockOtherBrowsers);
    assignIf(w.siteLimits, c.siteLimits);
    assignIf(w.siteWindows, c.siteWindows);
    assignIf(w.allowOnly, c.allowOnly);
    assignIf(w.youtubeStrict, c.youtubeStrict);
    assignIf(w.blockShorts, c.blockShorts);
    assignIf(w.blockFbVideo, c.blockFbVideo);
    assignIf(w.blockZaloMedia, c.blockZaloMedia);
    assignIf(w.youtubeChannels, c.youtubeChannels);
    assignIf(w.youtubeChannelsAllowOnly, c.youtubeChannelsAllowOnly);
    return w;
}
