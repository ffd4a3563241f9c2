#include "app/home/main_menu.h"

#include "app/l10n/current_catalogue.h"
#include "app/l10n/text_tables.h"
#include "app/service/family_store.h"
#include "app/service/child_device.h"
#include "app/service/live_frame_sender.h"
#include "app/kit/access_rules.h"
#include "app/kit/app_icon.h"
#include "app/kit/app_theme.h"

namespace {

MainMenuEntry entry(const char *key, const QString &label, const QString &second = {}, bool accent = false, bool danger = false)
{
    return MainMenuEntry{QString::fromLatin1(key), label, second, accent, danger, false};
}

MainMenuEntry withUpdateIcon(MainMenuEntry e)
{
    e.updateIcon = true;
    return e;
}

bool isDesktop(DevicePlatform p)
{
    return p == DevicePlatform::windows || p == DevicePlatform::macos;
}

QString childLabel(const ChildDevice &device)
{
    const QString child = device.childName.trimmed();
    return child.isEmpty() ? device.name : child;
}

} // namespace

QList<MainMenuEntry> buildMainMenu(const MainMenuInputs &in)
{
    const auto &s = currentCatalogue();
    const FamilyStore &store = *in.store;
    const ChildDevice *device = in.device;
    const bool mayManage = device && canUseDeviceFeature(store, *device, QStringLiteral("devices"));
    const bool ownFamily = device && !isInOtherFamily(store.state(), *device);
    const bool tv = device && device->platform == DevicePlatform::samsungTv;

    QList<MainMenuEntry> entries;
    if (in.availableUpdate)
        entries.append(withUpdateIcon(entry("update", s.appUpdateAvailable(*in.availableUpdate) + QStringLiteral(" · ") + s.appUpdateAction(),
                        QString(), true, false)));
    entries.append(entry("help", textTables::howToUse().textIn(currentLanguageCode(), QStringLiteral("title"))));
    if (store.state().role != MemberRole::view && (!store.state().permissions || store.state().permissions->count(QStringLiteral("devices"))))
        entries.append(entry("add", s.deviceAdd()));
    if (mayManage && ownFamily && !tv)
        entries.append(entry("linkCode", s.deviceAddOrReplaceFor(childLabel(*device)), s.deviceReplaceGetCode()));
    if (mayManage && !tv)
        entries.append(entry("uninstallCode", isDesktop(device->platform) ? s.computerPasswordOnComputer() : s.childPasswordLabel()));
    if (mayManage && ownFamily) {
        entries.append(entry("renameChild", s.childRename()));
        entries.append(entry("renameDevice", s.deviceRename()));
    }
    if (mayManage && ownFamily && !tv)
        entries.append(entry("move", s.deviceMoveToAnotherChild()));
    if (mayManage && ownFamily)
        entries.append(entry("remove", s.deviceRemoveThis()));
    entries.append(entry("members", s.familyCoManagers()));
    if (device && isDesktop(device->platform) && deviceSupportsFeature(device->status, QStringLiteral("remote")))
        entries.append(entry("rcHistory", s.remoteControlHistoryTitle()));
    if (store.state().role == MemberRole::owner)
        entries.append(entry("join", s.familyJoinAsCoManager()));
    entries.append(entry("language", s.homeLanguage()));
    entries.append(entry("security", s.securityTitle()));
    entries.append(entry("about", s.homeAboutAndSupport()));
    entries.append(entry("privacy", s.legalPrivacyPolicy()));
    entries.append(entry("terms", s.legalTermsOfUse()));
    entries.append(entry("oss", s.homeOpenSourceLicences()));
    entries.append(entry("logout", s.accountSignOut()));
    entries.append(MainMenuEntry{});
    entries.append(entry("deleteAccount", s.accountDelete(), QString(), false, true));
    if (!in.versionLabel.isEmpty())
        entries.append(withUpdateIcon(entry("checkUpdate", s.appUpdateCheck(), s.aboutVersionText(in.versionLabel))));
    return entries;
}

PopupMenu::EntryLook mainMenuLook(const MainMenuEntry &e)
{
    const AppTheme &theme = currentTheme();
    PopupMenu::EntryLook look;
    if (e.danger)
        look.tone = QStringLiteral("error");
    else if (e.accent)
        look.tone = QStringLiteral("accent");
    if (e.updateIcon)
        look.icon = appIcon(AppIconName::download, e.accent ? theme.accent : theme.secondaryText);
    return look;
}

QStringList mainMenuKeys(const QList<MainMenuEntry> &entries)
{
    QStringList keys;
    for (const MainMenuEntry &e : entries) {
        if (!e.isDivider())
            keys << e.key;
    }
    return keys;
}

bool menuKeyNeedsDevice(const QString &key)
{
    static const QStringList keys{QStringLiteral("linkCode"), QStringLiteral("uninstallCode"), QStringLiteral("renameChild"),
                                  QStringLiteral("renameDevice"), QStringLiteral("move"), QStringLiteral("remove"),
                                  QStringLiteral("rcHistory")};
    return keys.contains(key);
}
