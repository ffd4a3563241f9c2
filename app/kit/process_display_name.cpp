/*
 * Turns an app key or process path into a name to show. processDisplayName() tries the sources
 * from the most specific to the most general: the custom apps, the built-in catalogue, the
 * program's own process names, and then prettifyProcessName(). That last step reduces a path to
 * its file name, looks it up in a fixed table and otherwise builds a name from its words. The
 * table and the patterns are function statics, built on first use and then shared.
 */
#include "app/kit/process_display_name.h"

#include "app/kit/app_catalogue_list.h"

#include <QHash>
#include <QRegularExpression>

namespace {

// Keys must be lower case, because the lookup lowers the file name first; an entry with a capital
// would never match. Several files may share a name, as calc.exe and calculatorapp.exe do.
// Returning the same object each time lets a caller compare iterators from separate calls.
const QHash<QString, QString> &knownProcessNames()
{
    static const QHash<QString, QString> names{
        {QStringLiteral("chrome.exe"), QStringLiteral("Google Chrome")},
        {QStringLiteral("msedge.exe"), QStringLiteral("Microsoft Edge")},
        {QStringLiteral("firefox.exe"), QStringLiteral("Firefox")},
        {QStringLiteral("iexplore.exe"), QStringLiteral("Internet Explorer")},
        {QStringLiteral("coccoc.exe"), QStringLiteral("Cốc Cốc")},
        {QStringLiteral("winword.exe"), QStringLiteral("Word")},
        {QStringLiteral("excel.exe"), QStringLiteral("Excel")},
        {QStringLiteral("powerpnt.exe"), QStringLiteral("PowerPoint")},
        {QStringLiteral("onenote.exe"), QStringLiteral("OneNote")},
        {QStringLiteral("outlook.exe"), QStringLiteral("Outlook")},
        {QStringLiteral("olk.exe"), QStringLiteral("Outlook")},
        {QStringLiteral("ms-teams.exe"), QStringLiteral("Microsoft Teams")},
        {QStringLiteral("teams.exe"), QStringLiteral("Microsoft Teams")},
        {QStringLiteral("zoom.exe"), QStringLiteral("Zoom")},
        {QStringLiteral("code.exe"), QStringLiteral("Visual Studio Code")},
        {QStringLiteral("notepad.exe"), QStringLiteral("Notepad")},
        {QStringLiteral("mspaint.exe"), QStringLiteral("Paint")},
        {QStringLiteral("calculatorapp.exe"), QStringLiteral("Calculator")},
        {QStringLiteral("calc.exe"), QStringLiteral("Calculator")},
        {QStringLiteral("acrord32.exe"), QStringLiteral("Adobe Acrobat Reader")},
        {QStringLiteral("acrobat.exe"), QStringLiteral("Adobe Acrobat")},
        {QStringLiteral("vlc.exe"), QStringLiteral("VLC")},
        {QStringLiteral("spotify.exe"), QStringLiteral("Spotify")},
        {QStringLiteral("telegram.exe"), QStringLiteral("Telegram")},
        {QStringLiteral("messenger.exe"), QStringLiteral("Messenger")},
        {QStringLiteral("whatsapp.exe"), QStringLiteral("WhatsApp")},
        {QStringLiteral("skype.exe"), QStringLiteral("Skype")},
        {QStringLiteral("claude.exe"), QStringLiteral("Claude")},
        {QStringLiteral("chatgpt.exe"), QStringLiteral("ChatGPT")},
        {QStringLiteral("ultraviewer_desktop.exe"), QStringLiteral("UltraViewer")},
        {QStringLiteral("teamviewer.exe"), QStringLiteral("TeamViewer")},
        {QStringLiteral("anydesk.exe"), QStringLiteral("AnyDesk")},
        {QStringLiteral("taskmgr.exe"), QStringLiteral("Task Manager")},
        {QStringLiteral("cmd.exe"), QStringLiteral("Command Prompt")},
        {QStringLiteral("powershell.exe"), QStringLiteral("PowerShell")},
        {QStringLiteral("windowsterminal.exe"), QStringLiteral("Windows Terminal")},
        {QStringLiteral("photos.exe"), QStringLiteral("Photos")},
        {QStringLiteral("microsoft.photos.exe"), QStringLiteral("Photos")},
        {QStringLiteral("video.ui.exe"), QStringLiteral("Movies & TV")},
        {QStringLiteral("winrar.exe"), QStringLiteral("WinRAR")},
        {QStringLiteral("7zfm.exe"), QStringLiteral("7-Zip")},
        {QStringLiteral("unikey.exe"), QStringLiteral("UniKey")},
        {QStringLiteral("unikeynt.exe"), QStringLiteral("UniKey")},
        {QStringLiteral("evkey.exe"), QStringLiteral("EVKey")},
        {QStringLiteral("evkey64.exe"), QStringLiteral("EVKey")},
    };
    return names;
}

} // namespace

// Custom apps are searched first, so one with the id of a built-in entry takes its place. Within a
// list the first match wins, and ids compare with case. The entry is returned as a copy and stays
// valid when the lists change.
std::optional<AppCatalogueEntry> findCatalogueEntry(const QString &key, const QList<AppCatalogueEntry> &customApps)
{
    for (const AppCatalogueEntry &entry : customApps) {
        if (entry.id == key)
            return entry;
    }
    for (const AppCatalogueEntry &entry : builtInAppCatalogue()) {
        if (entry.id == key)
            return entry;
    }
    return std::nullopt;
}

QString prettifyProcessName(const QString &process)
{
    // Matches a bundle only at the end of the path, with or without a closing slash:
    // "/Applications/My Notes.app/" gives "My Notes.app". Splitting that path at its slashes would
    // leave an empty last part. A path that goes on inside the bundle doesn't match and is named
    // after its last part.
    static const QRegularExpression bundle(QStringLiteral("([^/]+\\.app)/?$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression separators(QStringLiteral("[_\\-\\s]+"));
    static const QRegularExpression extension(QStringLiteral("\\.(exe|app)$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = bundle.match(process);
    const QString text = match.hasMatch() ? match.captured(1) : process;
    // Both slashes separate, so Windows and Mac paths work alike. Splitting an empty text still
    // yields one empty part, so last() has something to return.
    const QString file = text.split(QRegularExpression(QStringLiteral("[\\\\/]"))).last();
    // The extension is still on here, as the table's keys include it: "C:\Windows\CALC.EXE" is
    // looked up as "calc.exe" and gives "Calculator".
    const auto known = knownProcessNames().constFind(file.toLower());
    if (known != knownProcessNames().cend())
        return *known;
    // "my_video-player.exe" loses its extension and splits into "my", "video" and "player", shown
    // as "My Video Player". Other dots stay: "foo.bar.exe" becomes "Foo.bar". Works on a copy,
    // since remove() changes its string.
    QStringList words = QString(file).remove(extension).split(separators, Qt::SkipEmptyParts);
    // Reached when nothing but separators is left, as with "---.exe", or when the path ends in a
    // backslash. The input is returned unchanged, so a non-empty key never gives an empty name.
    if (words.isEmpty())
        return process;
    // Skipping empty parts above guarantees a first character. The rest of each word keeps its
    // case.
    for (QString &word : words)
        word[0] = word.at(0).toUpper();
    return words.join(QLatin1Char(' '));
}

QString processDisplayName(const QString &key, const QList<AppCatalogueEntry> &customApps)
{
    // Asked first, so a catalogue or custom entry also overrides the two steps below.
    if (const auto entry = findCatalogueEntry(key, customApps))
        return appDisplayName(*entry);
    // The whole key is compared without regard to case, with and without the extension.
    const QString lower = key.toLower();
    if (lower == QLatin1String("tlm_child_ui.exe") || lower == QLatin1String("tlm_child_ui")
        || lower == QLatin1String("tarnevolt lumen"))
        return QStringLiteral("Tarnevolt Lumenfold");
    return prettifyProcessName(key);
}
