#pragma once

#include "app/kit/popup_menu.h"

#include <QList>
#include <QString>

#include <optional>

class FamilyStore;
struct ChildDevice;

// One entry of the home screen's main menu: the key the menu yields and
// its label lines. A divider has an empty key.
struct MainMenuEntry {
    QString key;
    QString label;
    QString secondLine;       // small secondary line, may be empty
    bool accent = false;      // accent colour, weight 600 (the update entry)
    bool danger = false;      // error colour (delete account)
    bool updateIcon = false;  // the update icon leads (update, check for updates)
    bool isDivider() const { return key.isEmpty(); }
};

struct MainMenuInputs {
    const FamilyStore *store = nullptr;
    const ChildDevice *device = nullptr;        // the current device, if any
    std::optional<QString> availableUpdate;     // version of a newer release
    QString versionLabel;                       // empty when unknown
};

// The entries in their order; an entry whose condition fails is left out.
QList<MainMenuEntry> buildMainMenu(const MainMenuInputs &inputs);

// The keys alone, dividers left out (what tests and the dispatcher read).
QStringList mainMenuKeys(const QList<MainMenuEntry> &entries);

// How the menu draws the entry: accent or danger colour, the update icon.
PopupMenu::EntryLook mainMenuLook(const MainMenuEntry &entry);

// Keys whose action needs a current device.
bool menuKeyNeedsDevice(const QString &key);
