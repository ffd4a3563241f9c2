#pragma once

#include "app/kit/app_catalogue_list.h"
#include "app/service/child_device.h"

#include <QList>
#include <QString>

#include <optional>

// One line of the app rules list, as the parent sees it.
struct AppRow {
    AppCatalogueEntry entry;
    QString name;      // the shown name
    QString summary;   // unfiltered-browser note and rule summary, or empty
    bool game = false; // a known entry that is a game
    bool blocked = false;
    bool restricted = false; // a daily limit or time slots
    bool operator==(const AppRow &) const = default;
};

// What the app rules page of one device edits: the device's "apps", the
// daily limits and time slots per app, the search text and whether system
// packages are listed. It starts from the device it is given and is
// compared with that device's policy; saving writes its three parts onto
// the policy as the app state holds it then (policyWithAppRules).
class AppRulesEditorState {
public:
    explicit AppRulesEditorState(ChildDevice given);

    const ChildDevice &given() const { return m_given; }
    const AppListSelection &selection() const { return m_selection; }
    const AppRules &appRules() const { return m_selection.apps; }
    bool saved() const { return m_saved; }
    void setSaved(bool saved) { m_saved = saved; }

    void setAppsFilterEnabled(bool enabled);
    void setAppSearch(const QString &text);
    void toggleShowHiddenApps();
    // Blocking turns the filter on; allowing leaves it as it is. An app
    // that no entry knows is added to the custom apps first.
    void setAppBlocked(const AppCatalogueEntry &entry, bool blocked);
    // No limit removes the app's limit, no slots its slots.
    void applySlotEditorResult(const AppCatalogueEntry &entry, std::optional<int> limit, const QList<ScheduleSlot> &slots);
    // A typed app: listed, blocked at once, the filter on.
    void addCustomApp(const AppCatalogueEntry &entry);

    bool hasUnsavedAppChanges() const;
    bool hasNoInstalledApps() const { return m_given.status.installedApps.isEmpty(); }

    // The listed apps (system packages without a rule only when asked),
    // filtered by the search text and sorted by shown name.
    QList<AppRow> visibleApps() const;
    // How many more the list would show with system packages.
    int hiddenAppCount() const;

private:
    struct Listed {
        AppRow row;
        QString folded; // the shown name in lower case, for the search
    };
    void ensureKnown(const AppCatalogueEntry &entry);
    void rulesChanged();
    const QList<Listed> &listed(bool hideSystem) const;
    int matching(const QList<Listed> &rows) const;
    AppRow rowOf(const AppCatalogueEntry &entry) const;

    ChildDevice m_given;
    AppListSelection m_selection;
    bool m_saved = false;
    // The search-free lists, built again when a rule changes: a keystroke
    // only filters them.
    mutable std::optional<QList<Listed>> m_all;
    mutable std::optional<QList<Listed>> m_kept;
};

// The policy with the edited apps, limits and slots in place.
DevicePolicy policyWithAppRules(const DevicePolicy &current, const AppListSelection &edited);

// The app a parent typed: id "custom_" + the moment in milliseconds, the
// trimmed name, and the trimmed program as a Mac bundle (on a Mac, or a
// name ending in ".app"), a Windows program (other computers) or an
// Android package (other devices). None when either text is blank.
std::optional<AppCatalogueEntry> typedCustomApp(DevicePlatform platform, const QString &name, const QString &program,
                                                qint64 nowMs);
