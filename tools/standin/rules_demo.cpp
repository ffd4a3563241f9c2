/*
 * Dresses up two devices that the family already has, so that the rules pages have something to
 * show. The computer gets a list of installed apps and a restriction on one of them, the phone a
 * warning. Each device is fetched as a copy, changed and stored back, and a device the family
 * lacks is passed over. Running it again sets the same values and adds no second warning.
 */
#include "tools/standin/rules_demo.h"

#include "tests/support/family/family_state.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// Read as UTF-8, so names outside ASCII can be added to the list as they are.
QJsonObject app(const char *id, const char *name, const char *process)
{
    return {{"id", QString::fromUtf8(id)}, {"name", QString::fromUtf8(name)}, {"process", QString::fromUtf8(process)}};
}

// The id is what policies refer to: "minecraft" here must stay equal to the key used in
// restrictOneApp, or the limit would point to an app that the computer does not report.
QJsonArray computerApps()
{
    return {
        app("chrome", "Google Chrome", "chrome.exe"),
        app("minecraft", "Minecraft", "Minecraft.exe"),
        app("word", "Microsoft Word", "WINWORD.EXE"),
        app("excel", "Microsoft Excel", "EXCEL.EXE"),
        app("powerpoint", "Microsoft PowerPoint", "POWERPNT.EXE"),
        app("roblox", "Roblox", "RobloxPlayerBeta.exe"),
        app("steam", "Steam", "steam.exe"),
        app("discord", "Discord", "Discord.exe"),
        app("spotify", "Spotify", "Spotify.exe"),
        app("vlc", "VLC media player", "vlc.exe"),
        app("zoom", "Zoom", "Zoom.exe"),
        app("teams", "Microsoft Teams", "ms-teams.exe"),
        app("firefox", "Mozilla Firefox", "firefox.exe"),
        app("edge", "Microsoft Edge", "msedge.exe"),
        app("notepadpp", "Notepad++", "notepad++.exe"),
        app("gimp", "GIMP", "gimp-2.10.exe"),
        app("scratch", "Scratch 3", "Scratch 3.exe"),
        app("geogebra", "GeoGebra Classic", "GeoGebra.exe"),
        app("vscode", "Visual Studio Code", "Code.exe"),
        app("7zip", "7-Zip", "7zFM.exe"),
        app("audacity", "Audacity", "Audacity.exe"),
        app("obs", "OBS Studio", "obs64.exe"),
        app("epic", "Epic Games Launcher", "EpicGamesLauncher.exe"),
        app("fortnite", "Fortnite", "FortniteClient-Win64-Shipping.exe"),
        app("among_us", "Among Us", "Among Us.exe"),
        app("zalo_pc", "Zalo", "Zalo.exe"),
        app("telegram", "Telegram Desktop", "Telegram.exe"),
        app("acrobat", "Adobe Acrobat Reader", "AcroRd32.exe"),
        app("duolingo_pc", "Typing Master", "TypingMaster.exe"),
        app("paint3d", "Paint 3D", "PaintStudio.View.exe"),
        // System packages the list hides unless asked.
        app("vcredist2015", "Microsoft Visual C++ 2015-2022 Redistributable (x64)", "vc_redist.x64.exe"),
        app("dotnet8", "Microsoft .NET Desktop Runtime - 8.0.4 (x64)", "windowsdesktop-runtime-8.0.4-win-x64.exe"),
        app("webview2", "Microsoft Edge WebView2 Runtime", "MicrosoftEdgeWebview2Setup.exe"),
        app("realtek_audio", "Realtek High Definition Audio Driver", "RtkNGUI64.exe"),
        app("nvidia_driver", "NVIDIA Graphics Driver 551.86", "nvcplui.exe"),
        app("kb5034441", "Security Update for Windows (KB5034441)", "wusa.exe"),
        app("setup_tool", "Game Setup", "setup.exe"),
        app("uninstaller", "Old Game Uninstaller", "unins000.exe"),
        app("edge_update", "Microsoft Edge Update", "MicrosoftEdgeUpdate.exe"),
        app("directx", "DirectX End-User Runtime", "dxsetup.exe"),
    };
}

// Minecraft has a daily hour, on weekend mornings only.
void restrictOneApp(QJsonObject &pc)
{
    // Each level of the JSON is a value copy, so it is taken out, changed and put back from the
    // inside out: limits and windows into the policy, the policy into `pc`. Leaving out one of
    // these inserts would drop the change silently. Limits and windows of other apps are kept,
    // because only the "minecraft" keys are written.
    QJsonObject policy = pc.value(QLatin1String("policy")).toObject();
    QJsonObject limits = policy.value(QLatin1String("appLimits")).toObject();
    limits.insert(QStringLiteral("minecraft"), 60);
    policy.insert(QStringLiteral("appLimits"), limits);
    QJsonObject windows = policy.value(QLatin1String("appWindows")).toObject();
    // Days 6 and 7 are Saturday and Sunday. The window is two and a half hours long while the
    // limit above is 60 minutes, so the two rules are visibly different.
    windows.insert(QStringLiteral("minecraft"),
                   QJsonArray{QJsonObject{{"days", QJsonArray{6, 7}}, {"start", "09:00"}, {"end", "11:30"}}});
    policy.insert(QStringLiteral("appWindows"), windows);
    pc.insert(QStringLiteral("policy"), policy);
}

} // namespace

void addRulesDemo(ServiceFamilyState &state)
{
    // Works on a copy; nothing reaches the family until setDevice.
    QJsonObject pc = state.device(QStringLiteral("dev-pc-minh"));
    // An empty object means the family has no such device. Going on would build one with a status
    // and a policy but no id.
    if (!pc.isEmpty()) {
        QJsonObject status = pc.value(QLatin1String("status")).toObject();
        status.insert(QStringLiteral("installedApps"), computerApps());
        // A fixed text, not computed from the list: editing computerApps does not change it.
        status.insert(QStringLiteral("installedSig"), QStringLiteral("sig-pc-rules"));
        pc.insert(QStringLiteral("status"), status);
        // Changes the policy on the same copy, so it has to run before the device is stored;
        // status and policy are then saved together.
        restrictOneApp(pc);
        state.setDevice(pc);
    }
    QJsonObject phone = state.device(QStringLiteral("dev-phone-lan"));
    if (!phone.isEmpty()) {
        QJsonObject status = phone.value(QLatin1String("status")).toObject();
        QJsonArray warnings = status.value(QLatin1String("warnings")).toArray();
        // Warnings that the phone already has are kept, and this one is added only once, however
        // often the demo is set up.
        if (!warnings.contains(QStringLiteral("accessibilityOff")))
            warnings.append(QStringLiteral("accessibilityOff"));
        status.insert(QStringLiteral("warnings"), warnings);
        phone.insert(QStringLiteral("status"), status);
        state.setDevice(phone);
    }
}
