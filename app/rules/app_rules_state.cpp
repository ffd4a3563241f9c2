/*
 * Holds the edited copy of one device's app rules and derives the list rows from it. The given
 * device stays untouched as the baseline for finding unsaved changes, while edits go to
 * m_selection. Rows are built and cached without the search text, so typing only filters them; a
 * method that changes what a row shows must call rulesChanged() afterwards. policyWithAppRules()
 * and typedCustomApp() stand apart from that state and work on their arguments alone.
 */
#include "app/rules/app_rules_state.h"

#include "app/kit/rule_texts.h"
#include "app/l10n/current_catalogue.h"

#include <QJsonDocument>

namespace {

// QJsonObject keeps its keys sorted, so equal objects give equal text, while the order inside
// arrays still counts.
QByteArray jsonText(const QJsonObject &json)
{
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

bool isComputer(DevicePlatform platform)
{
    return platform == DevicePlatform::windows || platform == DevicePlatform::macos;
}

} // namespace

AppRulesEditorState::AppRulesEditorState(ChildDevice given)
    : m_given(std::move(given))
{
    m_selection.apps = m_given.policy.apps;
    m_selection.appLimits = m_given.policy.appLimits;
    m_selection.appWindows = m_given.policy.appWindows;
}

// Drops both cached lists, as a rule can alter a row in each and also decide whether a system
// package is kept. The search text and showSystem need no such call, because listed() clears them
// before it builds.
void AppRulesEditorState::rulesChanged()
{
    m_all.reset();
    m_kept.reset();
}

void AppRulesEditorState::setAppsFilterEnabled(bool enabled)
{
    m_selection.apps.enabled = enabled;
}

void AppRulesEditorState::setAppSearch(const QString &text)
{
    m_selection.search = text;
}

void AppRulesEditorState::toggleShowHiddenApps()
{
    m_selection.showSystem = !m_selection.showSystem;
}

// Appends only an entry that is not known yet, so repeated edits of one app do not add it twice.
// Allowing the app again later leaves the entry in customApps.
void AppRulesEditorState::ensureKnown(const AppCatalogueEntry &entry)
{
    // The policy carries the entry, with its programs, of every app it names.
    if (!isKnownAppEntry(m_selection, entry.id))
        m_selection.apps.customApps.append(entry);
}

void AppRulesEditorState::setAppBlocked(const AppCatalogueEntry &entry, bool blocked)
{
    ensureKnown(entry);
    if (blocked) {
        m_selection.apps.blockedApps.insert(entry.id);
        m_selection.apps.enabled = true;
    } else {
        m_selection.apps.blockedApps.erase(entry.id);
    }
    rulesChanged();
}

void AppRulesEditorState::applySlotEditorResult(const AppCatalogueEntry &entry, std::optional<int> limit,
                                                const QList<ScheduleSlot> &slots)
{
    ensureKnown(entry);
    // Tests whether a limit is present, not its value: a limit of 0 is stored as a limit.
    if (limit)
        m_selection.appLimits.insert(entry.id, *limit);
    else
        m_selection.appLimits.remove(entry.id);
    if (slots.isEmpty())
        m_selection.appWindows.remove(entry.id);
    else
        m_selection.appWindows.insert(entry.id, slots);
    rulesChanged();
}

void AppRulesEditorState::addCustomApp(const AppCatalogueEntry &entry)
{
    m_selection.apps.customApps.append(entry);
    m_selection.apps.blockedApps.insert(entry.id);
    m_selection.apps.enabled = true;
    rulesChanged();
}

bool AppRulesEditorState::hasUnsavedAppChanges() const
{
    // Compared as written: a custom app list in another order is a change.
    const DevicePolicy &start = m_given.policy;
    return jsonText(m_selection.apps.toJson()) != jsonText(start.apps.toJson())
        || m_selection.appLimits != start.appLimits || m_selection.appWindows != start.appWindows;
}

DevicePolicy policyWithAppRules(const DevicePolicy &current, const AppListSelection &edited)
{
    // Only these three parts are set, so the search text and showSystem never reach the policy.
    DevicePolicyChanges changes;
    changes.apps = edited.apps;
    changes.appLimits = edited.appLimits;
    changes.appWindows = edited.appWindows;
    return copyDevicePolicyWith(current, changes);
}

AppRow AppRulesEditorState::rowOf(const AppCatalogueEntry &entry) const
{
    AppRow row;
    row.entry = entry;
    row.name = appDisplayName(entry);
    // The flag on the entry is not enough: an entry the selection does not know is shown as an
    // ordinary app.
    row.game = entry.isGame && isKnownAppEntry(m_selection, entry.id);
    row.blocked = m_selection.apps.blockedApps.count(entry.id) > 0;
    // Looked up with constFind() so that a missing limit differs from a stored 0, which still
    // marks the row as restricted.
    const auto limit = m_selection.appLimits.constFind(entry.id);
    const auto slots = m_selection.appWindows.constFind(entry.id);
    row.restricted = limit != m_selection.appLimits.cend() || slots != m_selection.appWindows.cend();
    QStringList parts;
    if (entry.isUnfilteredBrowser)
        parts << currentCatalogue().webFilterBypass();
    const QString rules = appRuleSummary(limit != m_selection.appLimits.cend() ? std::optional<int>(*limit) : std::nullopt,
                                         slots != m_selection.appWindows.cend() ? *slots : QList<ScheduleSlot>{});
    if (!rules.isEmpty())
        parts << rules;
    // The separator appears only when both the browser note and the rule summary are there.
    row.summary = parts.join(QStringLiteral(" · "));
    return row;
}

// Builds the list on first use and returns a reference into the cache, which holds only until the
// next rulesChanged().
const QList<AppRulesEditorState::Listed> &AppRulesEditorState::listed(bool hideSystem) const
{
    std::optional<QList<Listed>> &cache = hideSystem ? m_kept : m_all;
    if (!cache) {
        AppListSelection unsearched = m_selection;
        unsearched.search.clear();
        // The hideSystem argument chooses between the two lists, so the user's own setting is
        // neutralised in the copy.
        unsearched.showSystem = false;
        QList<Listed> rows;
        for (const AppCatalogueEntry &e : mergedAppCatalogue(unsearched, m_given.status.installedApps, m_given.platform, hideSystem)) {
            AppRow row = rowOf(e);
            // Taken before the row is moved from on the next line.
            const QString folded = row.name.toLower();
            rows.append({std::move(row), folded});
        }
        cache = std::move(rows);
    }
    return *cache;
}

// An empty search counts every row; otherwise the test is the same as in visibleApps(), so the
// count agrees with the list.
int AppRulesEditorState::matching(const QList<Listed> &rows) const
{
    const QString search = m_selection.search.toLower();
    if (search.isEmpty())
        return int(rows.size());
    int n = 0;
    for (const Listed &l : rows)
        n += l.folded.contains(search) ? 1 : 0;
    return n;
}

QList<AppRow> AppRulesEditorState::visibleApps() const
{
    // Filtering the sorted list keeps its order, so this is the merged
    // list of the search text, without sorting it again.
    const QList<Listed> &rows = listed(!m_selection.showSystem);
    const QString search = m_selection.search.toLower();
    QList<AppRow> out;
    out.reserve(rows.size());
    for (const Listed &l : rows) {
        if (search.isEmpty() || l.folded.contains(search))
            out.append(l.row);
    }
    return out;
}

int AppRulesEditorState::hiddenAppCount() const
{
    if (m_selection.showSystem)
        return 0;
    // Both counts use the search text. If 40 apps match with system packages and 25 without, the
    // button offers 15 more.
    return matching(listed(false)) - matching(listed(true));
}

std::optional<AppCatalogueEntry> typedCustomApp(DevicePlatform platform, const QString &name, const QString &program,
                                                qint64 nowMs)
{
    const QString shown = name.trimmed();
    const QString typed = program.trimmed();
    if (shown.isEmpty() || typed.isEmpty())
        return std::nullopt;
    AppCatalogueEntry entry;
    // A moment of 1700000000000 gives the id "custom_1700000000000".
    entry.id = QStringLiteral("custom_") + QString::number(nowMs);
    entry.name = shown;
    entry.isGame = true;
    entry.isUnfilteredBrowser = false;
    // Asked first, so on a device that is not a computer a text ending in ".app" is still stored
    // as a package.
    if (!isComputer(platform))
        entry.androidPackages = {typed};
    else if (looksLikeMacBundle(platform, typed))
        entry.macApps = {macBundleName(typed)};
    else
        entry.windowsProcesses = {typed};
    return entry;
}
