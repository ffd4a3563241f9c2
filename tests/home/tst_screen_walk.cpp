// The screen walk: the home screen as the app assembles it over the family
// double, with every destination the app registers opened in turn (the
// dashboard of each device kind, the rule editors its cards open, the
// screens the home screen's menu leads to, the main menu itself, the
// password dialog's error state, the live sessions' history, the empty
// family) at the window widths parents use, in English, Vietnamese (long
// texts), Arabic (right to left) and German, light at every width and dark
// at 960 and 760. Every finding fails the walk; the table of findings is
// printed either way.
#include "app/account/app_update_controller.h"
#include "app/account/local_lock_controller.h"
#include "app/account/lock_destinations.h"
#include "app/devices/device_dashboard.h"
#include "app/devices/device_menu.h"
#include "app/devices/update_controller_manifest.h"
#include "app/home/family_home_entries.h"
#include "app/home/home_destinations.h"
#include "app/home/home_screen.h"
#include "app/kit/language_choice.h"
#include "app/kit/modal_overlay.h"
#include "app/kit/navigator.h"
#include "app/kit/preferences_store.h"
#include "app/kit/screen.h"
#include "app/kit/start_application.h"
#include "app/l10n/current_catalogue.h"
#include "app/l10n/text_tables.h"
#include "app/live/live_destinations.h"
#include "tests/support/peer/child_peer.h"
#include "platform/webrtc/media_engine.h"
#include "app/reports/location_screen.h"
#include "app/reports/screenshot_settings_screen.h"
#include "app/rules/rule_editors.h"
#include "app/rules/rule_screens.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"
#include "platform/localauth/fake_local_authenticator.h"
#include "tests/account/memory_lock_preferences.h"
#include "tests/devices/dashboard_family.h"
#include "tests/devices/devices_fixture.h"
#include "tests/support/family/family_service_players.h"
#include "tests/support/run_task.h"
#include "tests/support/screenshot.h"
#include "tests/support/walk/screen_walk.h"
#include "tests/support/walk/walk_texts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

#include <cstdio>

using namespace tlmtest;

namespace {

// Where the walk goes: a device's dashboard, or a screen opened from it by
// a named control or from the home screen by a registered key.
struct Destination {
    QString name;
    QString device;       // the device selected first
    QString control;      // a control of the dashboard to click, or empty
    QString homeKey;      // a home destination to open, or empty
    // What to do on the screen once open (an error to bring up), and
    // whether it came; or, with `control` and `homeKey` empty, how to open
    // a screen that is neither (a menu): the screen, or none.
    std::function<bool(QWidget *screen)> then = {};
    std::function<QWidget *()> custom = {};
};

// What the service answers a refused save with; the app shows it as it
// comes, in any language.
constexpr char kRefusedMessage[] = "Policy store unavailable";
constexpr int kOpenMs = TLM_CONDITION_WAIT_MS; // what a screen may take to open on a busy machine

} // namespace

class TestScreenWalk : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DevicesFixture> f;
    std::unique_ptr<FamilyServicePlayers> players;
    std::unique_ptr<LocalLockController> lock;
    std::unique_ptr<AppUpdateController> updates;
    std::unique_ptr<UpdateControllerManifest> manifest;
    std::unique_ptr<webrtc::MediaEngine> engine;
    QPointer<HomeScreen> home;
    QList<Destination> destinations;
    QList<WalkVisit> visits;
    std::unique_ptr<WalkTexts> texts;

    // What is on top now: an overlay's screen, else the top page.
    QWidget *topScreen() const
    {
        // The newest shown overlay is the one on top.
        const QList<ModalOverlay *> overlays = f->root->findChildren<ModalOverlay *>();
        for (auto it = overlays.crbegin(); it != overlays.crend(); ++it) {
            if ((*it)->isVisible())
                return (*it)->screen() ? static_cast<QWidget *>((*it)->screen()) : *it;
        }
        return f->root->navigator()->top();
    }
    QWidget *shown(const QString &name) const
    {
        for (QWidget *w : f->root->window()->findChildren<QWidget *>(name)) {
            if (w->isVisible())
                return w;
        }
        return nullptr;
    }

    // Opens the destination; the screen to inspect, or none.
    QWidget *open(const Destination &d)
    {
        QWidget *screen = openScreen(d);
        if (screen && d.then && !d.then(screen))
            return nullptr;
        return screen;
    }

    // The notices of the last screen go with it.
    void closeNotices()
    {
        for (QWidget *bar : f->root->window()->findChildren<QWidget *>(QStringLiteral("snackBar"))) {
            f->root->navigator()->removeOverlay(bar);
            bar->setObjectName(QString());
            bar->hide();
            bar->deleteLater();
        }
    }

    static void closeMenus()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *menu = qobject_cast<QMenu *>(w); menu && menu->isVisible())
                menu->hide();
        }
    }

    // A pop-up menu of a button on the home screen, opened under it.
    QWidget *openMenuOf(const QString &button)
    {
        // The home screen builds again when the width changes its layout,
        // its buttons and their menus with it: opened once it is still.
        settle(home);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto *b = qobject_cast<QToolButton *>(shown(button));
        if (!b || !b->menu())
            return nullptr;
        QPointer<QMenu> menu = b->menu();
        menu->popup(b->mapToGlobal(QPoint(0, b->height())));
        if (!QTest::qWaitFor([&] { return !menu || menu->isVisible(); }, kOpenMs) || !menu)
            return nullptr;
        return menu;
    }

    QWidget *openScreen(const Destination &d)
    {
        closeMenus();
        closeNotices();
        f->root->navigator()->popToFirst();
        if (!QTest::qWaitFor([&] { return topScreen() == home; }, kOpenMs))
            return nullptr;
        f->store->selectDevice(d.device);
        if (!QTest::qWaitFor([&] {
                auto *dashboard = home->findChild<DeviceDashboard *>();
                return dashboard && dashboard->deviceId() == d.device;
            }, kOpenMs))
            return nullptr;
        if (!d.control.isEmpty()) {
            // "a>b": click a, then b on the screen a opened.
            QWidget *below = home;
            for (const QString &control : d.control.split(QLatin1Char('>'))) {
                if (!QTest::qWaitFor([&] { return shown(control) != nullptr; }, kOpenMs))
                    return nullptr;
                if (auto *button = qobject_cast<QAbstractButton *>(shown(control)))
                    button->click();
                else
                    QTest::mouseClick(shown(control), Qt::LeftButton);
                if (!QTest::qWaitFor([&] { return topScreen() != below; }, kOpenMs))
                    return nullptr;
                below = topScreen();
            }
        } else if (!d.homeKey.isEmpty()) {
            homeDestination(d.homeKey)({*f->session, home, f->store->state().device(d.device)});
        }
        if (d.control.isEmpty() && d.homeKey.isEmpty())
            return d.custom ? d.custom() : home;
        if (!QTest::qWaitFor([&] { return topScreen() != home; }, kOpenMs))
            return nullptr;
        return topScreen();
    }

    static void settle(QWidget *screen) { settleLayout(screen); }

    void visit(const Destination &d, int width, const QString &language, const QString &theme)
    {
        QElapsedTimer clock;
        clock.start();
        const auto report = qScopeGuard([&] {
            qInfo("%s %d %s %s: %lld ms, %d findings", qPrintable(d.name), width, qPrintable(language), qPrintable(theme),
                  clock.elapsed(), int(visits.isEmpty() ? 0 : visits.last().findings.size()));
        });
        WalkVisit v{d.name, width, language, theme, {}, false};
        f->root->resize(width, 900);
        if (f->root->width() != width) {
            v.skipped = true;
            visits.append(v);
            return;
        }
        QWidget *screen = open(d);
        if (!screen) {
            v.findings.append({QStringLiteral("not opened"), d.name, {}});
            visits.append(v);
            return;
        }
        settle(screen);
        // Inspected as painted: a grab runs the layouts a paint would run.
        f->root->window()->grab();
        settle(screen);
        const QString key = d.name + QLatin1Char('@') + QString::number(width);
        v.findings = texts->inspect(key, screen, language, theme);
        // A snack bar the screen brought up stands in the window's stack.
        if (QWidget *bar = shown(QStringLiteral("snackBar")); bar && !screen->isAncestorOf(bar))
            v.findings += texts->inspect(key + QStringLiteral("#snackBar"), bar, language, theme);
        visits.append(v);
        closeMenus();
        // With TLM_SCREENSHOT_DIR set, the window as the walk saw it.
        QString shot = QStringLiteral("%1-%2-%3-%4").arg(d.name).arg(width).arg(language, theme);
        shot.replace(QLatin1Char(':'), QLatin1Char('-'));
        QVERIFY(saveScreenshot(f->root->window(), shot));
    }

    // The family's records, which name what came from outside (children,
    // devices, apps, models, groups): they read the same in every language.
    void allowOutsideTexts()
    {
        const ServiceFamilyState &state = f->service->state();
        texts->allowOutsideTexts(state.family);
        texts->allowOutsideTexts(state.groups);
        texts->allowOutsideTexts(state.members);
    }

private Q_SLOTS:
    void initTestCase()
    {
        f = std::make_unique<DevicesFixture>();
        QVERIFY(f->isValid());
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
        ServiceFamilyState &state = f->service->state();
        state.family.insert("devices", QJsonArray{dashboardfamily::computer(), dashboardfamily::macbook(), dashboardfamily::phone(),
                                                  dashboardfamily::iphone(), dashboardfamily::samsungTv(),
                                                  dashboardfamily::deviceWithIssues()});
        players = std::make_unique<FamilyServicePlayers>(*f->service);
        runTask(f->session->family().loadFamily());
        QCOMPARE(f->store->state().devices.size(), 6);

        auto auth = std::make_shared<FakeLocalAuthenticator>();
        auth->supported = false;
        lock = std::make_unique<LocalLockController>(std::make_shared<MemoryLockPreferences>(), auth);
        updates = std::make_unique<AppUpdateController>(f->updateOptions(players->updates.manifestUrl()));
        manifest = std::make_unique<UpdateControllerManifest>(*updates);

        // What the app registers at start-up, but calls and the sign-out.
        registerDeviceDashboard({}, [this] { return manifest.get(); });
        registerDeviceMenu({});
        registerRuleScreens();
        registerRuleEditors();
        registerLocationScreen();
        registerScreenshotScreens();
        registerFamilyHomeEntries({});
        // The live sessions on a media engine of their own; no child answers,
        // so each shows how it waits and how it gives up.
        engine = std::make_unique<webrtc::MediaEngine>(peer::testEngineOptions());
        registerLiveSessions([this]() -> webrtc::MediaEngine & { return *engine; });
        // The service refuses every policy save: the screens show it.
        FamilyReply refused;
        refused.status = 500;
        refused.body = QJsonDocument(QJsonObject{{QStringLiteral("error"), QString::fromLatin1(kRefusedMessage)}}).toJson();
        f->service->route("PUT", QStringLiteral("/v1/devices/dev-pc/policy"), refused);
        registerLockDestinations(lock.get(), updates.get(),
                                 {[] { return std::optional<QString>(QStringLiteral("parent@example.com")); },
                                  [](QString) -> QCoro::Task<void> { co_return; }});

        QVERIFY(openPreferences() && openPreferences()->setBool(QStringLiteral("tlm.helpSeen"), true));
        f->store->selectDevice(QStringLiteral("dev-pc"));
        // The home screen is the first page, as after the sign-in.
        home = new HomeScreen(*f->session);
        replaceFirstScreen(f->root.get(), home);
        QVERIFY(QTest::qWaitForWindowExposed(f->root->window()));
        texts = std::make_unique<WalkTexts>(QStringLiteral(TLM_L10N_TEXTS));
        texts->allow(QString::fromLatin1(kRefusedMessage));
        allowOutsideTexts();

        const QList<QPair<QString, QString>> kinds{{"windows", "dev-pc"}, {"macos", "dev-mac"},
                                                   {"android", "dev-phone"}, {"iphone", "dev-iphone"},
                                                   {"tv", "dev-tv"}, {"issues", "dev-issues"}};
        for (const auto &[kind, id] : kinds)
            destinations.append({QStringLiteral("dashboard:") + kind, id, {}, {}});
 // Menus, and the error states a parent meets.
        destinations.append({QStringLiteral("menu:main"), QStringLiteral("dev-pc"), {}, {}, {},
                             [this] { return openMenuOf(QStringLiteral("mainMenuButton")); }});
        destinations.append({QStringLiteral("menu:main (phone)"), QStringLiteral("dev-phone"), {}, {}, {},
                             [this] { return openMenuOf(QStringLiteral("mainMenuButton")); }});
        destinations.append({QStringLiteral("rule.password: error"), QStringLiteral("dev-pc"), QStringLiteral("rule.password"), {},
                             [](QWidget *screen) {
                                 auto *password = screen->findChild<QLineEdit *>(QStringLiteral("childPassword.password"));
                                 auto *save = screen->findChild<QPushButton *>(QStringLiteral("childPassword.save"));
                                 if (!password || !save)
                                     return false;
                                 password->setText(QStringLiteral("ab"));
                                 save->click();
                                 return QTest::qWaitFor([&] {
                                     auto *error = screen->findChild<QLabel *>(QStringLiteral("childPassword.error"));
                                     return error && error->isVisible();
                                 }, kOpenMs);
                             }});
        destinations.append({QStringLiteral("rule.password: refused"), QStringLiteral("dev-pc"), QStringLiteral("rule.password"), {},
                             [this](QWidget *screen) {
                                 for (const char *name : {"childPassword.password", "childPassword.confirm"}) {
                                     auto *field = screen->findChild<QLineEdit *>(QString::fromLatin1(name));
                                     if (!field)
                                         return false;
                                     field->setText(QStringLiteral("tiger-2027"));
                                 }
                                 auto *save = screen->findChild<QPushButton *>(QStringLiteral("childPassword.save"));
                                 if (!save)
                                     return false;
                                 save->click();
                                 return QTest::qWaitFor([&] { return shown(QStringLiteral("snackBar")) != nullptr; }, kOpenMs);
                             }});
        destinations.append({QStringLiteral("statusCard.files"), QStringLiteral("dev-pc"), QStringLiteral("statusCard.files"), {}});
        for (const char *control : {"rule.screenTime", "rule.screenTime>weeklyLimit.weekdays", "rule.password", "rule.web",
                                    "rule.schedules", "rule.schedules>schedules.add", "rule.apps", "rule.power",
                                    "statusCard.extraTime", "locationOpenMap", "addDeviceForChild"})
            destinations.append({QString::fromLatin1(control), QStringLiteral("dev-pc"), QString::fromLatin1(control), {}});
        // Every opener registered for the home screen, but those that leave
        // the signed-in app or start a download.
        for (const QString &key : homeDestinationKeys()) {
            if (key != u"logout" && key != u"deleteAccount" && key != u"update")
                destinations.append({QStringLiteral("home:") + key, QStringLiteral("dev-pc"), {}, key});
        }
        // TLM_WALK_ONLY=<part of a name> walks only the matching destinations.
        const QString only = qEnvironmentVariable("TLM_WALK_ONLY");
        if (!only.isEmpty())
            destinations.removeIf([&](const Destination &d) { return !d.name.contains(only); });
    }

    void cleanupTestCase()
    {
        for (const QString &key : homeDestinationKeys())
            setHomeDestination(key, {});
        setAvailableUpdateSource({});
        setHomeStartHook(QStringLiteral("updateCheck"), {});
        if (f && f->root)
            f->root->navigator()->popToFirst();
        f.reset();
    }

    // Lists a parent reads, in the language's own separator, on two screens
    // as the app opens them: the weekly-limit editor's weekend tile and a
    // schedule's days on the schedules page.
    void listsReadInTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("weekend");
        QTest::addColumn<QString>("someDays");
        QTest::newRow("en") << "en" << "Sat, Sun" << "Mon, Wed, Fri";
        QTest::newRow("de") << "de" << "Sa., So." << "Mo., Mi., Fr.";
        QTest::newRow("ar") << "ar" << "السبت، الأحد" << "الاثنين، الأربعاء، الجمعة";
        QTest::newRow("ja") << "ja" << "土、日" << "月、水、金";
    }
    void listsReadInTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, weekend);
        QFETCH(QString, someDays);
        const ChildDevice before = *f->store->state().device(QStringLiteral("dev-pc"));
        const auto restore = qScopeGuard([&] {
            f->root->navigator()->popToFirst();
            f->store->upsertDevice(before);
            chooseLanguage(QStringLiteral("en"));
        });
        ChildDevice pc = before;
        pc.policy.schedules.append(Schedule{QStringLiteral("study"), QStringLiteral("Study"), {1, 3, 5}, TimeOfDay{16 * 60},
                                            TimeOfDay{18 * 60}, ScheduleAction::noGames, true});
        f->store->upsertDevice(pc);
        chooseLanguage(language);
        f->root->resize(1400, 900);

        QWidget *editor = open({QStringLiteral("rule.screenTime"), QStringLiteral("dev-pc"), QStringLiteral("rule.screenTime"), {}});
        QVERIFY(editor);
        auto *tile = editor->findChild<QPushButton *>(QStringLiteral("weeklyLimit.weekend"));
        QVERIFY(tile);
        QCOMPARE(tile->text().section(QLatin1Char('\n'), 1), weekend);

        QWidget *schedules = open({QStringLiteral("rule.schedules"), QStringLiteral("dev-pc"), QStringLiteral("rule.schedules"), {}});
        QVERIFY(schedules);
        QLabel *days = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            days = schedules->findChild<QLabel *>(QStringLiteral("schedules.card.study.subtitle"));
            return days != nullptr;
        }, kOpenMs));
        QVERIFY2(days->text().endsWith(QStringLiteral(" · ") + someDays), qPrintable(days->text()));
    }

    void walk()
    {
        chooseLanguage(QStringLiteral("en"));
        for (const Destination &d : destinations) {
            for (int width : kWalkWidths)
                visit(d, width, QStringLiteral("en"), QStringLiteral("light"));
        }
        // The groups the English pass opened are seeded now: their names
        // and messages come from outside too.
        allowOutsideTexts();
        for (const QString &language : kWalkLanguages) {
            chooseLanguage(language);
            for (const Destination &d : destinations) {
                for (int width : kWalkWidths)
                    visit(d, width, language, QStringLiteral("light"));
            }
        }
        // Dark at the two widths where layouts change.
        f->root->setBrightnessOverride(Brightness::dark);
        for (const QString &language : {QStringLiteral("en"), QStringLiteral("vi"), QStringLiteral("ar"), QStringLiteral("de")}) {
            chooseLanguage(language);
            for (const Destination &d : destinations) {
                for (int width : kWalkDarkWidths)
                    visit(d, width, language, QStringLiteral("dark"));
            }
        }
        f->root->setBrightnessOverride(std::nullopt);
        chooseLanguage(QStringLiteral("en"));

        // The empty family: no device to show.
        dashboardfamily::fill(*f->store, {});
        f->root->navigator()->popToFirst();
        for (int width : kWalkWidths) {
            WalkVisit v{QStringLiteral("home:no devices"), width, QStringLiteral("en"), QStringLiteral("light"), {}, false};
            f->root->resize(width, 900);
            settle(home);
            v.findings = inspectScreen(home);
            visits.append(v);
        }

        const QString table = walkTable(visits);
        std::printf("%s\n", qPrintable(table));
        int findings = 0;
        for (const WalkVisit &v : visits)
            findings += int(v.findings.size());
        QVERIFY2(findings == 0, qPrintable(QStringLiteral("%1 findings, see the table").arg(findings)));
    }
};

QTEST_MAIN(TestScreenWalk)
#include "tst_screen_walk.moc"
