/*
 * Folds a day's web history from hosts into sites with totals and visit times, and tells which
 * process names are the system's or the product's own. Host decisions go through siteOf, which
 * gives a site key or an empty text for a host to leave out, so isSystemDomain and groupAppUsage
 * judge a host alike. The shorter groupAppUsage overloads supply the service host and an empty key
 * cache, and the last one does the work. Between calls only constant tables and a cache held by
 * the caller remain.
 */
#include "app/service/usage_sites.h"

#include "app/service/config.h"
#include "app/service/usage_day.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringView>
#include <QUrl>

#include <algorithm>

const QSet<QString> &systemDomains()
{
    // Looked up with what registrableDomain returns for a lower-case host, so an entry matches
    // only when written in exactly that form. One entry then covers every host folded into that
    // key.
    static const QSet<QString> domains{
        // Microsoft: Windows, updates and connectivity tests, Edge, Office and
        // sign-in, MSN and Bing, Azure, Skype, OneDrive, SharePoint, Visual
        // Studio, Xbox Live, certificate status (32)
        "microsoft.com", "windows.com", "windowsupdate.com", "msftconnecttest.com", "msftncsi.com",
        "microsoftedge.com", "edgesuite.net", "office.com", "office.net", "office365.com", "microsoftonline.com",
        "live.com", "live.net", "msn.com", "bing.com", "bing.net", "azure.com", "azureedge.net", "azurefd.net",
        "trafficmanager.net", "windows.net", "skype.com", "onedrive.com", "sharepoint.com", "visualstudio.com",
        "xboxlive.com", "msocsp.com", "msauth.net", "msftauth.net", "microsoftapp.net", "aka.ms", "s-microsoft.com",
        // certificate authorities and revocation (10)
        "digicert.com", "letsencrypt.org", "lencr.org", "sectigo.com", "globalsign.com", "usertrust.com",
        "comodoca.com", "godaddy.com", "identrust.com", "entrust.net",
        // Google infrastructure, analytics and advertising (19)
        "googleapis.com", "gstatic.com", "googleusercontent.com", "googlevideo.com", "ytimg.com", "ggpht.com",
        "google-analytics.com", "googletagmanager.com", "googlesyndication.com", "doubleclick.net",
        "googleadservices.com", "gvt1.com", "gvt2.com", "1e100.net", "app-measurement.com", "crashlytics.com",
        "firebaseio.com", "googletagservices.com", "gmodules.com",
        // Apple (3)
        "apple.com", "icloud.com", "mzstatic.com",
        // Samsung device and cloud services (16)
        "samsung.com", "samsungcloud.com", "samsungapps.com", "samsungosp.com", "samsungdm.com",
        "samsungelectronics.com", "samsungqbe.com", "samsungcloudsolution.com", "samsungcloudsolution.net",
        "samsungcloudcdn.com", "samsungrm.net", "samsungiotcloud.com", "samsunghealth.com", "smartthings.com",
        "samsungknox.com", "secb2b.com",
        // Android (1)
        "android.com",
        // Xiaomi and OPPO system services (4)
        "xiaomi.com", "miui.com", "oppomobile.com", "heytapmobile.com",
        // content delivery networks and cloud hosting (18)
        "akamai.net", "akamaihd.net", "akamaized.net", "akamaiedge.net", "cloudflare.com", "cloudflare.net",
        "one.one", "cloudfront.net", "fastly.net", "fastly.com", "amazonaws.com", "awsstatic.com", "jsdelivr.net",
        "unpkg.com", "cdnjs.com", "bootstrapcdn.com", "jquery.com", "fastlylb.net",
        // analytics, telemetry and advertising networks (19)
        "scorecardresearch.com", "hotjar.com", "mixpanel.com", "segment.io", "amplitude.com", "newrelic.com",
        "nr-data.net", "sentry.io", "appsflyer.com", "adjust.com", "branch.io", "criteo.com", "taboola.com",
        "outbrain.com", "adnxs.com", "rubiconproject.com", "pubmatic.com", "openx.net", "adsrvr.org",
        // Facebook's content servers (2)
        "fbcdn.net", "fbsbx.com",
        // TikTok, Netflix and Steam content servers (4)
        "tiktokcdn.com", "byteoversea.com", "nflxvideo.net", "steamcontent.com",
        // Zalo messenger servers (3)
        "zadn.vn", "zaloapp.com", "zdn.vn",
        // security software vendors (7)
        "avast.com", "avg.com", "kaspersky.com", "eset.com", "mcafee.com", "norton.com", "bkav.com.vn",
        // office software: WPS and Kingsoft (5), Adobe (2)
        "wps.com", "wps.cn", "kingsoft.com", "ksord.com", "wpscdn.com", "adobe.com", "adobe.io",
        // Mozilla (3)
        "mozilla.org", "mozilla.com", "mozilla.net",
    };
    return domains;
}

QString serviceHostName()
{
    // A base address without a host gives an empty text, and siteOf then skips its test for the
    // service's own host.
    return QUrl(config::serviceBaseUrl()).host().toLower();
}

bool isSystemDomain(const QString &host)
{
    // Reads the service host again on each call; a loop over many hosts can fetch it once and pass
    // it to the other overload.
    return isSystemDomain(host, serviceHostName());
}

namespace {

bool isIpv4(const QString &h)
{
    // Four runs of digits joined by three dots.
    int dots = 0;
    // Set once the current run holds a digit, so an empty run fails: "1..2.3" is refused at its
    // second dot.
    bool digit = false;
    for (const QChar c : h) {
        // QChar::isDigit also accepts digits of other scripts; the limit of 128 keeps to ASCII.
        if (c.isDigit() && c.unicode() < 128) {
            digit = true;
        } else if (c == QLatin1Char('.') && digit) {
            ++dots;
            digit = false;
        } else {
            return false;
        }
    }
    // The last run needs a digit too: "1.2.3." has three dots but ends with digit false.
    return dots == 3 && digit;
}

// The host's site key, or an empty text when the host is not a site.
QString siteOf(const QString &host, const QString &serviceHost)
{
    // The later comparisons are case-sensitive, so the host is lowered first; serviceHost is
    // compared as given and must already be lower case.
    const QString h = host.toLower();
    // The leading dots keep the match to a whole last label: "nas.lan" is dropped, "my.milan" is
    // not.
    for (const char *suffix : {".arpa", ".local", ".lan", ".home"}) {
        if (h.endsWith(QLatin1String(suffix)))
            return QString();
    }
    if (!h.contains(QLatin1Char('.')) || isIpv4(h))
        return QString();
    // The character before the suffix must be a dot. With service host "example.com" (11),
    // "a.example.com" (13) has a dot at index 1 and is left out, while "myexample.com" (13) has
    // "y" there and stays.
    if (!serviceHost.isEmpty() && (h == serviceHost || (h.endsWith(serviceHost) && h.size() > serviceHost.size() &&
                                                         h.at(h.size() - serviceHost.size() - 1) == QLatin1Char('.'))))
        return QString();
    const QString site = registrableDomain(h);
    const qsizetype dot = site.indexOf(QLatin1Char('.'));
    // Only the first label of the site key is searched, so "mycdn.net" is left out as a key. A key
    // without a dot counts as one label.
    if (QStringView(site).left(dot < 0 ? site.size() : dot).contains(QLatin1String("cdn")))
        return QString();
    return systemDomains().contains(site) ? QString() : site;
}

} // namespace

bool isSystemDomain(const QString &host, const QString &serviceHost)
{
    return siteOf(host, serviceHost).isEmpty();
}

QList<SiteUsage> groupAppUsage(const QMap<QString, int> &numbers, const QMap<QString, QList<int>> &times)
{
    return groupAppUsage(numbers, times, serviceHostName());
}

QList<SiteUsage> groupAppUsage(const QMap<QString, int> &numbers, const QMap<QString, QList<int>> &times,
                               const QString &serviceHost)
{
    // This cache lasts for one call. A caller with several days can pass its own to the next
    // overload, so that each host is resolved once.
    QHash<QString, QString> siteKeys;
    return groupAppUsage(numbers, times, serviceHost, siteKeys);
}

QList<SiteUsage> groupAppUsage(const QMap<QString, int> &numbers, const QMap<QString, QList<int>> &times,
                               const QString &serviceHost, QHash<QString, QString> &siteKeys)
{
    QList<SiteUsage> sites;
    QHash<QString, qsizetype> index;
    // A host's number or times come with it: both maps are walked in key
    // order side by side, so no host is looked up in them.
    auto add = [&](const QString &host, const int *number, const QList<int> *hostTimes) {
        // Empty keys are cached too, so a system host is not worked out again. The cache is keyed
        // by host alone: one filled under a different serviceHost would give that host's answers.
        auto key = siteKeys.constFind(host);
        if (key == siteKeys.cend())
            key = siteKeys.insert(host, siteOf(host, serviceHost));
        const QString &name = *key;
        if (name.isEmpty())
            return;
        auto found = index.constFind(name);
        if (found == index.cend()) {
            // The size before the append is the position the new site takes. Positions stay valid
            // while the list grows; references to its elements may not, so `site` is bound only
            // after the append.
            found = index.insert(name, sites.size());
            sites.append(SiteUsage{name, 0, {}, {}});
        }
        SiteUsage &site = sites[*found];
        // A given number is the total, and the visit times count only without one: number 5 with
        // two times adds 5, two times alone add 2.
        if (number)
            site.total += *number;
        else if (hostTimes)
            site.total += int(hostTimes->size());
        site.members.append(host); // each host comes once: times-only hosts are not in numbers
        if (hostTimes)
            site.times.append(*hostTimes);
    };
    auto withTimes = times.constBegin();
    // Both maps iterate in ascending key order, so withTimes only moves forward. With numbers {a,
    // c} and times {b, c}, it skips b when c is reached, and c gets both its number and its times.
    for (auto it = numbers.constBegin(); it != numbers.constEnd(); ++it) {
        while (withTimes != times.constEnd() && withTimes.key() < it.key())
            ++withTimes;
        const bool timed = withTimes != times.constEnd() && withTimes.key() == it.key();
        add(it.key(), &it.value(), timed ? &withTimes.value() : nullptr);
    }
    auto withNumber = numbers.constBegin();
    // Second pass for hosts that have times but no number; in the same example only b is added, as
    // c was handled above.
    for (auto it = times.constBegin(); it != times.constEnd(); ++it) {
        while (withNumber != numbers.constEnd() && withNumber.key() < it.key())
            ++withNumber;
        if (withNumber == numbers.constEnd() || withNumber.key() != it.key())
            add(it.key(), nullptr, &it.value());
    }
    // Hosts of one site can share a minute, and std::unique drops only neighbouring equals, hence
    // the sort first: 30, 10, 10 becomes 10, 30.
    for (SiteUsage &site : sites) {
        std::sort(site.times.begin(), site.times.end());
        site.times.erase(std::unique(site.times.begin(), site.times.end()), site.times.end());
    }
    // Stable, so sites with equal totals stay in the order first met and the result is the same on
    // each run.
    std::stable_sort(sites.begin(), sites.end(), [](const SiteUsage &a, const SiteUsage &b) { return a.total > b.total; });
    return sites;
}

bool isOwnOrSystemProcess(const QString &name)
{
    // Entries must be lower case, since they are compared with the lowered name.
    static const QSet<QString> names{
        "explorer.exe", "textinputhost.exe", "applicationframehost.exe", "shellexperiencehost.exe",
        "startmenuexperiencehost.exe", "searchhost.exe", "searchapp.exe", "searchui.exe", "lockapp.exe",
        "logonui.exe", "dwm.exe", "shellhost.exe", "rundll32.exe", "consent.exe", "tlm_child_ui.exe",
        "tlm_child_ui", "tlm-lite.exe", "tlm_agent.exe", "finder.app", "dock.app", "loginwindow.app",
        "systemuiserver.app"};
    const QString lower = name.toLower();
    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    // Both slash kinds separate parts on every platform, and a trailing slash leaves no empty last
    // part. Empty input or slashes alone leave no parts; the lowered text is then tested itself
    // and gives false.
    const QStringList parts = lower.split(separators, Qt::SkipEmptyParts);
    const QString last = parts.isEmpty() ? lower : parts.last();
    return names.contains(last) || last.startsWith(QLatin1String("tarnevolt kids")) || last == QLatin1String("wrenhollow.app");
}
