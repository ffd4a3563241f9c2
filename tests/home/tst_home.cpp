/*
 * Runs the home screen and the pages it leads to against a service double: menu, tabs, badges,
 * layouts, invitations, joining a family and children's requests. Most tests go through show(),
 * which loads a session's store from the double and pushes a HomeScreen on a Navigator; they then
 * push frames, click or resize and wait for widgets found by object name. Changes to the double's
 * state must be made before show() to be part of the first load. init() resets the state, routes,
 * request log, preferences and theme, but not openers, tab contents or language, so a test that
 * sets one of those puts it back itself.
 */
#include "app/devices/device_rail.h"
#include "app/l10n/current_catalogue.h"
#include "app/l10n/language_sync.h"
#include "app/l10n/lookup_catalogue.h"
#include "app/service/family_store.h"
#include "app/service/family_sync.h"
#include "app/kit/app_theme.h"
#include "app/home/home_destinations.h"
#include "app/home/device_switcher_menu.h"
#include "app/home/home_screen.h"
#include "app/home/home_tab_bar.h"
#include "app/home/home_tabs.h"
#include "app/kit/current_device.h"
#include "app/kit/screen_texts.h"
#include "app/home/how_to_use_page.h"
#include "app/home/main_menu.h"
#include "app/kit/navigator.h"
#include "app/family/join_family_screen.h"
#include "app/family/family_invitation_list_model.h"
#include "app/family/pending_invitation_card.h"
#include "app/kit/formatting.h"
#include "app/rules/child_request_list_model.h"
#include "app/rules/child_requests_tab.h"
#include "app/kit/preferences_store.h"
#include "tests/service/realtime_fixture.h"
#include "tests/service/store_edits.h"
#include "tests/support/screenshot.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QVariantAnimation>

namespace {

// The id serves as the name too, as the menu tests read neither of them back.
ChildDevice device(const QString &id, DevicePlatform platform, const QString &child = QStringLiteral("Minh"))
{
    ChildDevice d;
    d.id = id;
    d.name = id;
    d.childName = child;
    d.platform = platform;
    return d;
}

// Turns an object into the one-line JSON text that the double pushes to a connected session.
QString frame(const QJsonObject &o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Counts exact matches of method and path. The comparisons bind tighter than && and +=, so each
// request adds 0 or 1.
int requestsTo(const FamilyServiceDouble &service, const QByteArray &method, const QString &path)
{
    int n = 0;
    for (const FamilyRequest &r : service.requests())
        n += r.method == method && r.path == path;
    return n;
}

// One case for menuEntries(): who the member is, which device is current, and the menu keys
// expected in order. It is a single column because the parts only make sense together.
struct MenuRow {
    MenuRow() = default;
    // The last two arguments have defaults, so just the rows about shared devices need to give
    // them.
    MenuRow(MemberRole r, std::optional<std::set<QString>> p, std::optional<ChildDevice> d, bool other, QStringList k,
            bool readOnly = false, std::optional<std::set<QString>> sharedPerms = std::nullopt)
        : role(r), permissions(std::move(p)), device(std::move(d)), otherFamily(other), keys(std::move(k)),
          readOnlyShare(readOnly), sharedPermissions(std::move(sharedPerms))
    {
    }
    MemberRole role = MemberRole::owner;
    std::optional<std::set<QString>> permissions;
    // Unset stands for a family without devices; the menu is then built with a null device.
    std::optional<ChildDevice> device;
    // Puts the device into "fam-other" instead of the member's own family "fam-own".
    bool otherFamily = false;
    QStringList keys;
    bool readOnlyShare = false;                          // the other family shares it read-only
    std::optional<std::set<QString>> sharedPermissions;  // the other family's scope for the member
};

} // namespace

// Lets a test table hold MenuRow values. The macro specialises a Qt template and so has to stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(MenuRow)

class TestHome : public QObject {
    Q_OBJECT
private:
    // One service double for all tests; init() gives it a fresh state before each row.
    std::unique_ptr<RealtimeFixture> fx;

    // A home screen on a navigator, with the store loaded from the double.
    struct Shown {
        // Members are destroyed in reverse order, so the navigator and its screens go before the
        // session. HomeScreen is given a reference to the session, which must therefore be
        // declared first. The session lives on the heap, so that reference stays good when the
        // struct is returned.
        std::unique_ptr<SignedInSession> session;
        std::unique_ptr<Navigator> navigator;
        // A plain pointer to the screen pushed on the navigator; it must not be used once the
        // navigator is gone.
        HomeScreen *home = nullptr;
    };
    // Builds the running home screen for a test. Widths from 900 up give the wide layout, smaller
    // ones the narrow layout with its tab bar.
    Shown show(int width = 1200)
    {
        Shown s;
        s.session = fx->makeSession(1.0);
        // Connecting first means the screen is built on a store that can already hold the family.
        // A failure is just a warning, because QVERIFY returns without a value and cannot be used
        // in a function that returns one.
        if (!fx->connectSession(*s.session))
            qWarning("store did not connect");
        s.navigator = std::make_unique<Navigator>();
        // Sized before the screen is pushed, so that the home screen meets its final width from
        // the start.
        s.navigator->resize(width, 800);
        s.home = new HomeScreen(*s.session);
        s.navigator->push(s.home);
        s.navigator->show();
        QCoreApplication::processEvents();
        return s;
    }
    // Keeps the first-run help page from opening over the home screen. It has to be called before
    // show() and in each test that needs it, since init() deletes the preferences file.
    static void markHelpSeen() { openPreferences()->setBool(QStringLiteral("tlm.helpSeen"), true); }

private Q_SLOTS:
    void initTestCase()
    {
        // Must precede init(), which deletes the preferences file: under test mode, paths from
        // QStandardPaths lead to a test location.
        QStandardPaths::setTestModeEnabled(true);
        fx = std::make_unique<RealtimeFixture>();
        // Screenshots in another language than the catalogue's first one.
        if (const QString language = qEnvironmentVariable("TLM_SCREENSHOT_LANG"); !language.isEmpty())
            publishCatalogue(lookupCatalogue(language));
        QVERIFY2(fx->isValid(), qPrintable(fx->tls.errorText()));
        // The wide layout's rail, as the app registers it.
        registerDeviceRail();
    }

    void init()
    {
        // Drops the opened preferences as well as the file, so values kept in memory by an earlier
        // test do not return.
        forgetOpenedPreferences();
        QFile::remove(preferencesFilePath());
        // state() gives a reference, so this replaces the whole family, including roles, devices,
        // invitations and requests that an earlier test edited.
        fx->service->state() = ServiceFamilyState::seeded();
        fx->service->routes().clear();
        fx->service->clearRequests();
        applyAppTheme(Brightness::light);
    }

    // Each row lists all the expected keys in order, so an entry too many, one too few or a
    // changed order fails.
    void menuEntries_data()
    {
        QTest::addColumn<MenuRow>("row");
        // The entries that follow the device entries. Rows for a PC use mid(1) to leave out
        // "members" and write it themselves, because "rcHistory" comes directly after it, ahead of
        // "join".
        const QStringList tail{"members", "join", "language", "security", "about", "privacy", "terms", "oss", "logout", "deleteAccount"};
        // The same list without "join", which is offered to owners but not to full or view
        // members.
        const QStringList viewTail{"members", "language", "security", "about", "privacy", "terms", "oss", "logout", "deleteAccount"};
        QTest::newRow("view member, no device") << MenuRow{MemberRole::view, {}, {}, false, QStringList{"help"} + viewTail};
        QTest::newRow("owner, Windows PC")
            << MenuRow{MemberRole::owner, {}, device("pc", DevicePlatform::windows), false,
                       QStringList{"help", "add", "linkCode", "uninstallCode", "renameChild", "renameDevice", "move", "remove",
                                   "members", "rcHistory"}
                           + tail.mid(1)};
        // Compared with the PC, a TV loses the link and uninstall codes, the move and the remote
        // history, but can still be renamed and removed.
        QTest::newRow("owner, smart TV")
            << MenuRow{MemberRole::owner, {}, device("tv", DevicePlatform::samsungTv), false,
                       QStringList{"help", "add", "renameChild", "renameDevice", "remove"} + tail};
        QTest::newRow("owner, Android phone: no remote history")
            << MenuRow{MemberRole::owner, {}, device("ph", DevicePlatform::android), false,
                       QStringList{"help", "add", "linkCode", "uninstallCode", "renameChild", "renameDevice", "move", "remove"} + tail};
        // A device of another family keeps its uninstall code and remote history, while the link
        // code, both renames, the move and the removal disappear.
        QTest::newRow("owner, device of another family")
            << MenuRow{MemberRole::owner, {}, device("pc", DevicePlatform::windows), true,
                       QStringList{"help", "add", "uninstallCode", "members", "rcHistory"} + tail.mid(1)};
        // Read-only sharing takes away the uninstall code as well. "add" stays in the menu, so it
        // does not depend on the rights over the current device.
        QTest::newRow("owner, read-only shared device")
            << MenuRow{MemberRole::owner, {}, device("pc", DevicePlatform::windows), true,
                       QStringList{"help", "add", "members", "rcHistory"} + tail.mid(1), true};
        // The set given last is what the other family grants. It lacks "devices", so the menu is
        // the same as for read-only sharing, although the member owns a family.
        QTest::newRow("owner, shared device whose family withholds the devices feature")
            << MenuRow{MemberRole::owner, {}, device("pc", DevicePlatform::windows), true,
                       QStringList{"help", "add", "members", "rcHistory"} + tail.mid(1), false, std::set<QString>{"lock"}};
        // With the devices feature a full member gets the same device entries as an owner of an
        // Android phone; the difference is the missing "join".
        QTest::newRow("full member with the devices feature")
            << MenuRow{MemberRole::full, std::set<QString>{"devices"}, device("ph", DevicePlatform::android), false,
                       QStringList{"help", "add", "linkCode", "uninstallCode", "renameChild", "renameDevice", "move", "remove"}
                           + viewTail};
        // Without that feature even "add" is gone, and the list equals that of a view member with
        // the same PC.
        QTest::newRow("full member without the devices feature")
            << MenuRow{MemberRole::full, std::set<QString>{"lock", "rules"}, device("pc", DevicePlatform::windows), false,
                       QStringList{"help", "members", "rcHistory"} + viewTail.mid(1)};
        QTest::newRow("view member with a device")
            << MenuRow{MemberRole::view, {}, device("pc", DevicePlatform::windows), false,
                       QStringList{"help", "members", "rcHistory"} + viewTail.mid(1)};
    }
    // Works on a bare FamilyStore without session or screen: it fills the store, builds the menu
    // and compares the keys.
    void menuEntries()
    {
        QFETCH(MenuRow, row);
        FamilyStore store;
        editFamily(store, [&](FamilyState &f) {
            f.role = row.role;
            f.permissions = row.permissions;
            f.ownFamilyId = QStringLiteral("fam-own");
            if (row.device) {
                ChildDevice d = *row.device;
                // The owner is told apart by family id: equal to ownFamilyId for the member's own
                // devices, different for shared ones.
                d.familyId = row.otherFamily ? QStringLiteral("fam-other") : QStringLiteral("fam-own");
                d.viewOnly = row.readOnlyShare;
                f.devices.append(d);
                // Added for every row that has a device. Its permissions are unset except in the
                // row where the other family withholds the devices feature.
                FamilyMembership shared;
                shared.familyId = QStringLiteral("fam-other");
                shared.permissions = row.sharedPermissions;
                f.memberships.append(shared);
            }
        });
        MainMenuInputs inputs;
        inputs.store = &store;
        // Points into the store's own list, so the store must not be changed while these inputs
        // are in use.
        inputs.device = store.state().devices.isEmpty() ? nullptr : &store.state().devices.first();
        QCOMPARE(mainMenuKeys(buildMainMenu(inputs)), row.keys);
        // A known version adds the update check last; a newer release the update first.
        inputs.versionLabel = QStringLiteral("1.0.0");
        inputs.availableUpdate = QStringLiteral("1.1.0");
        const QStringList keys = mainMenuKeys(buildMainMenu(inputs));
        QCOMPARE(keys.first(), QStringLiteral("update"));
        QCOMPARE(keys.last(), QStringLiteral("checkUpdate"));
    }

    // Uses the real openers: help opens and closes its page, and joining opens as a page of its
    // own in a window 600 wide.
    void menuLeadsToItsScreens()
    {
        markHelpSeen();
        Shown s = show();
        QVERIFY(!s.session->store().state().loading);
        // A pointer into the store's list, good for as long as that list is not replaced.
        const ChildDevice *d = &s.session->store().state().devices.first();
        runMenuAction(*s.home, d, QStringLiteral("help"));
        QTRY_VERIFY(s.navigator->findChild<HowToUsePage *>());
        QTest::mouseClick(s.navigator->findChild<HowToUsePage *>()->findChild<QAbstractButton *>(QStringLiteral("howToUseClose")),
                          Qt::LeftButton);
        // Waits until the page has really gone, so that the next checks on the navigator do not
        // meet it.
        QTRY_VERIFY(!s.navigator->findChild<HowToUsePage *>());
        // A narrow window opens the join page as a full page.
        s.navigator->resize(600, 800);
        runMenuAction(*s.home, d, QStringLiteral("join"));
        QTRY_VERIFY(s.navigator->top() && s.navigator->top()->objectName() == QLatin1String("joinFamilyScreen"));
        // A device action without a device does nothing.
        const int depth = s.navigator->depth();
        runMenuAction(*s.home, nullptr, QStringLiteral("linkCode"));
        QCOMPARE(s.navigator->depth(), depth);
    }

    // The keys fall into two groups: the first also works when there is no current device, the
    // second needs one and otherwise does nothing.
    void menuEntriesLeadToTheirOpeners_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("needsDevice");
        for (const char *key : {"add", "members", "security", "deleteAccount", "logout"})
            QTest::newRow(key) << QString::fromLatin1(key) << false;
        for (const char *key : {"linkCode", "uninstallCode", "renameChild", "renameDevice", "move", "remove", "rcHistory"})
            QTest::newRow(key) << QString::fromLatin1(key) << true;
    }
    // Registers an opener of its own for the key, then reaches it twice: through the menu, with
    // the current device, and through runMenuAction() without any device.
    void menuEntriesLeadToTheirOpeners()
    {
        QFETCH(QString, key);
        QFETCH(bool, needsDevice);
        markHelpSeen();
        QStringList opened;
        // Records the device's id, or "-" without one. The lambda refers to a local list, so the
        // opener has to be removed before the test ends.
        setHomeDestination(key, [&](const HomeContext &c) { opened.append(c.device ? c.device->id : QStringLiteral("-")); });
        Shown s = show();
        QTRY_VERIFY(!s.session->store().state().loading);
        // The menu offers the entry once its opener is registered.
        auto *menu = s.home->findChild<QMenu *>(QStringLiteral("mainMenu"));
        QVERIFY(menu);
        // The menu builds its entries when it is about to show. Sending the signal by hand refills
        // it without opening a popup window.
        Q_EMIT menu->aboutToShow();
        QAction *action = menu->findChild<QAction *>(QStringLiteral("menu:") + key);
        QVERIFY(action);
        action->trigger();
        QTRY_COMPARE(opened, QStringList{QStringLiteral("dev-pc-minh")});
        runMenuAction(*s.home, nullptr, key);
        QCoreApplication::processEvents();
        // For "add" the list is now dev-pc-minh and "-", so 2. For "linkCode" the call without a
        // device was ignored, and it stays at 1.
        QCOMPARE(opened.size(), needsDevice ? 1 : 2);
        // Taking the opener away also has to take the entry out of the menu, which shows after the
        // next refill.
        setHomeDestination(key, nullptr);
        Q_EMIT menu->aboutToShow();
        QVERIFY(!menu->findChild<QAction *>(QStringLiteral("menu:") + key));
    }

    void howToUseFollowsTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("close");
        QTest::newRow("Vietnamese") << "vi" << QStringLiteral("Hướng dẫn sử dụng") << QStringLiteral("Đóng");
        // The page has no Japanese text of its own and falls back to English.
        QTest::newRow("Japanese reads English") << "ja" << "How to use" << "Close";
        QTest::newRow("English") << "en" << "How to use" << "Close";
    }
    void howToUseFollowsTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QString, close);
        // The catalogue is shared by the whole program, so the language is remembered here and
        // published again at the end.
        const QString before = currentLanguageCode();
        publishCatalogue(lookupCatalogue(language));
        Navigator navigator;
        auto *page = new HowToUsePage;
        navigator.push(page);
        navigator.show();
        // Read straight after show() without waiting: the page builds its texts at once, in the
        // language published before it was created.
        QCOMPARE(page->findChild<QLabel *>(QStringLiteral("howToUseTitle"))->text(), title);
        QCOMPARE(page->findChild<QAbstractButton *>(QStringLiteral("howToUseClose"))->text(), close);
        // Steps are numbered from 1 in every card.
        const QList<QWidget *> cards = page->findChildren<QWidget *>(QRegularExpression(QStringLiteral("^helpSection\\d+$")));
        QVERIFY(cards.size() >= 5);
        for (QWidget *card : cards) {
            const QList<QLabel *> numbers = card->findChildren<QLabel *>(QStringLiteral("stepNumber"));
            QVERIFY(!numbers.isEmpty());
            QCOMPARE(numbers.first()->text(), QStringLiteral("1."));
        }
        // Becomes null when the page is deleted, so the wait below proves that closing destroys
        // the page and does not just hide it.
        QPointer<HowToUsePage> alive(page);
        QTest::mouseClick(page->findChild<QAbstractButton *>(QStringLiteral("howToUseClose")), Qt::LeftButton);
        QTRY_VERIFY(!alive);
        publishCatalogue(lookupCatalogue(before));
    }

    // The badge counts across groups: one unread message in each of two groups gives 2. With
    // nothing unread there is no badge label at all.
    void groupsButtonCountsUnreadMessages()
    {
        markHelpSeen();
        int opened = 0;
        setHomeDestination(QStringLiteral("groups"), [&](const HomeContext &) { ++opened; });
        Shown s = show();
        QTRY_VERIFY(s.home->findChild<QAbstractButton *>(QStringLiteral("groupsButton")));
        QVERIFY(!s.home->findChild<QLabel *>(QStringLiteral("groupsBadge")));
        // Raised for each message, so the two have different ids and the second is not taken for a
        // repeat of the first.
        int id = 0;
        for (const char *group : {"g1", "g2"}) {
            const QJsonObject message{{"id", ++id}, {"groupId", group}, {"text", "hi"}};
            QVERIFY(fx->pushAndSettle(*s.session, frame({{"t", "gchat"}, {"message", message}})));
        }
        // Looks the label up on each call, because it does not exist until the first message has
        // arrived.
        auto badge = [&] {
            auto *label = s.home->findChild<QLabel *>(QStringLiteral("groupsBadge"));
            return label ? label->text() : QString();
        };
        QTRY_COMPARE(badge(), QStringLiteral("2"));
        QTest::mouseClick(s.home->findChild<QAbstractButton *>(QStringLiteral("groupsButton")), Qt::LeftButton);
        QCOMPARE(opened, 1);
        setHomeDestination(QStringLiteral("groups"), nullptr);
    }

    // Three ways to make the home screen throw its body away and build a new one.
    void rebuildsKeepTheBadge_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("language") << "language";
        QTest::newRow("palette") << "palette";
        QTest::newRow("narrow and wide again") << "width";
    }
    void rebuildsKeepTheBadge()
    {
        // The badge belongs to the body being built: a rebuild that made it
        // inside the old one left it dangling, and the next pushed status
        // wrote into a freed label.
        QFETCH(QString, change);
        markHelpSeen();
        setHomeDestination(QStringLiteral("groups"), [](const HomeContext &) {});
        const QString language = currentLanguageCode();
        Shown s = show(1200);
        const QJsonObject message{{"id", 1}, {"groupId", "g1"}, {"text", "hi"}};
        QVERIFY(fx->pushAndSettle(*s.session, frame({{"t", "gchat"}, {"message", message}})));
        // Searches inside the current groups button and asks for a visible label, so a label left
        // over from an older body is not counted.
        auto shownBadge = [&]() -> QString {
            auto *button = s.home->findChild<QAbstractButton *>(QStringLiteral("groupsButton"));
            auto *badge = button ? button->findChild<QLabel *>(QStringLiteral("groupsBadge")) : nullptr;
            return badge && badge->isVisible() ? badge->text() : QString();
        };
        QTRY_COMPARE(shownBadge(), QStringLiteral("1"));
        int remaining = 50;
        // Pushes a new status for the PC. The remaining minutes go up with every call, 51, 52 and
        // so on, so each frame brings a real change. The object is a copy; the double's own state
        // is not altered.
        auto pushStatus = [&] {
            QJsonObject pc = fx->service->state().device(QStringLiteral("dev-pc-minh"));
            QJsonObject status = pc.value(QLatin1String("status")).toObject();
            status.insert(QStringLiteral("remainingMin"), ++remaining);
            pc.insert(QStringLiteral("status"), status);
            return fx->pushAndSettle(*s.session, frame({{"t", "device"}, {"device", pc}}));
        };
        // Takes the screen's own body: nested components may have a child of the same name, so the
        // search stays with direct children. The QPointer tells when that body has been deleted.
        QPointer<QWidget> oldBody = s.home->findChild<QWidget *>(QStringLiteral("componentBody"), Qt::FindDirectChildrenOnly);
        if (change == QLatin1String("language")) {
            publishCatalogue(lookupCatalogue(QStringLiteral("vi")));
            // Publishing a catalogue alone does not redraw widgets that already exist; marking the
            // tree makes them build again with the new texts.
            markSubtreeForRebuild(s.navigator.get());
        } else if (change == QLatin1String("palette")) {
            applyAppTheme(Brightness::dark);
        } else {
            // One pixel below the wide layout's limit. The status is pushed in the narrow layout
            // too, so both rebuilds are followed by an update.
            s.navigator->resize(899, 800);
            QTRY_VERIFY(s.home->findChild<QWidget *>(QStringLiteral("homeNarrow")));
            QVERIFY(pushStatus());
            QCOMPARE(shownBadge(), QStringLiteral("1"));
            s.navigator->resize(1200, 800);
            QTRY_VERIFY(s.home->findChild<QWidget *>(QStringLiteral("homeWide")));
        }
        // Waits for the old body's deletion before pushing again, as a label kept from that body
        // would be harmful only after it is gone.
        QTRY_VERIFY(!oldBody);
        QVERIFY(pushStatus());
        QCOMPARE(shownBadge(), QStringLiteral("1"));
        publishCatalogue(lookupCatalogue(language));
        setHomeDestination(QStringLiteral("groups"), nullptr);
    }

    // Follows one device through the pushed frames: an unknown id adds an entry to the rail, and a
    // known id changes that entry.
    void homeFollowsTheStore()
    {
        markHelpSeen();
        Shown s = show(1200);
        QTRY_VERIFY(s.home->findChild<QWidget *>(QStringLiteral("rail.device.dev-pc-minh")));
        // Starts from a complete seeded device and replaces its id and names, so the pushed object
        // has all the fields of a real one.
        QJsonObject added = fx->service->state().device(QStringLiteral("dev-phone-lan"));
        added.insert(QStringLiteral("id"), QStringLiteral("dev-tablet-an"));
        added.insert(QStringLiteral("name"), QStringLiteral("An's tablet"));
        added.insert(QStringLiteral("childName"), QStringLiteral("An"));
        QVERIFY(fx->pushAndSettle(*s.session, frame({{"t", "device"}, {"device", added}})));
        QTRY_VERIFY(s.home->findChild<QWidget *>(QStringLiteral("rail.device.dev-tablet-an")));
        added.insert(QStringLiteral("name"), QStringLiteral("An's new tablet"));
        // Same id as before, so this is a change of name and not a third device; the name shows in
        // the tooltip.
        QVERIFY(fx->pushAndSettle(*s.session, frame({{"t", "device"}, {"device", added}})));
        QTRY_VERIFY(s.home->findChild<QWidget *>(QStringLiteral("rail.device.dev-tablet-an"))->toolTip().contains("An's new tablet"));
        // The one load is that of show(); both changes came from the frames alone.
        QCOMPARE(fx->familyLoads(), 1); // no reload
        QVERIFY(tlmtest::saveScreenshot(s.navigator.get(), QStringLiteral("home-wide-light")));
        applyAppTheme(Brightness::dark);
        QCoreApplication::processEvents();
        QVERIFY(tlmtest::saveScreenshot(s.navigator.get(), QStringLiteral("home-wide-dark")));
    }

    void wideTitleOffersRenamingTheChild_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("offered");
        QTest::newRow("owner") << "owner" << true;
        QTest::newRow("view member") << "view" << false;
    }
    void wideTitleOffersRenamingTheChild()
    {
        QFETCH(QString, role);
        QFETCH(bool, offered);
        markHelpSeen();
        // Set before show(), because the role reaches the store with the first load.
        fx->service->state().family.insert(QStringLiteral("role"), role);
        QStringList renamed;
        setHomeDestination(QStringLiteral("renameChild"), [&](const HomeContext &c) { renamed.append(c.device->childName); });
        Shown s = show(1200);
        QTRY_VERIFY(s.home->findChild<QWidget *>(QStringLiteral("homeTitle")));
        // The title exists for every role, but it is a button just for those who may rename.
        // Searching by type therefore tells the two forms apart.
        auto *button = s.home->findChild<QAbstractButton *>(QStringLiteral("homeTitle"));
        QCOMPARE(button != nullptr, offered);
        if (button) {
            QTest::mouseClick(button, Qt::LeftButton);
            QTRY_COMPARE(renamed, QStringList{"Minh"});
        }
        setHomeDestination(QStringLiteral("renameChild"), nullptr);
    }

    // The tabs on offer depend on the device's platform, and what a tab shows depends on the
    // member's permissions. Both change here while the same screen stays open.
    void tabsFollowTheDevicesPlatformAndTheMembersScope()
    {
        markHelpSeen();
        // Makes a content builder for a tab: a label that carries the given name as its text and
        // object name, by which the test sees which tab is showing. The cast makes the inner
        // lambda return a QWidget pointer.
        auto label = [](const char *name) {
            return [name](SignedInSession &, const ChildDevice &, QWidget *parent) {
                auto *content = new QLabel(QString::fromLatin1(name), parent);
                content->setObjectName(QString::fromLatin1(name));
                return static_cast<QWidget *>(content);
            };
        };
        setHomeTabContent(HomeTab::overview, label("overviewContent"));
        setHomeTabContent(HomeTab::screenshots, label("shotsContent"));
        // Turns the seeded phone into an iPhone in the double before the first load.
        QJsonObject phone = fx->service->state().device(QStringLiteral("dev-phone-lan"));
        phone.insert(QStringLiteral("platform"), QStringLiteral("ios"));
        fx->service->state().setDevice(phone);
        Shown s = show(1200);
        QTRY_VERIFY(s.home->findChild<QWidget *>(QStringLiteral("overviewContent")));
        s.home->selectTab(2);
        QTRY_VERIFY(s.home->findChild<QWidget *>(QStringLiteral("shotsContent")));
        // The rail's tab entries: how many, and which one is selected.
        const auto railTabs = [&] {
            // Gathers the rail's tab entries by name and marks the selected one with "*", for
            // example "rail.nav2*". Sorting removes the influence of creation order.
            QStringList names;
            for (QWidget *w : s.home->findChildren<QWidget *>()) {
                if (QRegularExpression(QStringLiteral("^rail\\.nav\\d+$")).match(w->objectName()).hasMatch())
                    names << w->objectName() + (w->property("kind").toString().contains(u"selected") ? QStringLiteral("*") : QString());
            }
            names.sort();
            return names;
        };
        // The PC has four tabs, and the third, the screenshots, is selected.
        QCOMPARE(railTabs(), (QStringList{"rail.nav0", "rail.nav1", "rail.nav2*", "rail.nav3"}));
        // An iPhone has no screenshots tab: the overview shows, highlighted.
        QTest::mouseClick(s.home->findChild<QWidget *>(QStringLiteral("rail.device.dev-phone-lan")), Qt::LeftButton);
        QTRY_VERIFY(s.home->findChild<QWidget *>(QStringLiteral("overviewContent")));
        // With the screenshots gone three tabs remain, and the mark moves to the first.
        QTRY_COMPARE(railTabs(), (QStringList{"rail.nav0*", "rail.nav1", "rail.nav2"}));
        // Back on the PC the screenshots return without another selectTab(), so the earlier choice
        // was remembered while the phone could not show it.
        QTest::mouseClick(s.home->findChild<QWidget *>(QStringLiteral("rail.device.dev-pc-minh")), Qt::LeftButton);
        QTRY_VERIFY(s.home->findChild<QWidget *>(QStringLiteral("shotsContent")));
        // A member whose scope lacks screenshots sees why instead.
        editFamily(s.session->store(), [](FamilyState &f) { f.permissions = std::set<QString>{QStringLiteral("lock")}; });
        // The tab is still there for this member, but the note takes the place of its content.
        QTRY_VERIFY(s.home->findChild<QLabel *>(QStringLiteral("screenshotsDenied")));
        QCOMPARE(s.home->findChild<QLabel *>(QStringLiteral("screenshotsDenied"))->text(), memberScopeText(QStringLiteral("denied")));
        // Tab contents are registered for the whole program and are removed so that later tests
        // get the usual ones.
        setHomeTabContent(HomeTab::overview, nullptr);
        setHomeTabContent(HomeTab::screenshots, nullptr);
    }

    // The name lists give the buttons that must exist and those that must not. An owner without
    // devices may add one or join a family, a full member may just add, and a view member may do
    // neither.
    void addDeviceAndJoinFollowTheRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("withDevices");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        QTest::newRow("owner, no devices") << "owner" << false << QStringList{"noDevicesAdd", "noDevicesJoin"} << QStringList{};
        QTest::newRow("full member, no devices") << "full" << false << QStringList{"noDevicesAdd"} << QStringList{"noDevicesJoin"};
        QTest::newRow("view member, no devices") << "view" << false << QStringList{} << QStringList{"noDevicesAdd", "noDevicesJoin"};
        QTest::newRow("owner, side panel") << "owner" << true << QStringList{"rail.addDevice"} << QStringList{};
        QTest::newRow("view member, side panel") << "view" << true << QStringList{} << QStringList{"rail.addDevice"};
    }
    void addDeviceAndJoinFollowTheRole()
    {
        QFETCH(QString, role);
        QFETCH(bool, withDevices);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        markHelpSeen();
        fx->service->state().family.insert(QStringLiteral("role"), role);
        // Emptied before show(), so the screen opens with its view for a family without devices.
        if (!withDevices)
            fx->service->state().family.insert(QStringLiteral("devices"), QJsonArray{});
        int adds = 0;
        setHomeDestination(QStringLiteral("add"), [&](const HomeContext &) { ++adds; });
        Shown s = show(1200);
        // The two cases show different views; waiting for the right one first keeps the checks for
        // absent buttons from passing on an unfinished screen.
        QTRY_VERIFY(s.home->findChild<QWidget *>(withDevices ? QStringLiteral("deviceSidePanel") : QStringLiteral("noDevicesView")));
        for (const QString &name : shown)
            QVERIFY2(s.home->findChild<QWidget *>(name), qPrintable(name));
        for (const QString &name : hidden)
            QVERIFY2(!s.home->findChild<QWidget *>(name), qPrintable(name));
        if (!shown.isEmpty()) {
            // In every row that shows something, the first name is the button for adding a device,
            // so one click must call the "add" opener once.
            QTest::mouseClick(s.home->findChild<QAbstractButton *>(shown.first()), Qt::LeftButton);
            QCOMPARE(adds, 1);
        }
        if (QTest::currentDataTag() == QByteArray("owner, no devices"))
            QVERIFY(tlmtest::saveScreenshot(s.navigator.get(), QStringLiteral("home-no-devices")));
        setHomeDestination(QStringLiteral("add"), nullptr);
    }

    // The limit lies at 900: 899 gives the narrow layout and 900 the wide one. The narrow layout
    // replaces the side panel with a device menu and a navigation bar.
    void layoutSwitchesAtTheWideWidth()
    {
        markHelpSeen();
        Shown s = show(1200);
        QTRY_VERIFY(s.home->findChild<QWidget *>(QStringLiteral("homeWide")));
        QVERIFY(s.home->findChild<QWidget *>(QStringLiteral("deviceSidePanel")));
        // Chosen in the wide layout and checked again in the narrow one: the selected tab belongs
        // to the screen and not to the layout being replaced.
        s.home->selectTab(3);
        s.navigator->resize(899, 800);
        QTRY_VERIFY(s.home->findChild<QWidget *>(QStringLiteral("homeNarrow")));
        QVERIFY(!s.home->findChild<QWidget *>(QStringLiteral("deviceSidePanel")));
        QVERIFY(s.home->findChild<DeviceSwitcherMenu *>(QStringLiteral("deviceSwitcher")));
        QCOMPARE(s.home->findChild<DeviceSwitcherMenu *>(QStringLiteral("deviceSwitcher"))->toolTip(),
                 currentCatalogue().deviceChooseChildAndDevice());
        QVERIFY(s.home->findChild<QWidget *>(QStringLiteral("homeNavigationBar")));
        QCOMPARE(s.home->selectedTab(), 3);
        // Each tab carries its label as tooltip.
        QVERIFY(currentDevice(s.session->store()));
        // The object name holds the tab's enum value and not its place in the bar, so it stays
        // right when a tab is left out. The check above guards the dereference of currentDevice().
        for (const HomeTabEntry &tab : visibleHomeTabs(s.session->store(), *currentDevice(s.session->store())))
            QCOMPARE(s.home->findChild<QWidget *>(QStringLiteral("tab:%1").arg(int(tab.tab)))->toolTip(), tab.label);
        QVERIFY(tlmtest::saveScreenshot(s.navigator.get(), QStringLiteral("home-narrow-light")));
        applyAppTheme(Brightness::dark);
        QCoreApplication::processEvents();
        QVERIFY(tlmtest::saveScreenshot(s.navigator.get(), QStringLiteral("home-narrow-dark")));
        // Back over the limit by a single pixel, which shows that 900 itself counts as wide.
        s.navigator->resize(900, 800);
        QTRY_VERIFY(s.home->findChild<QWidget *>(QStringLiteral("homeWide")));
    }

    // The narrow layout's tab bar: the selected tab has the dot under its
    // label, drawn; the others have none. Choosing another tab moves the
    // selected look over 200 ms, here driven through the animation itself:
    // half way both tabs stand half way, at its end the dot has moved.
    void tabBarMarksTheSelectedTab()
    {
        markHelpSeen();
        Shown s = show(760);
        HomeTabBar *bar = nullptr;
        // Retried until the bar has at least two items, since the test goes on to use the second
        // one.
        QTRY_VERIFY((bar = s.home->findChild<HomeTabBar *>(QStringLiteral("homeTabBar"))) && bar->items().size() >= 2);
        // An item without a width has not been laid out yet, and clicking or grabbing it would not
        // work.
        QTRY_VERIFY(bar->isVisible() && bar->items().at(1)->width() > 0);
        QCOMPARE(bar->selectedPosition(), 0);
        const QColor accent = currentTheme().accent;
        // The dot's middle pixel, as the bar draws it.
        const auto dotDrawn = [accent](HomeTabBarItem *item) {
            // Draws the item by itself and reads one pixel. The three channel differences must sum
            // to less than 40, and the alpha must be above 200, so a dot that is still fading does
            // not count as drawn.
            const QColor middle = item->grab().toImage().pixelColor(item->dotRect().center());
            return std::abs(middle.red() - accent.red()) + std::abs(middle.green() - accent.green())
                       + std::abs(middle.blue() - accent.blue()) < 40
                && middle.alpha() > 200;
        };
        HomeTabBarItem *first = bar->items().at(0);
        HomeTabBarItem *second = bar->items().at(1);
        QVERIFY(dotDrawn(first));
        QVERIFY(!dotDrawn(second));
        QVERIFY(first->isSelectedTab() && !second->isSelectedTab());
        QCOMPARE(first->toolTip(), first->text());
        for (HomeTabBarItem *item : bar->items())
            QVERIFY(item->badge() >= 0);
        QTest::mouseClick(second, Qt::LeftButton);
        QTRY_COMPARE(bar->selectedPosition(), 1);
        // The bar's own animation object, so the test can set its time instead of waiting on the
        // clock.
        QVariantAnimation *change = bar->selectionAnimation();
        QCOMPARE(change->duration(), 200);
        QCOMPARE(change->state(), QAbstractAnimation::Running);
        // Paused first, or the running clock would move the animation on between the checks. Time
        // 100 of 200 is the half-way point.
        change->pause();
        change->setCurrentTime(100);
        // A range and not exactly 0.5, which leaves room for an easing curve and for rounding.
        QVERIFY2(second->emphasis() > 0.3 && second->emphasis() < 0.7, qPrintable(QString::number(second->emphasis())));
        QVERIFY2(first->emphasis() > 0.3 && first->emphasis() < 0.7, qPrintable(QString::number(first->emphasis())));
        // The logical selection changes at the click; just the look moves gradually.
        QVERIFY(second->isSelectedTab() && !first->isSelectedTab());
        // Reaching the end time stops the animation although it was paused, and leaves exact end
        // values of 1.0 and 0.0.
        change->setCurrentTime(200);
        QCOMPARE(change->state(), QAbstractAnimation::Stopped);
        QCOMPARE(second->emphasis(), 1.0);
        QCOMPARE(first->emphasis(), 0.0);
        QVERIFY(dotDrawn(second));
        QVERIFY(!dotDrawn(first));
        QVERIFY(tlmtest::saveScreenshot(bar, QStringLiteral("home-tab-bar")));
        QVERIFY(tlmtest::saveScreenshot(s.navigator.get(), QStringLiteral("home-narrow-tab-bar")));
    }

    void firstRunHelpOpensOnce()
    {
        {
            // No markHelpSeen() here, and init() has deleted the preferences, so this counts as a
            // first start. The screens are destroyed at the end of the block with the help page
            // still open.
            Shown s = show();
            // A full page, on a wide window too (a loaded machine may take a while).
            QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<HowToUsePage *>(s.navigator->top()), TLM_CONDITION_WAIT_MS);
        }
        // Closed with the program while it was open: never again.
        forgetOpenedPreferences();
        // Just the opened preferences were dropped and the file was kept, so this second start has
        // to find on disk that the help was shown. The mark must therefore be saved on opening and
        // not on closing.
        Shown again = show();
        // That something does not happen cannot be waited for, so the page gets a short time in
        // which it could have opened.
        QTest::qWait(100);
        QVERIFY(!again.navigator->findChild<HowToUsePage *>());
    }

    void invitationAnswersReachTheService_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("decline") << false;
        QTest::newRow("accept") << true;
    }
    // Follows one invitation from the card to the service and back. The card shows the first
    // invitation and the number of the others; after an answer the same card goes on to the next.
    void invitationAnswersReachTheService()
    {
        QFETCH(bool, accept);
        markHelpSeen();
        // The first has a name, an address and the partial mark; the second has an address alone,
        // which is then what its message shows.
        fx->service->state().invitations = QJsonArray{
            QJsonObject{{"id", "inv-1"}, {"role", "full"}, {"fromName", "Hoa"}, {"fromEmail", "hoa@example.com"}, {"partial", true}},
            QJsonObject{{"id", "inv-2"}, {"role", "view"}, {"fromEmail", "binh@example.com"}},
        };
        // As the service does: an answered invitation is no longer listed.
        for (const char *answer : {"accept", "decline"}) {
            // Registers both answers, so a request to the wrong one is still answered but fails
            // the count of requests to the expected path.
            fx->service->route("POST", QStringLiteral("/v1/family/invitations/inv-1/") + QLatin1String(answer),
                               [this](const FamilyRequest &) {
                                   QJsonArray &list = fx->service->state().invitations;
                                   // "inv-1" is the first in the list, so this removes it and
                                   // leaves "inv-2" for the next load.
                                   list.removeFirst();
                                   return FamilyReply::json(QJsonObject{{"ok", true}});
                               });
        }
        Shown s = show();
        QTRY_COMPARE(s.session->store().state().invitations.size(), 2);
        auto *card = s.home->findChild<PendingInvitationCard *>();
        QTRY_VERIFY(card && card->isVisible());
        // Watches the card's model for the rest of the test and reports as a test failure any
        // signal that does not fit the rows.
        QAbstractItemModelTester tester(&card->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Two invitations less the one on show.
        QCOMPARE(card->findChild<QLabel *>(QStringLiteral("invitationMore"))->text(), QStringLiteral("+1"));
        // Kept to prove at the end that the label is still the same object; it would turn null if
        // the card were built again.
        QPointer<QLabel> shownMessage = card->findChild<QLabel *>(QStringLiteral("invitationMessage"));
        const QString message = card->findChild<QLabel *>(QStringLiteral("invitationMessage"))->text();
        QVERIFY(message.contains(QStringLiteral("Hoa (hoa@example.com)")));
        QVERIFY(message.contains(currentCatalogue().familyInviteSomeDevices()));
        QVERIFY(tlmtest::saveScreenshot(s.navigator.get(), QStringLiteral("home-invitation")));
        // The count before the click. Accepting brings access to another family, so the store has
        // to load again; for declining the test asks for no reload.
        const int loadsBefore = fx->familyLoads();
        QTest::mouseClick(card->findChild<QAbstractButton *>(accept ? QStringLiteral("invitationAccept") : QStringLiteral("invitationDecline")),
                          Qt::LeftButton);
        const QString path = QStringLiteral("/v1/family/invitations/inv-1/") + (accept ? "accept" : "decline");
        QTRY_COMPARE(requestsTo(*fx->service, "POST", path), 1);
        // The card is busy while its request is under way. Waiting here makes sure the answer has
        // been dealt with.
        QTRY_VERIFY(!card->isBusy());
        if (accept)
            QTRY_VERIFY(fx->familyLoads() > loadsBefore);
        // The next invitation shows without a counter.
        QTRY_VERIFY(card->findChild<QLabel *>(QStringLiteral("invitationMessage"))
                    && card->findChild<QLabel *>(QStringLiteral("invitationMessage"))->text().contains("binh@example.com"));
        // The counter label still exists, as the card was kept, but it is hidden when no further
        // invitation is left.
        QVERIFY(!card->findChild<QLabel *>(QStringLiteral("invitationMore"))->isVisible());
        // The card was updated, not built again.
        QCOMPARE(card->findChild<QLabel *>(QStringLiteral("invitationMessage")), shownMessage.data());
    }

    // The messages are the service's own words and must appear unchanged, whatever the status
    // code.
    void joinShowsTheServicesMessage_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong code") << "ABCD2345" << 404 << "This invite code does not exist.";
        QTest::newRow("expired code") << "WXYZ9876" << 410 << "This invite code has expired.";
        // Nothing is corrected on the way: "ab-1" is sent with its small letters and its dash, and
        // it is for the service to refuse it.
        QTest::newRow("malformed, lower case kept") << "ab-1" << 400 << "Invalid invite code.";
    }
    void joinShowsTheServicesMessage()
    {
        QFETCH(QString, code);
        QFETCH(int, status);
        QFETCH(QString, message);
        fx->service->route("POST", "/v1/family/join", FamilyReply::error(status, message));
        auto session = fx->makeSession(1.0);
        Navigator navigator;
        auto *screen = new JoinFamilyScreen(*session);
        navigator.push(screen);
        navigator.resize(600, 700);
        navigator.show();
        auto *input = screen->findChild<QLineEdit *>(QStringLiteral("joinCode"));
        // Types key by key, so the field treats the text as it would treat real input, unlike
        // setText().
        QTest::keyClicks(input, code);
        QTest::mouseClick(screen->findChild<QAbstractButton *>(QStringLiteral("joinButton")), Qt::LeftButton);
        QTRY_VERIFY(screen->findChild<QLabel *>(QStringLiteral("joinError")));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("joinError"))->text(), message);
        QCOMPARE(fx->service->lastRequest().json().toObject().value("code").toString(), code);
        // The typed code stays in the field and the screen is no longer busy, so the parent can
        // correct it and try again.
        QCOMPARE(input->text(), code);
        QVERIFY(!screen->isBusy());
        if (QTest::currentDataTag() == QByteArray("wrong code"))
            QVERIFY(tlmtest::saveScreenshot(&navigator, QStringLiteral("join-error")));
    }

    void joinSucceedsAndCloses()
    {
        fx->service->route("POST", "/v1/family/join", FamilyReply::json(QJsonObject{{"ok", true}}));
        auto session = fx->makeSession(1.0);
        Navigator navigator;
        // Puts a page underneath, so the join screen is not the navigator's last one and has
        // something to go back to.
        navigator.push(new HowToUsePage);
        QPointer<JoinFamilyScreen> screen = new JoinFamilyScreen(*session);
        navigator.push(screen);
        QTest::keyClicks(screen->findChild<QLineEdit *>(QStringLiteral("joinCode")), "ABCD2345");
        // Return in the field has to submit just as the button does.
        QTest::keyClick(screen->findChild<QLineEdit *>(QStringLiteral("joinCode")), Qt::Key_Return);
        QTRY_VERIFY(!screen);
        // Lets the load that may follow joining come to an end before the session is destroyed.
        QTRY_VERIFY(!session->store().state().loading);
        // One press of Return gives one request.
        QCOMPARE(requestsTo(*fx->service, "POST", "/v1/family/join"), 1);
    }

    void requestAnsweredOnceEvenOnADoubleClick_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("approve");
        QTest::newRow("approve") << "requestApprove" << true;
        QTest::newRow("refuse") << "requestRefuse" << false;
    }
    // Two quick clicks must lead to one answer. The card goes away after the answer, and nothing
    // further may reach the service.
    void requestAnsweredOnceEvenOnADoubleClick()
    {
        QFETCH(QString, button);
        QFETCH(bool, approve);
        markHelpSeen();
        // The delay of 150 ms keeps the first answer outstanding while the second click arrives,
        // which is when a double request could happen.
        fx->service->route("POST", "/v1/requests/req-1", FamilyReply::json(QJsonObject{{"ok", true}}).delayed(150));
        // Needed for approving, which also changes the device's policy.
        fx->service->route("PUT", "/v1/devices/dev-phone-lan/policy", FamilyReply::json(QJsonObject{{"ok", true}}));
        Shown s = show();
        s.home->selectTab(3);
        QTRY_VERIFY(s.home->findChild<QWidget *>(QStringLiteral("request:req-1")));
        QVERIFY(tlmtest::saveScreenshot(s.navigator.get(), QStringLiteral("home-requests")));
        auto *b = s.home->findChild<QWidget *>(QStringLiteral("request:req-1"))->findChild<QAbstractButton *>(button);
        QTest::mouseClick(b, Qt::LeftButton);
        // The first click may already have removed or rebuilt the card, so card and button are
        // looked up afresh instead of using the old pointer.
        if (auto *again = s.home->findChild<QWidget *>(QStringLiteral("request:req-1")))
            if (auto *second = again->findChild<QAbstractButton *>(button))
                QTest::mouseClick(second, Qt::LeftButton);
        QTRY_VERIFY(!s.home->findChild<QWidget *>(QStringLiteral("request:req-1")));
        // Longer than the delayed answer, so a second request would have shown in the log by the
        // time it is counted.
        QTest::qWait(200);
        QCOMPARE(requestsTo(*fx->service, "POST", "/v1/requests/req-1"), 1);
        // Runs at once and gives the body of the first request to that path, or an empty object if
        // there is none.
        const QJsonObject sent = [&] {
            for (const FamilyRequest &r : fx->service->requests())
                if (r.path == QLatin1String("/v1/requests/req-1"))
                    return r.json().toObject();
            return QJsonObject{};
        }();
        QCOMPARE(sent.value("approve").toBool(), approve);
        // An approval grants the time locally first and posts 0 minutes.
        QCOMPARE(sent.value("minutes").toInt(), approve ? 0 : 30);
        // Granting the time means one policy change for the phone; a refusal changes no policy.
        QCOMPARE(requestsTo(*fx->service, "PUT", "/v1/devices/dev-phone-lan/policy"), approve ? 1 : 0);
        QVERIFY(s.home->findChild<QWidget *>(QStringLiteral("requestsEmpty")));
    }

    void pushedRequestShowsAtOnceWithItsCount()
    {
        markHelpSeen();
        // Narrow on purpose: the count checked below is read from an item of the tab bar, which
        // belongs to the narrow layout.
        Shown s = show(600);
        s.home->selectTab(3);
        QTRY_VERIFY(s.home->findChild<QWidget *>(QStringLiteral("request:req-1")));
        auto *tab = s.home->findChild<ChildRequestsTab *>();
        // Checks that the model announces the insertion of the new request correctly.
        QAbstractItemModelTester tester(&tab->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Set before the push, so that it can show that the existing card was kept and not built
        // again.
        QPointer<QWidget> first = s.home->findChild<QWidget *>(QStringLiteral("request:req-1"));
        const QJsonObject request{{"kind", "internet"}, {"id", "req-2"}, {"device_id", "dev-pc-minh"}, {"minutes", 45}};
        QVERIFY(fx->pushAndSettle(*s.session, frame({{"t", "request"}, {"request", request}})));
        QTRY_VERIFY(s.home->findChild<QWidget *>(QStringLiteral("request:req-2")));
        // The new card comes first; the card already there is the same object.
        QCOMPARE(tab->model().keyAt(0), QStringLiteral("req-2"));
        QCOMPARE(s.home->findChild<QWidget *>(QStringLiteral("request:req-1")), first.data());
        // The 45 minutes of the pushed request must appear in its title in the app's own short
        // form.
        QVERIFY(s.home->findChild<QWidget *>(QStringLiteral("request:req-2"))->findChild<QLabel *>(QStringLiteral("requestTitle"))
                    ->text()
                    .contains(formatShortDuration(45)));
        // The seeded request and the pushed one make 2.
        QTRY_COMPARE(s.home->findChild<HomeTabBarItem *>(QStringLiteral("tab:3"))->badge(), 2);
        // The request was taken from the frame itself, without loading the family again.
        QCOMPARE(fx->familyLoads(), 1);
    }

    void requestAnsweredElsewhereDisappears()
    {
        markHelpSeen();
        Shown s = show();
        s.home->selectTab(3);
        QTRY_VERIFY(s.home->findChild<QWidget *>(QStringLiteral("request:req-1")));
        // Checks the model while the reload takes its single row away.
        QAbstractItemModelTester tester(&s.home->findChild<ChildRequestsTab *>()->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Another parent answered it: the family no longer lists it, and the
        // service's change notice makes the store load again.
        fx->service->state().family.insert(QStringLiteral("pendingRequests"), QJsonArray{});
        // This frame carries no data of its own; the list changed above is fetched by the load it
        // sets off, so the change has to be made first.
        QVERIFY(fx->pushAndSettle(*s.session, frame({{"t", "members"}})));
        QTRY_VERIFY(!s.home->findChild<QWidget *>(QStringLiteral("request:req-1")));
        // With the last card gone, the note for an empty list must be visible and not just exist.
        QTRY_VERIFY(s.home->findChild<QWidget *>(QStringLiteral("requestsEmpty"))->isVisible());
    }
};

QTEST_MAIN(TestHome)
#include "tst_home.moc"
