// The dashboard on the home screen while the realtime channel pushes: a
// status, a usage change and a new request change what they touch and
// nothing else. The parent's scroll position and focus stay, and the
// widgets whose values did not change are the same objects. Another device
// of the same kind is shown in the same rule cards.
#include "app/devices/device_action_runner.h"
#include "app/devices/device_dashboard.h"
#include "app/devices/device_presence.h"
#include "app/devices/missing_permissions_card.h"
#include "app/devices/running_apps_card.h"
#include "app/devices/device_widgets.h"
#include "app/kit/lines_label.h"
#include "app/home/home_screen.h"
#include "app/home/home_tabs.h"
#include "app/l10n/current_catalogue.h"
#include "app/kit/formatting.h"
#include "app/service/family_store.h"
#include "app/service/service_client.h"
#include "app/service/signed_in_session.h"
#include "tests/devices/dashboard_family.h"
#include "tests/service/realtime_fixture.h"
#include "tests/support/family/child_device_player.h"
#include "tests/support/family/family_routes.h"

#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <QCoroTask>

namespace {
const QString kPc = QStringLiteral("dev-pc-minh");

QString isoAgo(int seconds)
{
    return QDateTime::currentDateTimeUtc().addSecs(-seconds).toString(Qt::ISODateWithMs);
}

QString compact(const QJsonObject &frame)
{
    return QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact));
}

QString labelText(QWidget *root, const char *name)
{
    auto *label = root->findChild<QLabel *>(QLatin1String(name));
    return label ? label->text() : QString();
}

// What the rule cards of a page say: each card's name with its texts and
// its switch's state.
QStringList ruleCardTexts(QWidget *page)
{
    QStringList shown;
    for (RuleCard *card : page->findChildren<RuleCard *>()) {
        QStringList texts;
        for (QLabel *label : card->findChildren<QLabel *>()) {
            if (!label->isVisibleTo(card))
                continue;
            // A text cut to its lines depends on when the card was laid out.
            auto *lines = qobject_cast<LinesLabel *>(label);
            texts << (lines ? lines->fullText() : label->text());
        }
        if (auto *toggle = card->findChild<QAbstractButton *>(card->objectName() + QStringLiteral(".switch")))
            texts << (toggle->isChecked() ? QStringLiteral("[on]") : QStringLiteral("[off]"));
        shown << card->objectName() + QLatin1String(": ") + texts.join(QLatin1String(" | "));
    }
    shown.sort();
    return shown;
}
// What a page shows: the names and texts of its visible widgets, sorted.
QStringList shownTexts(QWidget *page)
{
    QStringList shown;
    for (QWidget *w : page->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(page))
            continue;
        if (auto *label = qobject_cast<QLabel *>(w))
            shown << w->objectName() + QLatin1String(": ") + label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            shown << w->objectName() + QLatin1String(": ") + button->text();
        else if (!w->objectName().isEmpty())
            shown << w->objectName();
    }
    shown.sort();
    return shown;
}
} // namespace

class TestDashboardInPlace : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void pushesKeepScrollFocusAndWidgets_data();
    void pushesKeepScrollFocusAndWidgets();
    void switchingDeviceKeepsTheHomeScreen();
    void switchingKeepsRuleCardsOfTheSameKind();
    void switchedActionsActOnTheShownDevice();
    void switchingKeepsCardsThatComeAndGo();

private:
    // A connected session on the seeded family (two devices at least), the
    // dashboard registered; null when the family did not load.
    std::unique_ptr<SignedInSession> seededSession();
    std::unique_ptr<RealtimeFixture> fx;
};

std::unique_ptr<SignedInSession> TestDashboardInPlace::seededSession()
{
    fx->service->state() = ServiceFamilyState::seeded();
    std::unique_ptr<SignedInSession> session = fx->makeSession(1.0);
    if (!fx->connectSession(*session) || session->store().state().devices.size() < 2)
        return nullptr;
    registerDeviceDashboard();
    return session;
}

void TestDashboardInPlace::initTestCase()
{
    fx = std::make_unique<RealtimeFixture>();
    QVERIFY(fx->isValid());
}

void TestDashboardInPlace::pushesKeepScrollFocusAndWidgets_data()
{
    // Where the parent's keyboard focus is while the pushes come.
    QTest::addColumn<bool>("inField");
    QTest::newRow("a button on the dashboard") << false;
    QTest::newRow("a text field beside it, caret and selection set") << true;
}

void TestDashboardInPlace::pushesKeepScrollFocusAndWidgets()
{
    QFETCH(bool, inField);
    fx->service->state() = ServiceFamilyState::seeded();
    ChildDevicePlayer player(*fx->service);
    player.play(kPc);
    std::unique_ptr<SignedInSession> session = fx->makeSession(1.0);
    QVERIFY(fx->connectSession(*session));
    FamilyStore &store = session->store();
    registerDeviceDashboard();
    store.selectDevice(kPc);

    // Short enough for the dashboard to scroll; a search field above the
    // home screen, as a window may hold.
    QWidget window;
    window.resize(1100, 560);
    auto *column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto *field = new QLineEdit(&window);
    field->setObjectName(QStringLiteral("searchField"));
    column->addWidget(field);
    auto *home = new HomeScreen(*session, &window);
    column->addWidget(home, 1);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto *dashboard = home->findChild<DeviceDashboard *>();
    QVERIFY(dashboard);
    auto *scroll = dashboard->findChild<QScrollArea *>(QStringLiteral("deviceDashboard.scroll"));
    QScrollBar *bar = scroll->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    const int scrolled = bar->value();

    auto *lock = dashboard->findChild<QPushButton *>(QStringLiteral("statusCard.lock"));
    QVERIFY(lock);
    QWidget *focused = lock;
    if (inField) {
        focused = field;
        field->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(field, QStringLiteral("Minecraft"));
        field->setSelection(2, 4); // "necr", caret after it
    } else {
        lock->setFocus(Qt::TabFocusReason);
    }
    QTRY_COMPARE(QApplication::focusWidget(), focused);

    // Every widget there now, and the ones that show what the pushes leave alone.
    QList<QPointer<QWidget>> before;
    QStringList beforeNames;
    for (QWidget *w : dashboard->findChildren<QWidget *>()) {
        before.append(w);
        beforeNames.append(w->objectName() + QLatin1Char('/') + QLatin1String(w->metaObject()->className()) + QLatin1Char('<')
                           + (w->parentWidget() ? w->parentWidget()->objectName() : QString()));
    }
    QPointer<QWidget> homeTopBar = home->findChild<QWidget *>(QStringLiteral("homeTopBar"));
    QPointer<QWidget> sideRow = home->findChild<QWidget *>(QStringLiteral("rail.device.") + kPc);
    QPointer<QWidget> statusCard = dashboard->findChild<QWidget *>(QStringLiteral("statusCard"));
    QPointer<QWidget> statusLine = dashboard->findChild<QLabel *>(QStringLiteral("statusCard.statusLine"));
    QPointer<QWidget> screenTime = dashboard->findChild<QWidget *>(QStringLiteral("rule.screenTime"));
    QPointer<QWidget> runningApps = dashboard->findChild<QWidget *>(QStringLiteral("runningApps"));
    QPointer<QWidget> topRow = dashboard->findChild<QLabel *>(QStringLiteral("topApps.row0"));
    // The rail's entries are named by their place among the shown tabs.
    int requestsAt = -1;
    const QList<HomeTabEntry> tabs = visibleHomeTabs(store, *findStateDevice(store, kPc));
    for (int i = 0; i < tabs.size(); ++i)
        requestsAt = tabs.at(i).tab == HomeTab::requests ? i : requestsAt;
    QPointer<QWidget> requestsTab = home->findChild<QWidget *>(QStringLiteral("rail.nav%1").arg(requestsAt));
    QVERIFY(statusCard && statusLine && screenTime && topRow);
    QVERIFY(requestsTab && sideRow && homeTopBar);
    const int buildsBefore = dashboard->sectionBuilds();
    const S &s = currentCatalogue();

    auto unchanged = [&] {
        return bar->value() == scrolled && QApplication::focusWidget() == focused && focused->hasFocus()
            && field->text() == (inField ? QStringLiteral("Minecraft") : QString())
            && (!inField || (field->cursorPosition() == 6 && field->selectedText() == QStringLiteral("necr")));
    };

    // 1. A status: the device locked by its downtime.
    QJsonObject status = fx->service->state().device(kPc).value(QLatin1String("status")).toObject();
    status.insert(QStringLiteral("lastSeen"), isoAgo(20));
    status.insert(QStringLiteral("locked"), true);
    status.insert(QStringLiteral("lockReason"), QStringLiteral("schedule"));
    QVERIFY(fx->pushAndSettle(*session, compact({{"t", "status"}, {"deviceId", kPc}, {"status", status}})));
    QCOMPARE(labelText(dashboard, "statusCard.statusLine"), s.deviceDowntimeInProgress());
    QVERIFY(unchanged());

    // 2. A usage change: more time today, another app on top.
    status.insert(QStringLiteral("todayMin"), 95);
    status.insert(QStringLiteral("todayTopApps"), QJsonObject{{"Minecraft", 30}, {"Google Chrome", 65}});
    QVERIFY(fx->pushAndSettle(*session, compact({{"t", "status"}, {"deviceId", kPc}, {"status", status}})));
    QVERIFY(labelText(dashboard, "statusCard.usageLine").contains(formatShortDuration(95)));
    QCOMPARE(labelText(dashboard, "topApps.row0"), QStringLiteral("Google Chrome"));
    QCOMPARE(labelText(dashboard, "topApps.row0.value"), formatShortDuration(65));
    QVERIFY(unchanged());

    // 3. A new request from this device: its row on the dashboard, its count on the tab.
    const QJsonObject request{{"kind", "time"}, {"id", "req-pc"}, {"device_id", kPc}, {"minutes", 30}};
    QVERIFY(fx->pushAndSettle(*session, compact({{"t", "request"}, {"request", request}})));
    QWidget *requestRow = nullptr;
    for (auto *chevron : dashboard->findChildren<QLabel *>()) {
        if (chevron->objectName().endsWith(QLatin1String(".chevron")))
            requestRow = chevron->parentWidget();
    }
    QVERIFY(requestRow);
    QTRY_COMPARE(requestsTab->findChild<QLabel *>(requestsTab->objectName() + QStringLiteral(".badge"))->text(), QStringLiteral("2"));
    // A new row above the end keeps the page where the parent left it.
    QVERIFY(unchanged());

    // The same objects: nothing around the dashboard was built again, and
    // on it only the request row is new; the status card kept its labels.
    QVERIFY(homeTopBar && sideRow && requestsTab);
    QVERIFY(statusCard && statusLine && screenTime && topRow);
    QCOMPARE(dashboard->findChild<QWidget *>(QStringLiteral("statusCard")), statusCard.data());
    QCOMPARE(dashboard->findChild<QWidget *>(QStringLiteral("rule.screenTime")), screenTime.data());
    QCOMPARE(dashboard->findChild<QWidget *>(QStringLiteral("runningApps")), runningApps.data());
    QCOMPARE(dashboard->sectionBuilds(), buildsBefore + 1);
    int gone = 0;
    QStringList goneNames;
    for (int i = 0; i < before.size(); ++i) {
        if (before.at(i).isNull() || !dashboard->isAncestorOf(before.at(i))) {
            ++gone;
            goneNames << beforeNames.at(i);
        }
    }
    QVERIFY2(gone == 0, qPrintable(goneNames.join(QStringLiteral(", "))));

    window.close();
    session->close();
    setHomeTabContent(HomeTab::overview, {});
}

void TestDashboardInPlace::switchingDeviceKeepsTheHomeScreen()
{
    std::unique_ptr<SignedInSession> session = seededSession();
    QVERIFY(session);
    FamilyStore &store = session->store();
    const QString first = store.state().devices.at(0).id;
    const QString other = store.state().devices.at(1).id;
    store.selectDevice(first);

    HomeScreen home(*session);
    home.resize(1100, 700);
    home.show();
    QVERIFY(QTest::qWaitForWindowExposed(&home));
    QPointer<DeviceDashboard> dashboard = home.findChild<DeviceDashboard *>();
    QVERIFY(dashboard);
    QList<QPointer<QWidget>> around;
    for (QWidget *w : home.findChildren<QWidget *>()) {
        if (w != dashboard && !dashboard->isAncestorOf(w))
            around.append(w);
    }
    QPointer<QWidget> title = home.findChild<QWidget *>(QStringLiteral("homeTitle"));
    const QString firstTitle = title->property("text").toString();

    // The parent picks the other device in the side panel.
    const auto selected = [&home](const QString &id) {
        return home.findChild<QWidget *>(QStringLiteral("rail.device.") + id)->property("kind").toString().contains(u"selected");
    };
    auto *row = home.findChild<QWidget *>(QStringLiteral("rail.device.") + other);
    QVERIFY(row);
    QTest::mouseClick(row, Qt::LeftButton);
    QCOMPARE(store.state().selectedDeviceId, std::optional<QString>(other));
    QTRY_COMPARE(dashboard->deviceId(), other);
    QVERIFY(selected(other));
    QVERIFY(!selected(first));
    QVERIFY(title->property("text").toString() != firstTitle);

    // The same page shows the other device, and nothing around it was built again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(home.findChild<DeviceDashboard *>(), dashboard.data());
    int gone = 0;
    for (const QPointer<QWidget> &w : around)
        gone += w.isNull() ? 1 : 0;
    QCOMPARE(gone, 0);
    session->close();
    setHomeTabContent(HomeTab::overview, {});
}

// After a switch the status card's kept buttons and the child's rows act on
// the device and child shown, not on the ones they were first made for.
void TestDashboardInPlace::switchedActionsActOnTheShownDevice()
{
    std::unique_ptr<SignedInSession> session = seededSession();
    QVERIFY(session);
    FamilyStore &store = session->store();
    const QString first = store.state().devices.at(0).id;
    const QString other = store.state().devices.at(1).id;
    const QString otherChild = store.state().devices.at(1).childName;
    store.selectDevice(first);

    HomeScreen home(*session);
    home.resize(1100, 900);
    home.show();
    QVERIFY(QTest::qWaitForWindowExposed(&home));
    auto *dashboard = home.findChild<DeviceDashboard *>();
    QVERIFY(dashboard);
    QPointer<QPushButton> lock = dashboard->findChild<QPushButton *>(QStringLiteral("statusCard.lock"));
    QVERIFY(lock);
    store.selectDevice(other);
    QTRY_COMPARE(dashboard->deviceId(), other);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The lock button is the same object, now for the other device.
    QCOMPARE(dashboard->findChild<QPushButton *>(QStringLiteral("statusCard.lock")), lock.data());
    const auto puts = [&](const QString &id) {
        int n = 0;
        for (const FamilyRequest &r : fx->service->requests())
            n += r.method == "PUT" && r.path == QStringLiteral("/v1/devices/%1/policy").arg(id);
        return n;
    };
    const int firstBefore = puts(first);
    const int otherBefore = puts(other);
    lock->click();
    QTRY_COMPARE(puts(other), otherBefore + 1);
    QCOMPARE(puts(first), firstBefore);
    if (auto *add = dashboard->findChild<QPushButton *>(QStringLiteral("addDeviceForChild")))
        QCOMPARE(add->text(), currentCatalogue().deviceAdd() + QStringLiteral(" · ") + otherChild.trimmed());
    if (auto *text = dashboard->findChild<QLabel *>(QStringLiteral("lockAll.text")))
        QVERIFY(text->text().contains(otherChild));
    session->close();
    setHomeTabContent(HomeTab::overview, {});
}

// From a computer to a phone the rule cards are the same objects showing
// the phone's rules, as a page built for the phone shows them, and the
// focused switch keeps the focus; an iPhone, whose rules are other cards,
// gets its own.
void TestDashboardInPlace::switchingKeepsRuleCardsOfTheSameKind()
{
    ServiceClient client([]() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("test"); });
    SignedInSession session(client);
    FamilyStore &store = session.store();
    QJsonObject phone = dashboardfamily::phone();
    // Other rules than the computer's: web filter and power alerts off.
    QJsonObject policy = phone.value(QLatin1String("policy")).toObject();
    policy.insert(QStringLiteral("web"), QJsonObject{{"enabled", false}, {"level", "strict"}});
    policy.insert(QStringLiteral("notify"), QJsonObject{{"powerOn", false}, {"powerOff", false}});
    phone.insert(QStringLiteral("policy"), policy);
    dashboardfamily::fill(store, {dashboardfamily::computer(), phone, dashboardfamily::iphone()});
    const ChildDevice pc = store.state().devices.at(0);
    registerDeviceDashboard();
    store.selectDevice(pc.id);

    QWidget window;
    window.resize(1100, 800);
    auto *column = new QVBoxLayout(&window);
    auto *home = new HomeScreen(session, &window);
    column->addWidget(home);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto *dashboard = home->findChild<DeviceDashboard *>();
    QVERIFY(dashboard);
    QPointer<QWidget> screenTime = dashboard->findChild<QWidget *>(QStringLiteral("rule.screenTime"));
    QPointer<QWidget> power = dashboard->findChild<QWidget *>(QStringLiteral("rule.power"));
    auto *web = dashboard->findChild<QAbstractButton *>(QStringLiteral("rule.web.switch"));
    QVERIFY(screenTime && power && web);
    QVERIFY(web->isChecked());
    const S &s = currentCatalogue();
    const auto cardTexts = [&](const char *name) {
        QStringList texts;
        for (QLabel *label : dashboard->findChild<QWidget *>(QLatin1String(name))->findChildren<QLabel *>())
            texts << label->text();
        return texts;
    };
    QCOMPARE(labelText(dashboard, "rule.power.subtitle"), s.powerAlertWhenOn());
    QVERIFY(cardTexts("rule.password").contains(s.computerPasswordTitle()));
    web->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), web);
    const QStringList computerTexts = ruleCardTexts(dashboard);

    // The page a dashboard built for a device shows.
    const auto builtFor = [&](const ChildDevice &device) {
        DeviceDashboard fresh(session, device, {});
        fresh.resize(1000, 800);
        fresh.show();
        return ruleCardTexts(&fresh);
    };

    store.selectDevice(store.state().devices.at(1).id);
    QTRY_COMPARE(dashboard->deviceId(), store.state().devices.at(1).id);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(dashboard->findChild<QWidget *>(QStringLiteral("rule.screenTime")), screenTime.data());
    QCOMPARE(dashboard->findChild<QWidget *>(QStringLiteral("rule.power")), power.data());
    QCOMPARE(dashboard->findChild<QAbstractButton *>(QStringLiteral("rule.web.switch")), web);
    QVERIFY(!web->isChecked());
    QCOMPARE(QApplication::focusWidget(), web);
    QCOMPARE(labelText(dashboard, "rule.web.subtitle"), s.commonOff());
    QCOMPARE(labelText(dashboard, "rule.power.subtitle"), s.commonOff());
    QCOMPARE(labelText(dashboard, "rule.power.state"), s.commonOff());
    QVERIFY(cardTexts("rule.password").contains(s.computerPasswordDeviceLabel()));
    const QStringList phoneTexts = ruleCardTexts(dashboard);
    QCOMPARE(phoneTexts, builtFor(store.state().devices.at(1)));
    QVERIFY(phoneTexts != computerTexts);

    // An iPhone: no apps or power cards, its own cards.
    store.selectDevice(store.state().devices.at(2).id);
    QTRY_COMPARE(dashboard->deviceId(), store.state().devices.at(2).id);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(screenTime.isNull());
    QVERIFY(power.isNull());
    QVERIFY(!dashboard->findChild<QWidget *>(QStringLiteral("rule.apps")));
    QCOMPARE(ruleCardTexts(dashboard), builtFor(store.state().devices.at(2)));

    // Back to the computer: its values again.
    store.selectDevice(pc.id);
    QTRY_COMPARE(dashboard->deviceId(), pc.id);
    QCOMPARE(ruleCardTexts(dashboard), computerTexts);
    window.close();
    session.close();
    setHomeTabContent(HomeTab::overview, {});
}

QTEST_MAIN(TestDashboardInPlace)
#include "tst_dashboard_in_place.moc"

// The cards a device shows and the next one does not (protection, missing
// permissions, issue rows; top apps the other way round) wait off the page
// and come back for the next device that shows them, which then looks as
// a page built for it; the location and running-apps cards stay, and every
// kept card's buttons act on the device shown.
void TestDashboardInPlace::switchingKeepsCardsThatComeAndGo()
{
    ServiceClient client([]() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("test"); });
    SignedInSession session(client);
    FamilyStore &store = session.store();
    // A computer, a phone and a tablet with issues, twice.
    dashboardfamily::fill(store, dashboardfamily::family(6));
    const QString tablet = store.state().devices.at(2).id;
    const QString computer = store.state().devices.at(3).id;
    const QString otherTablet = store.state().devices.at(5).id;
    registerDeviceDashboard();
    store.selectDevice(tablet);

    QWidget window;
    window.resize(1100, 800);
    auto *column = new QVBoxLayout(&window);
    column->addWidget(new HomeScreen(session, &window));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *dashboard = window.findChild<DeviceDashboard *>();
    QVERIFY(dashboard);
    const QStringList kept{"protectionCard", "missingPermissionsCard", "issue0", "locationCard", "runningAppsCard"};
    QList<QPointer<QWidget>> cards;
    for (const QString &name : kept) {
        cards << dashboard->findChild<QWidget *>(name);
        QVERIFY2(cards.last(), qPrintable(name));
    }
    QVERIFY(!dashboard->findChild<QWidget *>(QStringLiteral("topAppsCard")));

    // The computer: the tablet's cards are off the page, its own top apps on.
    store.selectDevice(computer);
    QTRY_COMPARE(dashboard->deviceId(), computer);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QString &name : {QStringLiteral("protectionCard"), QStringLiteral("missingPermissionsCard"), QStringLiteral("issue0")})
        QVERIFY2(!dashboard->findChild<QWidget *>(name), qPrintable(name));
    QVERIFY(dashboard->findChild<QWidget *>(QStringLiteral("topAppsCard")));
    QVERIFY(dashboard->findChild<QLabel *>(QStringLiteral("app.minecraft.exe")));

    // The other tablet: the same cards again, showing what a page built for it shows.
    store.selectDevice(otherTablet);
    QTRY_COMPARE(dashboard->deviceId(), otherTablet);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (int i = 0; i < kept.size(); ++i) {
        QVERIFY2(cards.at(i), qPrintable(kept.at(i)));
        QCOMPARE(dashboard->findChild<QWidget *>(kept.at(i)), cards.at(i).data());
    }
    QVERIFY(!dashboard->findChild<QWidget *>(QStringLiteral("topAppsCard")));
    QVERIFY(!dashboard->findChild<QLabel *>(QStringLiteral("app.minecraft.exe"))
            || !dashboard->findChild<QLabel *>(QStringLiteral("app.minecraft.exe"))->isVisibleTo(dashboard));
    const ChildDevice shown = *store.state().device(otherTablet);
    {
        DeviceDashboard fresh(session, shown, {});
        fresh.resize(dashboard->size());
        fresh.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fresh));
        QCOMPARE(shownTexts(dashboard), shownTexts(&fresh));
    }

    // The kept cards' buttons ask the tablet shown, not the one they were built for.
    QStringList started;
    connect(&dashboard->actions(), &DeviceActionRunner::changed, this, [&](const QString &key) { started << key; });
    const QString permission = missingPermissions(shown.status).first();
    auto *ask = dashboard->findChild<QPushButton *>(QStringLiteral("perm.") + permission + QStringLiteral(".ask"));
    QVERIFY(ask);
    ask->click();
    QTRY_VERIFY(started.contains(askPermissionKey(otherTablet, permission)));
    QVERIFY(!started.contains(askPermissionKey(tablet, permission)));
    window.close();
    session.close();
    setHomeTabContent(HomeTab::overview, {});
}
