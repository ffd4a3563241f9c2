#include "app/home/home_screen.h"

#include "app/l10n/current_catalogue.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"
#include "app/service/detached_task.h"
#include "app/service/family_sync.h"
#include "app/kit/access_rules.h"
#include "app/kit/app_icon.h"
#include "app/kit/app_theme.h"
#include "app/kit/current_device.h"
#include "app/family/family_groups_controller.h"
#include "app/home/home_destinations.h"
#include "app/home/home_tabs.h"
#include "app/home/how_to_use_page.h"
#include "app/home/main_menu.h"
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

QString deviceTitle(const ChildDevice &device)
{
    const QString child = device.childName.trimmed();
    return child.isEmpty() ? device.name : child + QStringLiteral(" · ") + device.name;
}

// The product's mark: a teal rounded square with its initial.
QLabel *productLogo(int size, QWidget *parent)
{
    auto *logo = new QLabel(QStringLiteral("T"), parent);
    logo->setFixedSize(size, size);
    logo->setAlignment(Qt::AlignCenter);
    setStyleRole(logo, size > 32 ? QStringLiteral("logo large") : QStringLiteral("logo"));
    return logo;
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
    : Screen(parent), m_session(session), m_store(session.store()),
      m_invitationCard(new PendingInvitationCard(session, this)),
      m_requestsTab(new ChildRequestsTab(session, this))
{
    setObjectName(QStringLiteral("homeScreen"));
    setProperty("kind", "page");
    m_invitationCard->hide();
    m_requestsTab->hide();
    connect(&m_store, &FamilyStore::changed, this, [this] { rebuild(); });
    connect(&familyGroupsOf(m_session), &FamilyGroupsController::changed, this, [this] { scheduleRebuild(); });
}

HomeScreen::~HomeScreen()
{
    // The session's teardown runs here and again in the signed-in frame;
    // the second run finds nothing left.
    m_session.close();
}

void HomeScreen::selectTab(int tab)
{
    if (m_selectedTab == tab)
        return;
    m_selectedTab = tab;
    rebuild();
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
    m_wide = isWideWindow(this);
    const ChildDevice *device = currentDevice(m_store);
    auto *root = new QHBoxLayout(body());
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto *main = new QWidget(body());
    main->setObjectName(m_wide ? QStringLiteral("homeWide") : QStringLiteral("homeNarrow"));
    auto *column = new QVBoxLayout(main);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_wide) {
        root->addWidget(buildSidePanel(device, body()));
        auto *divider = new QFrame(body());
        divider->setFixedWidth(1);
        setStyleRole(divider, QStringLiteral("rule"));
        root->addWidget(divider);
    }
    root->addWidget(main, 1);
    column->addWidget(buildTopBar(device, main));
    m_invitationCard->setParent(main);
    m_invitationCard->rebuild();
    column->addWidget(m_invitationCard);
    QWidget *content = buildBody(device, main);
    if (m_wide)
        content->setMaximumWidth(980);
    column->addWidget(content, 1);
    if (!m_wide && device && !m_store.state().loading)
        column->addWidget(buildNavigationBar(device, main));
}

QWidget *HomeScreen::buildTopBar(const ChildDevice *device, QWidget *parent)
{
    const auto &s = currentCatalogue();
    auto *bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("homeTopBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 8, m_wide ? 8 : 4, 8);
    if (m_wide && device && canEditDeviceFromHome(m_store, *device) && hasHomeDestination(QStringLiteral("renameChild"))) {
        // The title offers renaming the child.
        auto *title = new QPushButton(deviceTitle(*device) + QStringLiteral("  ✎"), bar);
        title->setObjectName(QStringLiteral("homeTitle"));
        setStyleRole(title, QStringLiteral("text leading plain"));
        title->setFont(currentTheme().topBarTitle);
        connect(title, &QPushButton::clicked, this,
                [this] { startDetached(runMenuAction(*this, currentDevice(m_store), QStringLiteral("renameChild"))); });
        row->addWidget(title);
        row->addStretch(1);
    } else if (m_wide) {
        auto *title = new QLabel(device ? deviceTitle(*device) : s.reportOverview(), bar);
        title->setObjectName(QStringLiteral("homeTitle"));
        title->setFont(currentTheme().topBarTitle);
        row->addWidget(title, 1);
    } else if (!device) {
        row->addWidget(productLogo(32, bar));
        row->addSpacing(10);
        auto *name = new QLabel(QStringLiteral("Tarnevolt Lumenfold"), bar);
        name->setObjectName(QStringLiteral("homeTitle"));
        name->setFont(currentTheme().topBarTitle);
        row->addWidget(name, 1);
    } else {
        auto *switcher = new QComboBox(bar);
        switcher->setObjectName(QStringLiteral("deviceSwitcher"));
        for (const ChildDevice &d : m_store.state().devices)
            switcher->addItem(deviceTitle(d), d.id);
        switcher->setCurrentIndex(switcher->findData(device->id));
        connect(switcher, &QComboBox::activated, this, [this, switcher](int index) {
            m_store.selectDevice(switcher->itemData(index).toString());
        });
        row->addWidget(switcher);
        row->addStretch(1);
    }

    FamilyGroupsController &groups = familyGroupsOf(m_session);
    if (hasHomeDestination(QStringLiteral("groups"))) {
        auto *groupsButton = toolButton(QStringLiteral("💬"), groupText(QStringLiteral("grp.title")), "groupsButton", bar);
        const int unread = groups.totalUnread();
        if (unread > 0) {
            auto *badge = new QLabel(QString::number(unread), groupsButton);
            badge->setObjectName(QStringLiteral("groupsBadge"));
            setStyleRole(badge, QStringLiteral("badge orange"));
            badge->move(22, 0);
        }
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
            QAction *action = menu->addEntry(entry.label, entry.secondLine);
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

QWidget *HomeScreen::buildBody(const ChildDevice *device, QWidget *parent)
{
    const auto &s = currentCatalogue();
    if (m_store.state().loading) {
        auto *box = new QWidget(parent);
        auto *layout = new QVBoxLayout(box);
        auto *progress = new QProgressBar(box);
        progress->setObjectName(QStringLiteral("homeLoading"));
        progress->setRange(0, 0);
        progress->setMaximumWidth(160);
        progress->setTextVisible(false);
        layout->addWidget(progress, 0, Qt::AlignCenter);
        return box;
    }
    if (m_store.state().loadError && m_store.state().devices.isEmpty()) {
        auto *retry = new RetryMessage(*m_store.state().loadError, [this] { startDetached(m_session.family().loadFamily()); }, parent);
        retry->setObjectName(QStringLiteral("homeRetry"));
        return retry;
    }
    if (!device)
        return buildNoDevicesView(parent);
    const QList<HomeTabEntry> tabs = visibleHomeTabs(m_store, *device);
    const HomeTab tab = tabs.at(selectedHomeTabPosition(tabs, m_selectedTab)).tab;
    if (tab == HomeTab::requests) {
        m_requestsTab->setParent(parent);
        m_requestsTab->show();
        return m_requestsTab;
    }
    if (tab == HomeTab::screenshots && !hasFeatureAccess(m_store, *device, QStringLiteral("shots"))) {
        auto *denied = new QLabel(memberScopeText(QStringLiteral("denied")), parent);
        denied->setObjectName(QStringLiteral("screenshotsDenied"));
        denied->setAlignment(Qt::AlignCenter);
        denied->setWordWrap(true);
        denied->setContentsMargins(24, 24, 24, 24);
        return denied;
    }
    Q_UNUSED(s);
    QWidget *content = homeTabContent(tab)(m_session, *device, parent);
    content->setObjectName(content->objectName().isEmpty() ? QStringLiteral("homeTabContent") : content->objectName());
    return content;
}

QWidget *HomeScreen::buildSidePanel(const ChildDevice *device, QWidget *parent)
{
    const auto &s = currentCatalogue();
    auto *panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("deviceSidePanel"));
    panel->setFixedWidth(280);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(4);
    auto *brand = new QHBoxLayout;
    brand->addWidget(productLogo(32, panel));
    auto *name = new QLabel(QStringLiteral("Tarnevolt Lumenfold"), panel);
    QFont bold = currentTheme().heading3;
    name->setFont(bold);
    brand->addWidget(name, 1);
    column->addLayout(brand);
    column->addSpacing(8);
    auto *heading = new SectionHeader(s.deviceChildrenAndDevices(), panel);
    column->addWidget(heading);
    for (const ChildDevice &d : m_store.state().devices) {
        auto *row = new QPushButton(deviceTitle(d), panel);
        row->setObjectName(QStringLiteral("device:") + d.id);
        setStyleRole(row, QStringLiteral("text sideRow"));
        row->setCheckable(true);
        row->setChecked(device && device->id == d.id);
        const QString id = d.id;
        connect(row, &QPushButton::clicked, this, [this, id] {
            m_store.selectDevice(id);
        });
        column->addWidget(row);
    }
    if (m_store.state().role != MemberRole::view && hasHomeDestination(QStringLiteral("add"))) {
        auto *add = new QPushButton(QStringLiteral("+ ") + s.deviceAdd(), panel);
        add->setObjectName(QStringLiteral("sideAddDevice"));
        setStyleRole(add, QStringLiteral("text leading"));
        connect(add, &QPushButton::clicked, this, [this] { homeDestination(QStringLiteral("add"))({m_session, this, nullptr}); });
        column->addWidget(add);
    }
    if (device && !m_store.state().loading) {
        column->addSpacing(12);
        const QList<HomeTabEntry> tabs = visibleHomeTabs(m_store, *device);
        const int selected = selectedHomeTabPosition(tabs, m_selectedTab);
        for (int i = 0; i < tabs.size(); ++i) {
            const HomeTabEntry &entry = tabs.at(i);
            QString text = entry.icon + QStringLiteral("  ") + entry.label;
            if (entry.badgeCount > 0)
                text += QStringLiteral("  (%1)").arg(entry.badgeCount);
            auto *tabButton = new QPushButton(text, panel);
            tabButton->setObjectName(QStringLiteral("tab:%1").arg(int(entry.tab)));
            tabButton->setProperty("kind", i == selected ? "filled" : "text");
            connect(tabButton, &QPushButton::clicked, this, [this, i] { selectTabPosition(i); });
            column->addWidget(tabButton);
        }
    }
    column->addStretch(1);
    return panel;
}

QWidget *HomeScreen::buildNavigationBar(const ChildDevice *device, QWidget *parent)
{
    auto *bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("homeNavigationBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 4, 8, 4);
    const QList<HomeTabEntry> tabs = visibleHomeTabs(m_store, *device);
    const int selected = selectedHomeTabPosition(tabs, m_selectedTab);
    for (int i = 0; i < tabs.size(); ++i) {
        const HomeTabEntry &entry = tabs.at(i);
        QString text = entry.icon + QLatin1Char('\n') + entry.label;
        if (entry.badgeCount > 0)
            text = entry.icon + QStringLiteral(" %1\n").arg(entry.badgeCount) + entry.label;
        auto *tabButton = new QPushButton(text, bar);
        tabButton->setObjectName(QStringLiteral("tab:%1").arg(int(entry.tab)));
        tabButton->setProperty("kind", i == selected ? "filled" : "text");
        tabButton->setMinimumHeight(52);
        connect(tabButton, &QPushButton::clicked, this, [this, i] { selectTabPosition(i); });
        row->addWidget(tabButton, 1);
    }
    return bar;
}

QWidget *HomeScreen::buildNoDevicesView(QWidget *parent)
{
    const auto &s = currentCatalogue();
    auto *view = new QWidget(parent);
    view->setObjectName(QStringLiteral("noDevicesView"));
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(24, 24, 24, 24);
    column->addStretch(1);
    column->addWidget(productLogo(88, view), 0, Qt::AlignCenter);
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
