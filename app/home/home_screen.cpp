#include "app/home/home_screen.h"

#include "app/home/device_switcher_menu.h"

#include "app/l10n/current_catalogue.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"
#include "app/service/detached_task.h"
#include "app/service/family_sync.h"
#include "app/kit/access_rules.h"
#include "app/kit/app_icon.h"
#include "app/kit/app_logo.h"
#include "app/kit/app_theme.h"
#include "app/kit/current_device.h"
#include "app/family/family_groups_controller.h"
#include "app/home/home_destinations.h"
#include "app/home/home_rail.h"
#include "app/home/home_tabs.h"
#include "app/kit/model_widget_list.h"
#include "app/kit/device_list_model.h"
#include "app/home/home_tab_bar.h"
#include "app/home/home_tab_buttons.h"
#include "app/home/how_to_use_page.h"
#include "app/home/main_menu.h"
#include "app/home/usage_tab_page.h"
#include "app/kit/language_screen.h"
#include "app/kit/language_sheet.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/navigator.h"
#include "app/kit/open_source_notices.h"
#include "app/kit/popup_menu.h"
#include "app/rules/child_requests_tab.h"
#include "app/family/join_family_screen.h"
#include "app/family/pending_invitation_card.h"
#include "app/kit/preferences_store.h"
#include "app/kit/screen_texts.h"
#include "app/kit/service_pages.h"
#include "app/kit/retry_message.h"
#include "app/kit/section_header.h"
#include "app/kit/session_layers.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

// Main-menu keys this screen runs itself; the others need a registered opener.
const QStringList &builtInMenuKeys()
{
    static const QStringList keys{QStringLiteral("help"), QStringLiteral("join"), QStringLiteral("language"),
                                  QStringLiteral("about"), QStringLiteral("privacy"), QStringLiteral("terms"),
                                  QStringLiteral("oss")};
    return keys;
}

QToolButton *toolButton(const QString &glyph, const QString &tooltip, const char *name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(glyph);
    button->setToolTip(tooltip);
    button->setAutoRaise(true);
    button->setMinimumSize(40, 40);
    button->setFont(appFont(TextStyle::headline, button->font()));
    return button;
}

} // namespace

QList<ChildDevice> devicesMatching(const FamilyStore &store, const QString &childName)
{
    QList<ChildDevice> list;
    for (const ChildDevice &d : store.state().devices) {
        if (d.childName == childName)
            list.append(d);
    }
    return list;
}

HomeScreen::HomeScreen(SignedInSession &session, QWidget *parent)
    : Screen(parent), m_session(session), m_store(session.store()), m_devices(deviceListModelOf(session.store())),
      m_invitationCard(new PendingInvitationCard(session, this)),
      m_requestsTab(new ChildRequestsTab(session, this))
{
    setObjectName(QStringLiteral("homeScreen"));
    setProperty("kind", "page");
    m_invitationCard->hide();
    m_requestsTab->hide();
    // The one place the screen hears of the store (after the device list,
    // which deviceListModelOf() connected first).
    connect(&m_store, &FamilyStore::changed, this, &HomeScreen::applyChange);
    connect(&familyGroupsOf(m_session), &FamilyGroupsController::changed, this, [this] { refresh(); });
    followSessionLayers(this, m_session);
}

HomeScreen::~HomeScreen()
{
    // The session's teardown runs here and again in the signed-in frame;
    // the second run finds nothing left.
    stopFollowingSessionLayers(this, m_session);
    m_session.close();
}

void HomeScreen::selectTab(int tab)
{
    if (m_selectedTab == tab)
        return;
    m_selectedTab = tab;
    refresh();
}

void HomeScreen::selectTabPosition(int position)
{
    const ChildDevice *device = currentDevice(m_store);
    if (!device)
        return;
    const QList<HomeTabEntry> tabs = visibleHomeTabs(m_store, *device);
    if (position >= 0 && position < tabs.size())
        selectTab(int(tabs.at(position).tab));
}

void HomeScreen::selectDevice(const QString &id)
{
    m_store.selectDevice(id);
}

void HomeScreen::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    if (isWideWindow(this) != m_wide)
        scheduleRebuild();
}

void HomeScreen::changeEvent(QEvent *event)
{
    Screen::changeEvent(event);
    // Icons and marks are drawn in the theme's colours: a change between
    // light and dark draws them anew.
    if (event->type() == QEvent::PaletteChange) {
        m_requestsTab->scheduleRebuild();
        scheduleRebuild();
    }
}

void HomeScreen::showEvent(QShowEvent *event)
{
    Screen::showEvent(event);
    if (!m_helpScheduled) {
        m_helpScheduled = true;
        runHomeStartHooks(this);
        QPointer<HomeScreen> self(this);
        // After the first frame has been painted.
        QTimer::singleShot(0, this, [self] {
            if (self)
                startDetached(self->showHelpOnce());
        });
    }
}

QCoro::Task<> HomeScreen::showHelpOnce()
{
    PreferencesStore *prefs = openPreferences();
    if (!prefs || prefs->getBool(QStringLiteral("tlm.helpSeen")).value_or(false))
        co_return;
    // Stored first: the page never opens twice, even when the program ends
    // while it is open. A store that refuses the write shows nothing.
    if (!prefs->setBool(QStringLiteral("tlm.helpSeen"), true) || !isVisible())
        co_return;
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        co_return;
    // A full page whatever the window width; it closes itself, and
    // nothing here follows its closing.
    navigator->push(new HowToUsePage);
}

void HomeScreen::setupContent()
{
    // Out of the old content before it is deleted.
    for (QWidget *kept : {static_cast<QWidget *>(m_invitationCard), static_cast<QWidget *>(m_requestsTab)}) {
        kept->hide();
        kept->setParent(this);
    }
    m_title = nullptr;
    m_titleKey.clear();
    m_groupsBadge = nullptr;
    m_body = nullptr;
    m_bodyKey.clear();
    m_bodyDevice.reset();
    m_sideTabs = nullptr;
    m_navigationTabs = nullptr;
    m_navigationBar = nullptr;
    m_rail = nullptr;
    m_wide = isWideWindow(this);
    auto *root = new QHBoxLayout(body());
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto *main = new QWidget(body());
    main->setObjectName(m_wide ? QStringLiteral("homeWide") : QStringLiteral("homeNarrow"));
    m_column = new QVBoxLayout(main);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    if (m_wide) {
        root->addWidget(buildSidePanel(body()));
        auto *divider = new QFrame(body());
        divider->setFixedWidth(1);
        setStyleRole(divider, QStringLiteral("rule"));
        root->addWidget(divider);
    }
    root->addWidget(main, 1);
    m_column->addWidget(buildTopBar(main));
    m_invitationCard->setParent(main);
    m_invitationCard->rebuild();
    m_column->addWidget(m_invitationCard);
}

void HomeScreen::applyChange(const FamilyChange &what)
{
    // The screen shows the current device's name and tabs (the device page
    // hears of its own changes); the side list follows the device model.
    const ChildDevice *device = currentDevice(m_store);
    if (what.deviceList || what.requests || what.family || what.selection || (device && what.devices.contains(device->id)))
        refresh();
}

void HomeScreen::apply()
{
    const ChildDevice *device = currentDevice(m_store);
    if (device && device->id != m_shownDeviceId) {
        if (!m_shownDeviceId.isEmpty())
            showDeviceInOpenDayReports(this, device->id);
        m_shownDeviceId = device->id;
    }
    applyTitle(device);
    if (hasHomeDestination(QStringLiteral("groups"))) {
        const int unread = familyGroupsOf(m_session).totalUnread();
        if (unread > 0 && !m_groupsBadge) {
            auto *button = body()->findChild<QToolButton *>(QStringLiteral("groupsButton"));
            m_groupsBadge = new QLabel(button);
            m_groupsBadge->setObjectName(QStringLiteral("groupsBadge"));
            setStyleRole(m_groupsBadge, QStringLiteral("badge orange"));
            m_groupsBadge->move(22, 0);
            m_groupsBadge->show();
        } else if (unread <= 0 && m_groupsBadge) {
            delete m_groupsBadge.data();
        }
        if (m_groupsBadge)
            m_groupsBadge->setText(QString::number(unread));
    }
    applyTabs(device);
    applyBody(device);
}

void HomeScreen::applyTitle(const ChildDevice *device)
{
    const auto &s = currentCatalogue();
    QString key;
    if (m_wide && device && canEditDeviceFromHome(m_store, *device) && hasHomeDestination(QStringLiteral("renameChild")))
        key = QStringLiteral("rename");
    else if (m_wide)
        key = QStringLiteral("label");
    else if (!device)
        key = QStringLiteral("brand");
    else
        key = QStringLiteral("switcher");
    if (key != m_titleKey) {
        if (m_title) {
            m_title->hide();
            m_title->setParent(nullptr);
            m_title->deleteLater();
        }
        m_titleKey = key;
        auto *holder = new QWidget(m_titleSlot->parentWidget());
        holder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        auto *row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        if (key == QLatin1String("rename")) {
            // The title offers renaming the child.
            auto *title = new QPushButton(holder);
            title->setObjectName(QStringLiteral("homeTitle"));
            setStyleRole(title, QStringLiteral("text leading plain"));
            title->setFont(currentTheme().topBarTitle);
            connect(title, &QPushButton::clicked, this,
                    [this] { startDetached(runMenuAction(*this, currentDevice(m_store), QStringLiteral("renameChild"))); });
            row->addWidget(title);
            row->addStretch(1);
        } else if (key == QLatin1String("label")) {
            auto *title = new QLabel(holder);
            title->setObjectName(QStringLiteral("homeTitle"));
            title->setFont(currentTheme().topBarTitle);
            row->addWidget(title, 1);
        } else if (key == QLatin1String("brand")) {
            row->addWidget(appLogo(32, holder));
            row->addSpacing(10);
            auto *name = new QLabel(QStringLiteral("Tarnevolt Lumenfold"), holder);
            name->setObjectName(QStringLiteral("homeTitle"));
            name->setFont(currentTheme().topBarTitle);
            row->addWidget(name, 1);
        } else {
            row->addWidget(new DeviceSwitcherMenu(m_session, holder));
            row->addStretch(1);
        }
        m_title = holder;
        m_titleSlot->insertWidget(0, holder, 1);
        if (isVisible())
            holder->show();
    }
    if (key == QLatin1String("rename")) {
        auto *title = m_title->findChild<QPushButton *>(QStringLiteral("homeTitle"));
        const QString text = deviceTitle(*device) + QStringLiteral("  ✎");
        if (title->text() != text)
            title->setText(text);
    } else if (key == QLatin1String("label")) {
        auto *title = m_title->findChild<QLabel *>(QStringLiteral("homeTitle"));
        const QString text = device ? deviceTitle(*device) : s.reportOverview();
        if (title->text() != text)
            title->setText(text);
    } else if (key == QLatin1String("switcher")) {
        m_title->findChild<DeviceSwitcherMenu *>(QStringLiteral("deviceSwitcher"))->applyState();
    }
}

void HomeScreen::applyTabs(const ChildDevice *device)
{
    QList<HomeTabEntry> tabs;
    if (device && !m_store.state().loading)
        tabs = visibleHomeTabs(m_store, *device);
    const int selected = selectedHomeTabPosition(tabs, m_selectedTab);
    if (m_wide) {
        if (m_rail)
            m_rail->setTabs(tabs, selected);
        else
            m_sideTabs->setTabs(tabs, selected);
        return;
    }
    if (tabs.isEmpty() != !m_navigationBar) {
        if (m_navigationBar) {
            m_navigationBar->hide();
            m_navigationBar->setParent(nullptr);
            m_navigationBar->deleteLater();
            m_navigationBar = nullptr;
            m_navigationTabs = nullptr;
        } else {
            m_navigationBar = new QWidget(m_column->parentWidget());
            m_navigationBar->setObjectName(QStringLiteral("homeNavigationBar"));
            auto *row = new QHBoxLayout(m_navigationBar);
            row->setContentsMargins(8, 4, 8, 4);
            m_navigationTabs = new HomeTabBar([this](int i) { selectTabPosition(i); }, m_navigationBar);
            row->addWidget(m_navigationTabs);
            m_column->addWidget(m_navigationBar);
            if (isVisible())
                m_navigationBar->show();
        }
    }
    if (m_navigationTabs)
        m_navigationTabs->setTabs(tabs, selected);
}

void HomeScreen::applyBody(const ChildDevice *device)
{
    QString key;
    HomeTab tab = HomeTab::overview;
    if (m_store.state().loading) {
        key = QStringLiteral("loading");
    } else if (m_store.state().loadError && m_store.state().devices.isEmpty()) {
        key = QStringLiteral("retry:") + *m_store.state().loadError;
    } else if (!device) {
        key = QStringLiteral("noDevices:%1").arg(int(m_store.state().role));
    } else {
        const QList<HomeTabEntry> tabs = visibleHomeTabs(m_store, *device);
        tab = tabs.at(selectedHomeTabPosition(tabs, m_selectedTab)).tab;
        if (tab == HomeTab::requests)
            key = QStringLiteral("requests");
        else if (tab == HomeTab::screenshots && !hasFeatureAccess(m_store, *device, QStringLiteral("shots")))
            key = QStringLiteral("denied");
        else
            key = QStringLiteral("tab:%1").arg(int(tab));
    }
    const bool tabContent = key.startsWith(QLatin1String("tab:"));
    if (key == m_bodyKey) {
        if (!tabContent || !m_bodyDevice || *m_bodyDevice == *device)
            return;
        // Another device, or the same one changed: a page that follows
        // devices shows it in place; any other is built for it anew.
        if (auto *page = dynamic_cast<DeviceTabPage *>(m_body)) {
            if (m_bodyDevice->id != device->id) {
                page->showDevice(device->id);
                Navigator::setShownDevice(m_body, device->id);
            }
            m_bodyDevice = *device;
            return;
        }
    }
    QWidget *parent = m_column->parentWidget();
    QWidget *content = nullptr;
    m_bodyDevice.reset();
    if (key == QLatin1String("loading")) {
        content = new QWidget(parent);
        auto *layout = new QVBoxLayout(content);
        auto *progress = new QProgressBar(content);
        progress->setObjectName(QStringLiteral("homeLoading"));
        progress->setRange(0, 0);
        progress->setMaximumWidth(160);
        progress->setTextVisible(false);
        layout->addWidget(progress, 0, Qt::AlignCenter);
    } else if (key.startsWith(QLatin1String("retry:"))) {
        auto *retry = new RetryMessage(*m_store.state().loadError, [this] { startDetached(m_session.family().loadFamily()); }, parent);
        retry->setObjectName(QStringLiteral("homeRetry"));
        content = retry;
    } else if (key.startsWith(QLatin1String("noDevices:"))) {
        content = buildNoDevicesView(parent);
    } else if (key == QLatin1String("requests")) {
        m_requestsTab->setParent(parent);
        content = m_requestsTab;
    } else if (key == QLatin1String("denied")) {
        auto *denied = new QLabel(memberScopeText(QStringLiteral("denied")), parent);
        denied->setObjectName(QStringLiteral("screenshotsDenied"));
        denied->setAlignment(Qt::AlignCenter);
        denied->setWordWrap(true);
        denied->setContentsMargins(24, 24, 24, 24);
        content = denied;
    } else {
        content = homeTabContent(tab)(m_session, *device, parent);
        content->setObjectName(content->objectName().isEmpty() ? QStringLiteral("homeTabContent") : content->objectName());
        // What the page opens (its cards' sheets, dialogs and screens)
        // belongs to its device and closes when the device goes.
        Navigator::setShownDevice(content, device->id);
        m_bodyDevice = *device;
    }
    setBody(key, content);
}

void HomeScreen::setBody(const QString &key, QWidget *content)
{
    if (m_body == m_requestsTab) {
        m_requestsTab->hide();
        m_requestsTab->setParent(this);
    } else if (m_body) {
        m_body->hide();
        m_body->setParent(nullptr);
        m_body->deleteLater();
    }
    m_bodyKey = key;
    m_body = content;
    if (m_wide)
        content->setMaximumWidth(980);
    // Below the top bar and the invitation card.
    m_column->insertWidget(2, content, 1);
    if (isVisible())
        content->show();
}

QWidget *HomeScreen::buildTopBar(QWidget *parent)
{
    const auto &s = currentCatalogue();
    auto *bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("homeTopBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 8, m_wide ? 8 : 4, 8);
    m_titleSlot = row;

    if (hasHomeDestination(QStringLiteral("groups"))) {
        auto *groupsButton = toolButton(QStringLiteral("💬"), groupText(QStringLiteral("grp.title")), "groupsButton", bar);
        connect(groupsButton, &QToolButton::clicked, this, [this] {
            if (auto open = homeDestination(QStringLiteral("groups")))
                open({m_session, this, currentDevice(m_store)});
        });
        row->addWidget(groupsButton);
    }
    auto *language = toolButton(QString(), s.homeLanguage(), "homeLanguageButton", bar);
    language->setIcon(appIcon(AppIconName::language, currentTheme().text));
    language->setIconSize(QSize(22, 22));
    connect(language, &QToolButton::clicked, this, [this] { startDetached(openLanguagePicker(this)); });
    row->addWidget(language);
    auto *menuButton = toolButton(QStringLiteral("⋮"), s.homeMenu(), "mainMenuButton", bar);
    menuButton->setPopupMode(QToolButton::InstantPopup);
    setStyleRole(menuButton, QStringLiteral("menuButton"));
    auto *menu = new PopupMenu(menuButton);
    menu->setObjectName(QStringLiteral("mainMenu"));
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        menu->clear();
        MainMenuInputs inputs;
        inputs.store = &m_store;
        inputs.device = currentDevice(m_store);
        inputs.versionLabel = hasHomeDestination(QStringLiteral("checkUpdate")) ? runningAppVersionLabel() : QString();
        inputs.availableUpdate = availableUpdateVersion();
        for (const MainMenuEntry &entry : buildMainMenu(inputs)) {
            if (entry.isDivider()) {
                menu->addSeparator();
                continue;
            }
            if (!builtInMenuKeys().contains(entry.key) && !hasHomeDestination(entry.key))
                continue; // the feature that owns it has not been registered
            QAction *action = menu->addEntry(entry.label, entry.secondLine, mainMenuLook(entry));
            action->setObjectName(QStringLiteral("menu:") + entry.key);
            const QString key = entry.key;
            connect(action, &QAction::triggered, this, [this, key] { startDetached(runMenuAction(*this, currentDevice(m_store), key)); });
        }
    });
    menuButton->setMenu(menu);
    row->addWidget(menuButton);
    if (m_wide)
        row->addSpacing(8);
    return bar;
}

QWidget *HomeScreen::buildSidePanel(QWidget *parent)
{
    if (HomeRailFactory rail = homeRail()) {
        // The devices feature draws the rail: the tabs, the children with
        // their devices, add-device and the version footer.
        HomeRailInputs inputs;
        inputs.onSelect = [this](int i) { selectTabPosition(i); };
        // The rail offers it only while the member's role is not view.
        if (hasHomeDestination(QStringLiteral("add")))
            inputs.onAddDevice = [this] { homeDestination(QStringLiteral("add"))({m_session, this, nullptr}); };
        if (hasHomeDestination(QStringLiteral("renameChild"))) {
            inputs.onRenameChild = [this](const QString &child) {
                const QList<ChildDevice> devices = devicesMatching(m_store, child);
                if (!devices.isEmpty())
                    homeDestination(QStringLiteral("renameChild"))({m_session, this, &devices.first()});
            };
        }
        if (hasHomeDestination(QStringLiteral("renameDevice"))) {
            inputs.onRenameDevice = [this](const ChildDevice &device) {
                homeDestination(QStringLiteral("renameDevice"))({m_session, this, &device});
            };
        }
        QWidget *panel = rail(m_session, std::move(inputs), parent);
        m_rail = dynamic_cast<HomeRail *>(panel);
        panel->setObjectName(QStringLiteral("deviceSidePanel"));
        return panel;
    }
    auto *panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("deviceSidePanel"));
    panel->setFixedWidth(280);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(12, 12, 12, 12);
    m_sideTabs = new HomeTabButtons([this](int i) { selectTabPosition(i); }, panel);
    column->addWidget(m_sideTabs);
    column->addStretch(1);
    return panel;
}

QWidget *HomeScreen::buildNoDevicesView(QWidget *parent)
{
    const auto &s = currentCatalogue();
    auto *view = new QWidget(parent);
    view->setObjectName(QStringLiteral("noDevicesView"));
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(24, 24, 24, 24);
    column->addStretch(1);
    column->addWidget(appLogo(88, view), 0, Qt::AlignCenter);
    column->addSpacing(16);
    auto *title = new QLabel(s.deviceNoDevices(), view);
    title->setFont(currentTheme().heading2);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto *text = new QLabel(s.devicePairingIntro(), view);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    text->setProperty("kind", "secondary");
    column->addWidget(text);
    column->addSpacing(12);
    if (m_store.state().role != MemberRole::view && hasHomeDestination(QStringLiteral("add"))) {
        auto *add = new QPushButton(s.deviceAdd(), view);
        add->setObjectName(QStringLiteral("noDevicesAdd"));
        add->setProperty("kind", "filled");
        connect(add, &QPushButton::clicked, this, [this] { homeDestination(QStringLiteral("add"))({m_session, this, nullptr}); });
        column->addWidget(add, 0, Qt::AlignCenter);
    }
    if (m_store.state().role == MemberRole::owner) {
        auto *join = new QPushButton(s.familyJoinWithCodePrompt(), view);
        join->setObjectName(QStringLiteral("noDevicesJoin"));
        join->setProperty("kind", "text");
        connect(join, &QPushButton::clicked, this, [this] { openAdaptiveScreen(new JoinFamilyScreen(m_session), this); });
        column->addWidget(join, 0, Qt::AlignCenter);
    }
    column->addStretch(1);
    return view;
}

QCoro::Task<> runMenuAction(HomeScreen &home, const ChildDevice *device, QString key)
{
    if (menuKeyNeedsDevice(key) && !device)
        co_return;
    if (key == QLatin1String("help")) {
        co_await openScreenFromHome(&home, new HowToUsePage);
    } else if (key == QLatin1String("join")) {
        co_await openScreenFromHome(&home, new JoinFamilyScreen(home.session()));
    } else if (key == QLatin1String("language")) {
        co_await openScreenFromHome(&home, new LanguageScreen);
    } else if (key == QLatin1String("about") || key == QLatin1String("privacy") || key == QLatin1String("terms")) {
        openServicePage(key);
    } else if (key == QLatin1String("oss")) {
        openOpenSourceNotices(runningAppVersionLabel(), &home);
    } else if (auto open = homeDestination(key)) {
        open({home.session(), &home, device});
    }
}
