/*
 * Holds the built-in list of known apps, finds an app by its process or package name, and
 * recognises installers, runtimes and drivers by pattern. The list is built on first use and then
 * shared, and catalogueEntryForProcess walks it from the top. isSystemApp does not use the list;
 * it judges a process entry by its display name and its process name alone.
 */
#include "app/service/app_catalogue.h"

#include <QRegularExpression>

namespace {

// Builds one entry from positional arguments. The four lists have the same type, so the compiler
// does not notice two that are swapped: the order is Windows, Android, Mac, domains.
AppCatalogueEntry entry(const char *id, const char *name, bool isGame, bool unfiltered, QStringList windows,
                        QStringList android, QStringList mac, QStringList domains)
{
    AppCatalogueEntry e;
    e.id = QString::fromUtf8(id);
    // Decoded as UTF-8 because some names hold Vietnamese letters, such as "Liên Quân Mobile".
    e.name = QString::fromUtf8(name);
    e.isGame = isGame;
    e.isUnfilteredBrowser = unfiltered;
    e.windowsProcesses = std::move(windows);
    e.androidPackages = std::move(android);
    e.macApps = std::move(mac);
    e.domains = std::move(domains);
    return e;
}

// Row order matters where a name occurs in two rows, since the lookup returns the first match. An
// empty list means that the app has no known names of that kind, as with the Windows list of
// "youtube".
QList<AppCatalogueEntry> makeCatalogue()
{
    // Readable words for the two flags of entry: the first is game or app, the second browser or
    // filtered. Both are plain bools, so passing them in the wrong order compiles; "tor" with app,
    // browser gives isGame false and isUnfilteredBrowser true. The VPN row uses browser as well,
    // so that flag is not limited to browsers.
    const bool game = true;
    const bool app = false;
    const bool browser = true;
    const bool filtered = false;
    return {
        entry("roblox", "Roblox", game, filtered,
              {"RobloxPlayerBeta.exe", "RobloxPlayerLauncher.exe", "Windows10Universal.exe"}, {"com.roblox.client"},
              {"Roblox.app", "RobloxPlayer.app", "RobloxStudio.app"}, {"roblox.com", "rbxcdn.com"}),
        entry("minecraft", "Minecraft", game, filtered, {"Minecraft.Windows.exe", "MinecraftLauncher.exe", "Minecraft.exe"},
              {"com.mojang.minecraftpe"}, {"Minecraft.app", "Minecraft Launcher.app"}, {}),
        entry("discord", "Discord", app, filtered, {"Discord.exe"}, {"com.discord"}, {"Discord.app"},
              {"discord.com", "discord.gg", "discordapp.com"}),
        entry("among_us", "Among Us", game, filtered, {"Among Us.exe"}, {"com.innersloth.spacemafia"}, {"Among Us.app"}, {}),
        entry("lien_quan", "Liên Quân Mobile", game, filtered, {}, {"com.garena.game.kgvn"}, {}, {}),
        entry("free_fire", "Free Fire", game, filtered, {}, {"com.dts.freefireth", "com.dts.freefiremax"}, {}, {}),
        entry("pubg", "PUBG", game, filtered, {"TslGame.exe", "PUBG.exe"}, {"com.vng.pubgmobile", "com.tencent.ig"}, {}, {}),
        entry("lol", "Liên Minh Huyền Thoại", game, filtered, {"LeagueClient.exe", "League of Legends.exe", "LeagueClientUx.exe"},
              {}, {"League of Legends.app", "Riot Client.app"}, {}),
        entry("valorant", "Valorant", game, filtered, {"VALORANT.exe", "VALORANT-Win64-Shipping.exe"}, {}, {}, {}),
        entry("fc_online", "FC Online", game, filtered, {"fczf.exe", "FCOnline.exe"}, {"com.garena.game.fcsac.vn"}, {}, {}),
        entry("genshin", "Genshin Impact", game, filtered, {"GenshinImpact.exe", "YuanShen.exe"}, {"com.miHoYo.GenshinImpact"},
              {"Genshin Impact.app"}, {}),
        entry("fortnite", "Fortnite", game, filtered, {"FortniteClient-Win64-Shipping.exe", "FortniteLauncher.exe"}, {},
              {"Fortnite.app"}, {}),
        entry("cs2", "Counter-Strike 2", game, filtered, {"cs2.exe"}, {}, {"Counter-Strike 2.app"}, {}),
        entry("dota2", "Dota 2", game, filtered, {"dota2.exe"}, {}, {"Dota 2.app"}, {}),
        entry("steam", "Steam", game, filtered, {"steam.exe", "steamwebhelper.exe"}, {}, {"Steam.app"},
              {"steampowered.com", "steamcommunity.com"}),
        entry("epic", "Epic Games Launcher", game, filtered, {"EpicGamesLauncher.exe"}, {}, {"Epic Games Launcher.app"}, {}),
        entry("tiktok", "TikTok", app, filtered, {"TikTok.exe"}, {"com.zhiliaoapp.musically", "com.ss.android.ugc.trill"},
              {"TikTok.app"}, {"tiktok.com", "tiktokv.com"}),
        entry("youtube", "YouTube", app, filtered, {}, {"com.google.android.youtube", "com.google.android.youtube.tv"}, {},
              {"youtube.com", "youtu.be", "googlevideo.com", "ytimg.com", "youtube-nocookie.com", "youtubei.googleapis.com"}),
        entry("facebook", "Facebook", app, filtered, {}, {"com.facebook.katana", "com.facebook.lite"}, {},
              {"facebook.com", "fb.com"}),
        entry("zalo", "Zalo", app, filtered, {"Zalo.exe"}, {"com.zing.zalo"}, {"Zalo.app"}, {"zalo.me", "chat.zalo.me"}),
        entry("tor", "Tor Browser", app, browser, {"tor.exe"}, {"org.torproject.torbrowser"}, {"Tor Browser.app"},
              {"torproject.org"}),
        entry("opera", "Opera / Opera GX (có VPN dựng sẵn)", app, browser, {"opera.exe", "opera_gx.exe"},
              {"com.opera.browser", "com.opera.mini.native", "com.opera.gx"}, {"Opera.app", "Opera GX.app"}, {}),
        entry("brave", "Brave", app, browser, {"brave.exe"}, {"com.brave.browser"}, {"Brave Browser.app"}, {}),
        entry("uc_browser", "UC Browser", app, browser, {"UCBrowser.exe"}, {"com.UCMobile.intl", "com.uc.browser.en"}, {}, {}),
        entry("vpn_apps", "Ứng dụng VPN (Psiphon, WARP, Proton, Hotspot Shield...)", app, browser,
              {"psiphon3.exe", "Cloudflare WARP.exe", "warp-svc.exe", "ProtonVPN.exe", "hsscp.exe", "Hotspot Shield.exe",
               "windscribe.exe", "ultrasurf.exe", "u.exe"},
              {"com.psiphon3", "com.psiphon3.subscription", "com.cloudflare.onedotonedotone", "ch.protonvpn.android",
               "hotspotshield.android.vpn", "com.windscribe.vpn", "free.vpn.unblock.proxy.turbovpn"},
              {"ProtonVPN.app", "NordVPN.app", "ExpressVPN.app", "Windscribe.app", "Psiphon.app", "Hotspot Shield.app",
               "Surfshark.app", "1.1.1.1.app", "Cloudflare WARP.app", "Tunnelblick.app"},
              {"psiphon.ca", "protonvpn.com", "hotspotshield.com", "windscribe.com"}),
    };
}

} // namespace

const QList<AppCatalogueEntry> &builtInAppCatalogue()
{
    // Built once, on the first call, and initialised only once even when threads race for it. The
    // reference returned stays valid until the program's static objects are destroyed.
    static const QList<AppCatalogueEntry> catalogue = makeCatalogue();
    return catalogue;
}

// Compares whole names, not parts: " discord.EXE " is trimmed and finds Discord, while "Discord"
// without its ending finds nothing. "COM.DISCORD" finds nothing either, as package ids must match
// in case. Domains are not searched. An empty name gives no entry, and a match is returned as a
// copy.
std::optional<AppCatalogueEntry> catalogueEntryForProcess(const QString &process)
{
    const QString p = process.trimmed();
    for (const AppCatalogueEntry &e : builtInAppCatalogue()) {
        // Windows and Mac file names ignore case; Android package ids do not.
        if (e.windowsProcesses.contains(p, Qt::CaseInsensitive) || e.macApps.contains(p, Qt::CaseInsensitive)
            || e.androidPackages.contains(p))
            return e;
    }
    return std::nullopt;
}

// One match is enough, on the display name or on the process name. The patterns are static, so
// they are constructed on the first call and reused after it.
bool isSystemApp(const ProcessEntry &app)
{
    // Searched anywhere in the display name. "Realtek Audio Driver" matches, as a hardware word
    // comes before "driver"; a title with "Driver" alone does not. The word bounds let "Desktop
    // Runtime" match but not "Runtimes". The last alternative has no bound after "++", because a
    // bound there would fail before a space or at the end of the name.
    static const QRegularExpression name(
        QStringLiteral("redistributable|\\bruntime\\b|\\.net (core|framework|desktop)|asp\\.net|windows server hosting|"
                       "hosting bundle|\\bsdk\\b|targeting pack|shared framework|chipset|(audio|graphics|display|usb|"
                       "bluetooth|printer|network|wi-?fi|lan|realtek|intel|nvidia|amd|synaptics)\\b.*\\bdrivers?\\b|"
                       "drivers? (package|software|update)|update for|security update|hotfix|\\(kb\\d+\\)|webview2|"
                       "directx|vcredist|microsoft (edge )?update|java\\(tm\\) update|\\bvisual c\\+\\+"),
        QRegularExpression::CaseInsensitiveOption);
    // Anchored at both ends, so the whole file name must fit, ".exe" included. "setup.exe",
    // "unins000.exe" and "vc_redist.x64.exe" match; "MySetup.exe" and a bare "setup" do not. A new
    // name belongs inside the group, so that the anchors and the ending still apply to it.
    static const QRegularExpression process(
        QStringLiteral("^(vc_?redist.*|dotnet.*|windowsdesktop-runtime.*|aspnetcore.*|ndp\\d+.*|msiexec|setup|unins\\d*|"
                       "uninstall.*|installer|install|dxsetup|microsoftedgeupdate|googleupdate|updater|update)\\.exe$"),
        QRegularExpression::CaseInsensitiveOption);
    // Only the process name is trimmed: a stray space would break its anchored pattern, while the
    // name pattern finds its words wherever they stand.
    return name.match(app.name).hasMatch() || process.match(app.process.trimmed()).hasMatch();
}
