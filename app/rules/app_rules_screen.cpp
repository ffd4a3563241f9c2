/*
 * Shows and edits the app rules of one device, keeping the edits in m_state until they are saved.
 * Widget signals and list keys change m_state and then call refresh(), while apply() copies
 * m_state back into the widgets, so the state is the one source for what is shown. The slot
 * editor, the add-app dialog, the save and the leave question are coroutines that may outlast the
 * page, so each checks a QPointer after its wait before it touches a member. The flags m_saving,
 * m_saveFailed and m_asking together decide what a back step does.
 */
#include "app/rules/app_rules_screen.h"

#include "app/kit/device_rule_screens.h"

#include "app/kit/app_theme.h"
#include "app/kit/busy_action_button.h"
#include "app/kit/modal_overlay.h"
#include "app/kit/navigator.h"
#include "app/kit/screen_top_bar.h"
#include "app/kit/shown_task.h"
#include "app/l10n/current_catalogue.h"
#include "app/rules/app_list_model.h"
#include "app/rules/app_row_delegate.h"
#include "app/rules/app_rules_dialogs.h"
#include "app/rules/policy_part_save.h"
#include "app/rules/quick_block_banner_frame.h"
#include "app/rules/quick_block_panel.h"
#include "app/rules/slot_editor_hook.h"
#include "app/rules/switch_tile.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A list that asks for room for the rows it has at first (within bounds),
// so that a dialog-style page opens tall enough for a long list.
class AppListView : public QListView {
public:
    using QListView::QListView;
    // Allows 60 pixels a row plus the frame, held between 180 and 560. Without a frame, 2 rows
    // give 120 and are raised to 180, 5 rows give 300, and 20 rows give 1200 and are cut to 560.
    QSize sizeHint() const override
    {
        const int rows = model() ? model()->rowCount() : 0;
        return {QListView::sizeHint().width(), std::clamp(rows * 60 + 2 * frameWidth(), 180, 560)};
    }
};

} // namespace

AppRulesScreen::AppRulesScreen(SignedInSession &session, const ChildDevice &device, RulesClock clock, QWidget *parent)
    : Screen(parent), m_session(session), m_state(device), m_clock(std::move(clock))
{
    setObjectName(QStringLiteral("appRulesScreen"));
}

AppRulesScreen::~AppRulesScreen() = default;

void AppRulesScreen::setupContent()
{
    const S &s = currentCatalogue();
    auto *outer = new QVBoxLayout(body());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *bar = new ScreenTopBar(this, s.appsGamesAndApps(), body());
    m_save = new BusyActionButton(s.commonSave(), [this] { return saveAppRules(); }, bar);
    m_save->setObjectName(QStringLiteral("appRules.save"));
    bar->layout()->addWidget(m_save);
    outer->addWidget(bar);

    auto *top = new QWidget(body());
    auto *column = new QVBoxLayout(top);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(6);
    // The device header with its sync line, then the install-block card,
    // when the devices layer has registered them.
    for (const QString &key : {deviceCards::header, deviceCards::installBlock}) {
        // Either the builder or the card it returns may be absent; the column then simply goes on
        // with the next widget.
        if (DeviceCardBuilder build = deviceCard(key)) {
            if (QWidget *card = build(m_session, m_state.given().id, top))
                column->addWidget(card);
        }
    }
    column->addWidget(quickBlockPanelFrame(m_session, m_state.given().id, true, false, m_clock, top));
    auto *tile = new SwitchTile(QStringLiteral("appRules.enabled"), s.rulesTurnOnAppFilter(), QString(), top);
    m_enabled = tile->toggle();
    // toggled also fires when code calls setChecked(), which is why apply() blocks the signal
    // before it sets the switch.
    connect(m_enabled, &QAbstractButton::toggled, this, [this](bool on) {
        m_state.setAppsFilterEnabled(on);
        refresh();
    });
    column->addWidget(tile);
    m_search = new QLineEdit(top);
    m_search->setObjectName(QStringLiteral("appRules.search"));
    m_search->setPlaceholderText(s.commonSearch());
    m_search->setAccessibleName(s.commonSearch());
    m_search->setClearButtonEnabled(true);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_state.setAppSearch(text);
        refresh();
    });
    column->addWidget(m_search);
    m_noApps = new QLabel(s.appsListNotSentYet(), top);
    m_noApps->setObjectName(QStringLiteral("appRules.noApps"));
    m_noApps->setWordWrap(true);
    setStyleRole(m_noApps, QStringLiteral("muted note"));
    column->addWidget(m_noApps);
    outer->addWidget(top);

    m_list = new AppListView(body());
    m_list->setObjectName(QStringLiteral("appRules.list"));
    // Lets the view measure one row and use that size for the rest, so the rows must keep one
    // height.
    m_list->setUniformItemSizes(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setMouseTracking(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setAccessibleName(s.appsGamesAndApps());
    m_model = new AppListModel(m_list);
    m_model->setObjectName(QStringLiteral("appRules.model"));
    m_list->setModel(m_model);
    m_delegate = new AppRowDelegate(m_list);
    m_list->setItemDelegate(m_delegate);
    // The filter sees key presses before the list does, so Space and Enter can be taken over in
    // eventFilter().
    m_list->installEventFilter(this);
    connect(m_delegate, &AppRowDelegate::blockToggled, this, [this](const QModelIndex &index) { toggleBlocked(index.row()); });
    connect(m_delegate, &AppRowDelegate::rulesRequested, this, [this](const QModelIndex &index) {
        startShown(this, editAppRules(m_model->row(index.row()).entry));
    });
    // The stretch gives the list the height that the top part and the footer leave over.
    outer->addWidget(m_list, 1);

    // Under the list: the system packages on request, and adding an app.
    auto *footer = new QWidget(body());
    auto *footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(16, 6, 16, 12);
    // Created without a text: apply() sets it, since the wording depends on the state and on the
    // number of hidden apps.
    m_showHidden = new QPushButton(footer);
    m_showHidden->setObjectName(QStringLiteral("appRules.showHidden"));
    setStyleRole(m_showHidden, QStringLiteral("text"));
    connect(m_showHidden, &QPushButton::clicked, this, [this] {
        m_state.toggleShowHiddenApps();
        refresh();
    });
    footerRow->addWidget(m_showHidden);
    footerRow->addStretch(1);
    auto *add = new QPushButton(QStringLiteral("+ ") + s.rulesAddGameApp(), footer);
    add->setObjectName(QStringLiteral("appRules.add"));
    setStyleRole(add, QStringLiteral("filled"));
    connect(add, &QPushButton::clicked, this, [this] { startShown(this, promptCustomFilterEntry()); });
    footerRow->addWidget(add);
    outer->addWidget(footer);
}

// Copies m_state into the widgets and changes nothing in it. It relies on the widgets made in
// setupContent().
void AppRulesScreen::apply()
{
    const S &s = currentCatalogue();
    if (m_enabled->isChecked() != m_state.appRules().enabled) {
        // Without the blocker, setChecked() would run the toggled handler, which writes the state
        // and calls refresh() from within this update.
        const QSignalBlocker quiet(m_enabled);
        m_enabled->setChecked(m_state.appRules().enabled);
    }
    // After a rebuild (a change of language) the field shows the search again.
    if (m_search->text() != m_state.selection().search) {
        const QSignalBlocker quiet(m_search);
        m_search->setText(m_state.selection().search);
    }
    m_noApps->setVisible(m_state.hasNoInstalledApps());
    const bool showing = m_state.selection().showSystem;
    const int hidden = m_state.hiddenAppCount();
    // hiddenAppCount() is 0 while system packages are listed, so the showing test keeps the button
    // there as the way to hide them again.
    m_showHidden->setVisible(showing || hidden > 0);
    m_showHidden->setText(showing ? s.deviceHideSystemComponents() : s.rulesShowSystemComponents(hidden));
    m_model->setRows(m_state.visibleApps());
}

bool AppRulesScreen::eventFilter(QObject *watched, QEvent *event)
{
    // The keyboard reaches the current row: Space blocks or allows it,
    // Enter opens its time rules.
    if (watched == m_list && event->type() == QEvent::KeyPress && m_list->currentIndex().isValid()) {
        // The cast holds because the event type was checked to be KeyPress just above.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Space) {
            toggleBlocked(m_list->currentIndex().row());
            // Returning true ends the event here, so the list does not handle the same key as
            // well.
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            startShown(this, editAppRules(m_model->row(m_list->currentIndex().row()).entry));
            return true;
        }
    }
    return Screen::eventFilter(watched, event);
}

void AppRulesScreen::toggleBlocked(int row)
{
    // Guards the model access below: an invalid index has row -1.
    if (row < 0 || row >= m_model->rowCount())
        return;
    const AppRow &shown = m_model->row(row);
    // Writes the opposite of what the row showed. The row reference is last used here, before
    // refresh() can replace the model's rows.
    m_state.setAppBlocked(shown.entry, !shown.blocked);
    refresh();
}

// Takes the entry by value: the coroutine keeps its own copy while the editor is open, even if the
// model's rows are replaced in the meantime.
QCoro::Task<> AppRulesScreen::editAppRules(AppCatalogueEntry entry)
{
    // One editor at a time (a double click opens one).
    if (m_editing)
        co_return;
    m_editing = true;
    // Turns null if the page is destroyed during the wait; the check after co_await must come
    // before any use of a member.
    QPointer<AppRulesScreen> self(this);
    const AppListSelection &now = m_state.selection();
    SlotEditorRequest request;
    request.name = appDisplayName(entry);
    // The limit is set only when the map has one, so an app with no limit stays distinct from one
    // with a limit of 0.
    if (now.appLimits.contains(entry.id))
        request.limit = now.appLimits.value(entry.id);
    request.slots = now.appWindows.value(entry.id);
    QCoro::Task<std::optional<SlotEditorResult>> editing = openSlotEditor(this, request);
    const std::optional<SlotEditorResult> result = co_await std::move(editing);
    if (!self)
        co_return;
    // Cleared before the result is looked at, so a cancelled editor also lets the next one open.
    m_editing = false;
    if (!result)
        co_return;
    m_state.applySlotEditorResult(entry, result->limit, result->slots);
    refresh();
}

QCoro::Task<> AppRulesScreen::promptCustomFilterEntry()
{
    QPointer<AppRulesScreen> self(this);
    const DevicePlatform platform = m_state.given().platform;
    // Picks the wording of the dialog only; typedCustomApp() decides from the platform itself how
    // the program is stored.
    const bool desktop = platform == DevicePlatform::windows || platform == DevicePlatform::macos;
    QCoro::Task<std::optional<TypedApp>> asking = promptCustomApp(this, desktop);
    const std::optional<TypedApp> typed = co_await std::move(asking);
    if (!self || !typed)
        co_return;
    // A blank name or program gives no entry, and the page stays as it was. The page's own clock
    // supplies the moment that becomes the id.
    const std::optional<AppCatalogueEntry> entry =
        typedCustomApp(platform, typed->name, typed->program, m_clock().toMSecsSinceEpoch());
    if (!entry)
        co_return;
    m_state.addCustomApp(*entry);
    refresh();
}

QCoro::Task<> AppRulesScreen::saveAppRules()
{
    // One save at a time: a second click or a back step while it runs
    // sends nothing.
    if (m_saving)
        co_return;
    m_saving = true;
    QPointer<AppRulesScreen> self(this);
    QPointer<QWidget> context(window());
    // A copy, captured by value below: the function that edits the policy depends neither on this
    // page still existing nor on later edits to m_state.
    const AppListSelection edited = m_state.selection();
    QCoro::Task<bool> saving = savePolicyPartWithFeedback(context, m_session, m_state.given(), [edited](const DevicePolicy &p) {
        return policyWithAppRules(p, edited);
    });
    const bool saved = co_await std::move(saving);
    if (!self)
        co_return;
    // Cleared on success and failure alike, so a failed save can be tried again. m_saveFailed
    // keeps the outcome of the latest save for onBack().
    m_saving = false;
    m_saveFailed = !saved;
    if (!saved)
        co_return;
    // The state still holds the policy the page opened with, so hasUnsavedAppChanges() goes on
    // reporting a difference after a save. This flag is what lets onBack() close.
    m_state.setSaved(true);
    refresh();
    // Closed with the next frame, unless something was opened over it.
    QTimer::singleShot(0, this, [this] { popIfCurrentRoute(); });
}

void AppRulesScreen::onBack()
{
    // The saved flag is tested first, as the comparison alone would still find changes after a
    // save.
    if (m_state.saved() || !m_state.hasUnsavedAppChanges()) {
        close();
        return;
    }
    // A save under way closes the page when it succeeds.
    if (m_saving || m_asking)
        return;
    // Once a save has failed, a back step asks instead of sending again. Only a later save that
    // succeeds resets this, so after choosing to keep editing, the next back step with changes
    // asks again.
    if (m_saveFailed) {
        startShown(this, askToLeave());
        return;
    }
    startShown(this, saveAppRules());
}

QCoro::Task<> AppRulesScreen::askToLeave()
{
    // Set before the wait, so a second back step returns early in onBack() and does not stack
    // another question.
    m_asking = true;
    QPointer<AppRulesScreen> self(this);
    QCoro::Task<bool> asking = askDiscardChanges(this);
    const bool discard = co_await std::move(asking);
    if (!self)
        co_return;
    m_asking = false;
    if (discard)
        close();
}

void AppRulesScreen::popIfCurrentRoute()
{
    // This runs from a timer, so the page may have been closed or hidden since the save ended.
    if (isFinished() || !isVisible())
        return;
    // Only a page has a place in the navigator's stack to compare. With no navigator found, the
    // overlay check below decides alone.
    if (presentation() == Presentation::page) {
        const Navigator *navigator = Navigator::of(this);
        if (navigator && navigator->top() != this)
            return;
    }
    // Nothing laid over it: no sheet or dialog other than its own card.
    for (ModalOverlay *overlay : window()->findChildren<ModalOverlay *>()) {
        if (overlay->isVisible() && !overlay->isAncestorOf(this))
            return;
    }
    close();
}
