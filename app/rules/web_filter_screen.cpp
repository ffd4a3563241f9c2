/*
 * Edits the web filter of one child device on a draft, m_filter, and writes it to the policy on
 * Save. The click handlers put the fields they touch into a WebFilterChanges and pass it to
 * change(), which makes the next draft and refreshes the page. setupContent() creates the widgets
 * and their handlers, and apply() later sets those same widgets from the draft, so the widgets
 * must exist before apply() runs. Time rules for a site come from the registered slot editor and
 * are merged into the draft too. saveWebFilter() stores the draft as the policy's web part and
 * closes the page if that worked.
 */
#include "app/rules/web_filter_screen.h"

#include "app/l10n/list_text.h"
#include "app/kit/app_theme.h"
#include "app/kit/busy_action_button.h"
#include "app/kit/formatting.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/shown_task.h"
#include "app/kit/screen_top_bar.h"
#include "app/kit/section_header.h"
#include "app/kit/vertical_scroll_area.h"
#include "app/l10n/current_catalogue.h"
#include "app/l10n/ios_limits_text.h"
#include "app/rules/chip_flow.h"
#include "app/rules/policy_part_save.h"
#include "app/rules/quick_block_banner_frame.h"
#include "app/rules/quick_block_panel.h"
#include "app/rules/site_rule_summary.h"
#include "app/rules/slot_editor_hook.h"
#include "app/rules/switch_tile.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"
#include "app/service/web_filter_rules.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Offered as chips that block with one click; applySitesSection() leaves out the sites already on
// the block list.
const QStringList kBlockSuggestions = {QStringLiteral("youtube.com"), QStringLiteral("facebook.com"),
                                       QStringLiteral("tiktok.com"), QStringLiteral("zalo.me")};
// Offered as chips that open the time rule editor; a site that already has a rule row is left out.
const QStringList kLimitSuggestions = {QStringLiteral("youtube.com"), QStringLiteral("facebook.com"),
                                       QStringLiteral("tiktok.com")};

// The shared text "cat." + id, else the category's built-in label.
QString categoryLabel(const WebCategory &category)
{
    const QString key = QStringLiteral("cat.") + category.id;
    const QString shared = lookupSharedText(key);
    // Getting the key itself back is the sign that there is no shared text for it.
    return shared == key ? category.label : shared;
}

// A light test for text that has been through normalizeDomain(): "youtube.com" passes, while an
// empty string or a single word such as "youtube" does not.
bool isUsableSite(const QString &site)
{
    return !site.isEmpty() && site.contains(QLatin1Char('.'));
}

// Works on its own copy, so the draft's list stays unchanged until change() takes the result. An
// item that is not in the list is no error.
QStringList without(QStringList list, const QString &item)
{
    list.removeAll(item);
    return list;
}

// Keeps the list free of duplicates: a site that is already there keeps its place and is not added
// again.
QStringList appended(QStringList list, const QString &item)
{
    if (!list.contains(item))
        list.append(item);
    return list;
}

// The site serves as both key and text, so the key a deleted chip reports can be used directly to
// remove the site from its list.
QList<ChipFlow::Chip> chipsOf(const QStringList &items)
{
    QList<ChipFlow::Chip> chips;
    for (const QString &item : items)
        chips.append({item, item});
    return chips;
}

// An info row: an icon in the secondary colour and a wrapped note.
QWidget *infoRow(const QString &name, const QString &text, QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(name);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    auto *icon = new QLabel(QStringLiteral("ⓘ"), row);
    setStyleRole(icon, QStringLiteral("secondary glyphSmall"));
    // Keeps the icon beside the first line when the note wraps over several.
    icon->setAlignment(Qt::AlignTop);
    layout->addWidget(icon);
    auto *label = new QLabel(text, row);
    label->setObjectName(name + QStringLiteral(".text"));
    label->setWordWrap(true);
    setStyleRole(label, QStringLiteral("secondary note"));
    layout->addWidget(label, 1);
    return row;
}

} // namespace

// The draft starts as a copy of the web settings in the device passed in, so editing it does not
// touch that device or the store.
WebFilterScreen::WebFilterScreen(SignedInSession &session, const ChildDevice &device, QWidget *parent)
    : Screen(parent), m_session(session), m_given(device), m_filter(device.policy.web)
{
    setObjectName(QStringLiteral("webFilterScreen"));
}

WebFilterScreen::~WebFilterScreen() = default;

// Looks the device up in the store on each call, so the answer follows the app state. The device
// given at construction stands in when the store no longer has that id.
const ChildDevice &WebFilterScreen::device() const
{
    const ChildDevice *current = m_session.store().state().device(m_given.id);
    return current ? *current : m_given;
}

// The handlers build their change from the current draft, and this replaces the draft as a whole
// before the refresh, so the page is redrawn from the new values.
void WebFilterScreen::change(const WebFilterChanges &changes)
{
    m_filter = copyWebFilterWith(m_filter, changes);
    refresh();
}

// Creates the widgets without showing any draft values; apply() fills those in. The top bar stays
// outside the scroll area, which keeps Save within reach on a long page.
void WebFilterScreen::setupContent()
{
    const S &s = currentCatalogue();
    auto *outer = new QVBoxLayout(body());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *bar = new ScreenTopBar(this, s.webFilterTitle(), body());
    m_save = new BusyActionButton(s.commonSave(), [this] { return saveWebFilter(); }, bar);
    m_save->setObjectName(QStringLiteral("webFilter.save"));
    bar->layout()->addWidget(m_save);
    outer->addWidget(bar);

    auto *content = new QWidget(body());
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 8, 16, 24);
    column->setSpacing(4);
    // Internet blocks only: games are not this page's concern.
    column->addWidget(quickBlockPanelFrame(m_session, m_given.id, false, true, systemRulesClock(), content));
    buildFilterSection(column);
    buildVideoSection(column);
    buildSitesSection(column);
    column->addSpacing(24);
    column->addStretch(1);
    outer->addWidget(tallVerticalScrollArea(content, body()), 1);
}

// Adds a switch and records it in m_switches under its name, which is how apply() finds it again.
// A name spelled differently in the two places would break that lookup.
void WebFilterScreen::addSwitch(QVBoxLayout *column, const QString &name, const QString &title, const QString &subtitle,
                                std::function<void(bool)> set)
{
    auto *tile = new SwitchTile(name, title, subtitle, column->parentWidget());
    // toggled also fires when code sets the switch, unlike the clicked signal the radio buttons
    // use. That is why apply() must block signals while it sets a switch.
    connect(tile->toggle(), &QAbstractButton::toggled, this, [set](bool on) { set(on); });
    m_switches.insert(name, tile->toggle());
    column->addWidget(tile);
}

// Builds the main switch, the choice of level, the widgets that explain or refine that level, and
// the safe search switch. The category and allow-only widgets are all created here, and apply()
// shows those that fit the chosen mode.
void WebFilterScreen::buildFilterSection(QVBoxLayout *column)
{
    const S &s = currentCatalogue();
    QWidget *parent = column->parentWidget();
    addSwitch(column, QStringLiteral("webFilter.enabled"), s.webFilterTurnOn(), s.webFilterAppliesEverywhere(), [this](bool on) {
        WebFilterChanges c;
        c.enabled = on;
        change(c);
    });

    column->addWidget(new SectionHeader(s.webFilterLevel(), parent));
    // The levels and the allow-only mode share one group, so only one of them can be ticked,
    // although the draft keeps them in two fields.
    auto *group = new QButtonGroup(parent);
    const WebFilterLevel levels[] = {WebFilterLevel::light, WebFilterLevel::moderate, WebFilterLevel::strict,
                                     WebFilterLevel::custom};
    for (const WebFilterLevel level : levels) {
        auto *radio = new QRadioButton(webFilterLevelLabel(level), parent);
        radio->setObjectName(QStringLiteral("webFilter.level.") + QString(enumName(level)));
        // The fixed levels say on hover what they block.
        if (level == WebFilterLevel::light)
            radio->setToolTip(s.webFilterLightDescription());
        else if (level == WebFilterLevel::moderate)
            radio->setToolTip(s.webFilterModerateDescription());
        else if (level == WebFilterLevel::strict)
            radio->setToolTip(s.webFilterStrictDescription());
        group->addButton(radio);
        // Choosing a level has to clear allowOnly as well, because apply() lets allowOnly win over
        // the level and would otherwise tick the allow-only button again.
        connect(radio, &QRadioButton::clicked, this, [this, level] {
            WebFilterChanges c;
            c.allowOnly = false;
            c.level = level;
            change(c);
        });
        // The key must be the text that apply() derives from the draft's level, or the matching
        // button would not be found and ticked.
        m_levels.insert(QString(enumName(level)), radio);
        column->addWidget(radio);
    }
    auto *allowOnly = new QRadioButton(allowOnlyText(QStringLiteral("mode")), parent);
    allowOnly->setObjectName(QStringLiteral("webFilter.level.allowOnly"));
    group->addButton(allowOnly);
    // Leaves the level field alone; allowOnly by itself decides what is shown while it is on.
    connect(allowOnly, &QRadioButton::clicked, this, [this] {
        WebFilterChanges c;
        c.allowOnly = true;
        change(c);
    });
    m_levels.insert(QStringLiteral("allowOnly"), allowOnly);
    column->addWidget(allowOnly);

    m_categoryChips = new ChipFlow(QStringLiteral("webFilter.cat."), false, 8, parent);
    m_categoryChips->setChipRole(QStringLiteral("pill"));
    QList<ChipFlow::Chip> categories;
    for (const WebCategory &category : webCategories())
        categories.append({category.id, categoryLabel(category)});
    m_categoryChips->setChips(categories);
    for (const ChipFlow::Chip &chip : categories) {
        // The buttons exist only after setChips(), and are found by the prefix plus the category
        // id. apply() looks them up by the same name, so prefix and id must stay the same in both.
        auto *button = m_categoryChips->findChild<QPushButton *>(QStringLiteral("webFilter.cat.") + chip.key);
        button->setCheckable(true);
    }
    connect(m_categoryChips, &ChipFlow::chipClicked, this, [this](const QString &id) {
        // Flips one category in a copy of the set: erase() returns 0 if the id was absent, and
        // then it is inserted. With a and b chosen, clicking b leaves a, and clicking c gives a, b
        // and c.
        std::set<QString> chosen = m_filter.customCategories;
        if (!chosen.erase(id))
            chosen.insert(id);
        WebFilterChanges c;
        c.customCategories = chosen;
        change(c);
    });
    column->addWidget(m_categoryChips);
    m_categoriesLine = new QLabel(parent);
    m_categoriesLine->setObjectName(QStringLiteral("webFilter.categories"));
    m_categoriesLine->setWordWrap(true);
    setStyleRole(m_categoriesLine, QStringLiteral("muted"));
    column->addWidget(m_categoriesLine);
    m_allowOnlyText = new QLabel(parent);
    m_allowOnlyText->setObjectName(QStringLiteral("webFilter.allowOnlyText"));
    m_allowOnlyText->setWordWrap(true);
    column->addWidget(m_allowOnlyText);
    m_allowOnlyNote = new QLabel(allowOnlyText(QStringLiteral("note")), parent);
    m_allowOnlyNote->setObjectName(QStringLiteral("webFilter.allowOnlyNote"));
    m_allowOnlyNote->setWordWrap(true);
    setStyleRole(m_allowOnlyNote, QStringLiteral("secondary note"));
    column->addWidget(m_allowOnlyNote);

    addSwitch(column, QStringLiteral("webFilter.safeSearch"), s.safeSearchName(), s.safeSearchExplainer(), [this](bool on) {
        WebFilterChanges c;
        c.forceSafeSearch = on;
        change(c);
    });
    // Shown for iOS devices only; the platform is read from the device the page was opened with,
    // so it does not change while the page is open.
    if (m_given.platform == DevicePlatform::ios)
        column->addWidget(infoRow(QStringLiteral("webFilter.pathNote"), iosLimitsText(QStringLiteral("pathNote")), parent));
}

// Builds the field with its two buttons, the block and allow lists, and the time rules for single
// sites. The chips and rows start empty, since applySitesSection() fills them from the draft.
void WebFilterScreen::buildSitesSection(QVBoxLayout *column)
{
    const S &s = currentCatalogue();
    QWidget *parent = column->parentWidget();
    const bool ios = m_given.platform == DevicePlatform::ios;

    column->addWidget(new SectionHeader(s.webFilterAddWebsitesYourself(), parent));
    auto *fieldRow = new QHBoxLayout;
    m_siteField = new QLineEdit(parent);
    m_siteField->setObjectName(QStringLiteral("webFilter.siteField"));
    m_siteField->setPlaceholderText(s.webSiteExampleHint());
    fieldRow->addWidget(m_siteField, 1);
    auto *block = new QPushButton(s.rulesBlock(), parent);
    block->setObjectName(QStringLiteral("webFilter.block"));
    setStyleRole(block, QStringLiteral("outlined"));
    // Both buttons read the same text field; the flag says which list the site goes to.
    connect(block, &QPushButton::clicked, this, [this] { addSiteToList(true); });
    fieldRow->addWidget(block);
    auto *allow = new QPushButton(QStringLiteral("✓ ") + s.rulesAllow(), parent);
    allow->setObjectName(QStringLiteral("webFilter.allow"));
    setStyleRole(allow, QStringLiteral("outlined"));
    connect(allow, &QPushButton::clicked, this, [this] { addSiteToList(false); });
    fieldRow->addWidget(allow);
    column->addLayout(fieldRow);
    column->addSpacing(8);

    m_blockSuggestions = new ChipFlow(QStringLiteral("webFilter.suggest."), false, 6, parent);
    m_blockSuggestions->setChipRole(QStringLiteral("suggestion"));
    connect(m_blockSuggestions, &ChipFlow::chipClicked, this, [this](const QString &domain) {
        // A suggested site goes onto the block list and turns the filter on in one change, so the
        // page refreshes once.
        WebFilterChanges c;
        c.blockList = appended(m_filter.blockList, domain);
        c.enabled = true;
        change(c);
    });
    column->addWidget(m_blockSuggestions);

    auto *blockHeader = new SectionHeader(s.webFilterBlockList(), parent);
    blockHeader->setObjectName(QStringLiteral("webFilter.blockListTitle"));
    m_blockHeader = blockHeader;
    column->addWidget(blockHeader);
    m_blocked = new ChipFlow(QStringLiteral("webFilter.blocked."), true, 6, parent);
    // Deleting a chip takes the site off the list but leaves the filter switch as it is, even when
    // the list becomes empty.
    connect(m_blocked, &ChipFlow::chipDeleted, this, [this](const QString &site) {
        WebFilterChanges c;
        c.blockList = without(m_filter.blockList, site);
        change(c);
    });
    column->addWidget(m_blocked);
    if (ios) {
        // The device reports in its features whether it handles "siteApps", and the note's text
        // depends on that. On other platforms m_siteAppsNote is not created here, so
        // applySitesSection() tests it for null.
        const bool siteApps = m_given.status.features.contains(QStringLiteral("siteApps"));
        m_siteAppsNote = infoRow(QStringLiteral("webFilter.siteAppsNote"),
                                 iosLimitsText(siteApps ? QStringLiteral("siteAppsNote") : QStringLiteral("siteAppsOld")),
                                 parent);
        column->addWidget(m_siteAppsNote);
    }

    // The title is left empty because it depends on the mode; applySitesSection() sets it.
    m_allowHeader = new SectionHeader(QString(), parent);
    m_allowHeader->setObjectName(QStringLiteral("webFilter.allowListTitle"));
    column->addWidget(m_allowHeader);
    m_allowed = new ChipFlow(QStringLiteral("webFilter.allowed."), true, 6, parent);
    connect(m_allowed, &ChipFlow::chipDeleted, this, [this](const QString &site) {
        WebFilterChanges c;
        c.allowList = without(m_filter.allowList, site);
        change(c);
    });
    column->addWidget(m_allowed);

    column->addWidget(new SectionHeader(s.webSiteHoursAdvanced(), parent));
    auto *note = new QLabel(s.webSiteHoursExplainer(), parent);
    note->setWordWrap(true);
    setStyleRole(note, QStringLiteral("secondary note"));
    column->addWidget(note);
    if (ios)
        column->addWidget(infoRow(QStringLiteral("webFilter.siteTimeNote"), iosLimitsText(QStringLiteral("siteTimeNote")), parent));
    column->addSpacing(8);
    // A layout of its own for the site rows, so rebuildSiteRows() can empty it without touching
    // the widgets around it.
    m_siteRows = new QVBoxLayout;
    m_siteRows->setSpacing(0);
    column->addLayout(m_siteRows);

    auto *chipRow = new QHBoxLayout;
    auto *addLimit = new QPushButton(QStringLiteral("+ ") + s.webSiteHoursSet(), parent);
    addLimit->setObjectName(QStringLiteral("webFilter.addLimit"));
    setStyleRole(addLimit, QStringLiteral("chip"));
    // Uses the text in the site field if there is some, and asks for a site name if not.
    connect(addLimit, &QPushButton::clicked, this, [this] { startShown(this, addSiteLimitFromField()); });
    chipRow->addWidget(addLimit);
    m_limitSuggestions = new ChipFlow(QStringLiteral("webFilter.limitSuggest."), false, 6, parent);
    m_limitSuggestions->setChipRole(QStringLiteral("suggestion"));
    connect(m_limitSuggestions, &ChipFlow::chipClicked, this,
            [this](const QString &domain) { startShown(this, askDomainRule(domain)); });
    chipRow->addWidget(m_limitSuggestions, 1);
    column->addLayout(chipRow);
}

// Sets the widgets from the draft and writes nothing back to it. It can therefore run after any
// change, as long as setting a widget does not start another change.
void WebFilterScreen::apply()
{
    const S &s = currentCatalogue();
    const WebFilterSettings &f = m_filter;
    const auto setSwitch = [this](const QString &name, bool on) {
        QAbstractButton *toggle = m_switches.value(name);
        // Without this, setChecked() would emit toggled, whose handler calls change() and
        // refreshes the page again in the middle of this pass.
        const QSignalBlocker quiet(toggle);
        toggle->setChecked(on);
    };
    setSwitch(QStringLiteral("webFilter.enabled"), f.enabled);
    setSwitch(QStringLiteral("webFilter.safeSearch"), f.forceSafeSearch);
    setSwitch(QStringLiteral("webFilter.otherBrowsers"), f.blockOtherBrowsers);

    // allowOnly comes before the level: a draft with allowOnly set and level strict ticks the
    // allow-only button, not the strict one.
    const QString chosen = f.allowOnly ? QStringLiteral("allowOnly") : QString(enumName(f.level));
    for (auto it = m_levels.begin(); it != m_levels.end(); ++it) {
        const QSignalBlocker quiet(it.value());
        // The group is exclusive, so ticking the chosen button unticks the previous one, whichever
        // of them the loop reaches first.
        it.value()->setChecked(it.key() == chosen);
    }
    // Exactly one of three views is shown: the category chips for the custom level, the line of
    // blocked categories for a fixed level, or the allow-only texts.
    const bool custom = !f.allowOnly && f.level == WebFilterLevel::custom;
    m_categoryChips->setVisible(custom);
    for (const WebCategory &category : webCategories()) {
        auto *chip = m_categoryChips->findChild<QPushButton *>(QStringLiteral("webFilter.cat.") + category.id);
        showChosen(chip, f.customCategories.count(category.id) > 0);
    }
    m_categoriesLine->setVisible(!f.allowOnly && !custom);
    if (!f.allowOnly && !custom) {
        const QStringList ids = blockedCategoriesForLevel(f);
        QStringList labels;
        // Walks the full category list rather than the ids, so the labels come in the same order
        // as the chips.
        for (const WebCategory &category : webCategories()) {
            if (ids.contains(category.id))
                labels << categoryLabel(category);
        }
        m_categoriesLine->setText(s.rulesBlockingStatus(joinedList(labels)));
    }
    m_allowOnlyText->setVisible(f.allowOnly);
    m_allowOnlyNote->setVisible(f.allowOnly);
    if (f.allowOnly) {
        // An empty allow list gets its own text, as there would be nothing to put in place of
        // "{list}".
        m_allowOnlyText->setText(f.allowList.isEmpty()
                                     ? allowOnlyText(QStringLiteral("empty"))
                                     : allowOnlyText(QStringLiteral("only"))
                                           .replace(QLatin1String("{list}"), joinedList(f.allowList)));
    }
    applyVideoSection();
    applySitesSection();
}

// Fills the chips, headings and rows of the site section from the draft. Headings of empty lists
// are hidden, so no title stands over nothing.
void WebFilterScreen::applySitesSection()
{
    const S &s = currentCatalogue();
    const WebFilterSettings &f = m_filter;
    QStringList suggestions;
    for (const QString &domain : kBlockSuggestions) {
        if (!f.blockList.contains(domain))
            suggestions << domain;
    }
    QList<ChipFlow::Chip> chips;
    // The plain domain stays the key and only the text gets the "+", so the click handler receives
    // a site it can store.
    for (const QString &domain : suggestions)
        chips.append({domain, QStringLiteral("+ ") + domain});
    m_blockSuggestions->setChips(chips);

    m_blockHeader->setVisible(!f.blockList.isEmpty());
    m_blocked->setChips(chipsOf(f.blockList));
    // The note goes with the block list: it is shown only while at least one site is on it.
    if (m_siteAppsNote)
        m_siteAppsNote->setVisible(!f.blockList.isEmpty());
    m_allowHeader->setVisible(!f.allowList.isEmpty());
    // The same list has two roles, exceptions to the filter or the sites of the allow-only mode,
    // and the title follows the mode.
    m_allowHeader->setText(f.allowOnly ? allowOnlyText(QStringLiteral("listTitle")) : s.rulesAllow());
    m_allowed->setChips(chipsOf(f.allowList));

    // Must come before the limit suggestions, which leave out the sites in m_siteRowKeys. Run
    // later, it would leave them based on the previous rows.
    rebuildSiteRows();
    QList<ChipFlow::Chip> limitChips;
    for (const QString &domain : kLimitSuggestions) {
        if (!m_siteRowKeys.contains(domain))
            limitChips.append({domain, domain});
    }
    m_limitSuggestions->setChips(limitChips);
}

// One row per site with a limit or allowed times, made again only when
// those rules change.
void WebFilterScreen::rebuildSiteRows()
{
    const WebFilterSettings &f = m_filter;
    // A site can have a limit, allowed times or both. Limits for a.com and b.com with times for
    // b.com give a.com, b.com, b.com, and after the duplicate is removed one row each.
    QStringList sites = f.siteLimits.keys() + f.siteWindows.keys();
    sites.sort();
    sites.removeDuplicates();
    QList<QPair<std::optional<int>, QList<ScheduleSlot>>> rules;
    for (const QString &site : sites) {
        // value() gives 0 for a missing site, so contains() has to tell "no limit" from a stored
        // number.
        const auto limit = f.siteLimits.contains(site) ? std::optional<int>(f.siteLimits.value(site)) : std::nullopt;
        rules.append({limit, f.siteWindows.value(site)});
    }
    // The count is compared as well because a newly built page has an empty layout while the
    // remembered sites and rules may still match; the rows must then be made again.
    if (sites == m_siteRowKeys && rules == m_siteRowRules && m_siteRows->count() == sites.size())
        return;
    m_siteRowKeys = sites;
    m_siteRowRules = rules;
    // takeAt() hands over only the layout item, so the row widget has to be removed separately.
    // deleteLater() matters because the rebuild may start from a click on a button inside that
    // very row, and hiding it keeps the old row from showing until then.
    while (QLayoutItem *item = m_siteRows->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    QWidget *parent = m_siteRows->parentWidget();
    for (int i = 0; i < sites.size(); ++i) {
        // The handlers below capture the site by name, not by row number, so they still mean the
        // right site after the list has changed.
        const QString site = sites.at(i);
        auto *row = new QPushButton(parent);
        row->setObjectName(QStringLiteral("webFilter.site.") + site);
        setStyleRole(row, QStringLiteral("sideRow"));
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(8, 6, 4, 6);
        auto *icon = new QLabel(QStringLiteral("🌐"), row);
        layout->addWidget(icon);
        auto *texts = new QVBoxLayout;
        auto *title = new QLabel(site, row);
        setStyleRole(title, QStringLiteral("semibold"));
        texts->addWidget(title);
        auto *summary = new QLabel(siteRuleSummary(rules.at(i).first, rules.at(i).second), row);
        summary->setObjectName(QStringLiteral("webFilter.site.") + site + QStringLiteral(".summary"));
        setStyleRole(summary, QStringLiteral("muted note"));
        texts->addWidget(summary);
        layout->addLayout(texts, 1);
        auto *remove = new QToolButton(row);
        remove->setObjectName(QStringLiteral("webFilter.site.") + site + QStringLiteral(".delete"));
        remove->setText(QStringLiteral("🗑"));
        remove->setToolTip(currentCatalogue().webSiteRuleRemove());
        remove->setAutoRaise(true);
        connect(remove, &QToolButton::clicked, this, [this, site] {
            // Removes both kinds of rule in one change; if one were left, the site would keep its
            // row. The block and allow lists are not touched.
            QMap<QString, int> limits = m_filter.siteLimits;
            QMap<QString, QList<ScheduleSlot>> windows = m_filter.siteWindows;
            limits.remove(site);
            windows.remove(site);
            WebFilterChanges c;
            c.siteLimits = limits;
            c.siteWindows = windows;
            change(c);
        });
        layout->addWidget(remove);
        row->setMinimumHeight(row->sizeHint().height());
        connect(row, &QPushButton::clicked, this, [this, site] { startShown(this, askDomainRule(site)); });
        m_siteRows->addWidget(row);
        // A child made after its parent was shown starts hidden, so the row is shown explicitly.
        row->show();
    }
}

// Moves the typed site to one list and off the other, so that it is not on both. Text that gives
// no usable site is ignored and stays in the field for correction.
void WebFilterScreen::addSiteToList(bool block)
{
    const QString site = normalizeDomain(m_siteField->text());
    if (!isUsableSite(site))
        return;
    WebFilterChanges c;
    if (block) {
        c.blockList = appended(m_filter.blockList, site);
        c.allowList = without(m_filter.allowList, site);
        // Only blocking turns the filter on; allowing a site leaves the switch as it was.
        c.enabled = true;
    } else {
        c.allowList = appended(m_filter.allowList, site);
        c.blockList = without(m_filter.blockList, site);
    }
    m_siteField->clear();
    change(c);
}

// Opens the slot editor for one site with its present rules and merges the answer into the draft.
// It serves the rule rows, the suggestion chips and the typed text alike, so the text is
// normalized and tested here.
QCoro::Task<> WebFilterScreen::askDomainRule(QString text)
{
    const QString site = normalizeDomain(text);
    if (!isUsableSite(site))
        co_return;
    QPointer<WebFilterScreen> self(this);
    SlotEditorRequest request;
    request.name = site;
    request.note = currentCatalogue().webSiteHoursExplainer();
    // The request's limit stays empty if the site has none; reading the map without this test
    // would offer 0 as its limit. For the times below, a missing site simply gives an empty list.
    if (m_filter.siteLimits.contains(site))
        request.limit = m_filter.siteLimits.value(site);
    request.slots = m_filter.siteWindows.value(site);
    QCoro::Task<std::optional<SlotEditorResult>> editing = openSlotEditor(this, request);
    const std::optional<SlotEditorResult> result = co_await std::move(editing);
    // After the wait the page may be destroyed or finished, or the editor closed without a result;
    // in each case the draft must stay as it is.
    if (!self || !result || isFinished())
        co_return;
    // The maps are read only now, so rules for other sites that changed during the wait are kept.
    QMap<QString, int> limits = m_filter.siteLimits;
    QMap<QString, QList<ScheduleSlot>> windows = m_filter.siteWindows;
    // An empty part of the result removes that part of the rule. A limit of 60 and no slots stores
    // 60 for the site and drops its allowed times; neither of them removes the rule altogether.
    if (result->limit)
        limits.insert(site, *result->limit);
    else
        limits.remove(site);
    if (result->slots.isEmpty())
        windows.remove(site);
    else
        windows.insert(site, result->slots);
    WebFilterChanges c;
    c.siteLimits = limits;
    c.siteWindows = windows;
    // A site with a time rule leaves both lists, so that rule alone speaks for it, and the filter
    // is turned on. If the rule was removed instead, the lists and the switch stay as they are.
    if (limits.contains(site) || windows.contains(site)) {
        c.blockList = without(m_filter.blockList, site);
        c.allowList = without(m_filter.allowList, site);
        c.enabled = true;
    }
    m_siteField->clear();
    change(c);
}

// Awaits askDomainRule() on both paths, so this task lasts until the slot editor is done.
QCoro::Task<> WebFilterScreen::addSiteLimitFromField()
{
    QPointer<WebFilterScreen> self(this);
    const QString typed = m_siteField->text().trimmed();
    // A field with only spaces counts as empty and leads to the prompt. Typed text is used
    // directly, and askDomainRule() returns without opening the editor if it is no usable site.
    if (!typed.isEmpty()) {
        QCoro::Task<> ask = askDomainRule(typed);
        co_await std::move(ask);
        co_return;
    }
    const std::optional<QString> asked = co_await promptSiteName();
    // Goes on only if the page still exists and a name was given.
    if (self && asked) {
        QCoro::Task<> ask = self->askDomainRule(*asked);
        co_await std::move(ask);
    }
}

// Stores the draft and closes the page with true on success. After a failed save the page stays
// open with the draft intact, and Save can be pressed again.
QCoro::Task<> WebFilterScreen::saveWebFilter()
{
    // A second press during a running save returns at once, so two saves from this page do not
    // overlap.
    if (m_saving)
        co_return;
    QPointer<WebFilterScreen> self(this);
    QPointer<QWidget> context(window());
    m_saving = true;
    // Copied before the wait, so what is stored is the filter as it stood when Save was pressed.
    const WebFilterSettings web = m_filter;
    // The function receives a policy and replaces only its web part, so the other parts keep the
    // values that policy has, not those the page was opened with.
    QCoro::Task<bool> saving = savePolicyPartWithFeedback(context, m_session, m_given, [web](const DevicePolicy &p) {
        DevicePolicyChanges c;
        c.web = web;
        return copyDevicePolicyWith(p, c);
    });
    const bool saved = co_await std::move(saving);
    // The page may be destroyed while the save runs, and its members must not be touched then.
    if (!self)
        co_return;
    self->m_saving = false;
    // A page that has already finished in the meantime must not be closed a second time.
    if (saved && !self->isFinished())
        self->close(true);
}
