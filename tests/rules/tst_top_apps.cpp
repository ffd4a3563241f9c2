// A tap on one of today's most-used apps on the device dashboard: the
// sheet's choices, the block it saves and the app rules page it opens.
#include "app/devices/device_dashboard.h"
#include "app/kit/process_display_name.h"
#include "app/l10n/current_catalogue.h"
#include "app/rules/app_rules_screen.h"
#include "app/service/family_store.h"
#include "tests/rules/rules_fixture.h"
#include "tests/service/store_edits.h"

#include <QJsonArray>
#include <QLabel>
#include <QTest>

namespace {

const QString kPc = QStringLiteral("dev-pc-minh");

} // namespace

class TestTopApps : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<RulesFixture> f;

    bool show() { return f->showDashboard(kPc) && f->find<QWidget>("topApps.row0"); }
    // Taps the top-apps row of that key.
    bool tap(const QString &key)
    {
        const QString name = processDisplayName(key, f->store->state().device(kPc)->policy.apps.customApps);
        for (int i = 0; i < 5; ++i) {
            auto *row = f->find<QLabel>(QStringLiteral("topApps.row%1").arg(i));
            if (row && row->text().endsWith(name)) {
                RulesFixture::scrollTo(row);
                QTest::mouseClick(row, Qt::LeftButton);
                return true;
            }
        }
        return false;
    }
    void setApps(bool enabled, std::set<QString> blocked)
    {
        ChildDevice d = *f->store->state().device(kPc);
        d.policy.apps.enabled = enabled;
        d.policy.apps.blockedApps = std::move(blocked);
        f->store->upsertDevice(d);
    }

private Q_SLOTS:
    void initTestCase()
    {
        f = std::make_unique<RulesFixture>();
        QVERIFY(f->isValid());
    }
    void cleanupTestCase() { f.reset(); }
    void init() { QVERIFY(f->reset()); }

    // Block: a built-in app gets only its id, an unknown one a custom entry
    // named by its program; the app rules turn on.
    void blockATopApp_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("custom");
        QTest::newRow("built-in app") << "minecraft" << false;
        QTest::newRow("unknown program") << "chrome.exe" << true;
    }
    void blockATopApp()
    {
        QFETCH(QString, key);
        QFETCH(bool, custom);
        setApps(false, {});
        QVERIFY(show());
        QVERIFY(tap(key));
        QTRY_VERIFY(f->find<QWidget>("topAppSheet"));
        QVERIFY(f->find<QWidget>("topAppSheet.limit"));
        QVERIFY(f->click("topAppSheet.block"));
        QTRY_COMPARE(f->puts(kPc).size(), 1);
        const QJsonObject apps = f->puts(kPc).last().value("apps").toObject();
        QVERIFY(apps.value("enabled").toBool());
        QCOMPARE(RulesFixture::texts(apps.value("blockedApps")), QStringList{key});
        const QJsonArray customs = apps.value("customApps").toArray();
        QCOMPARE(customs.size(), custom ? 1 : 0);
        if (custom)
            QCOMPARE(RulesFixture::texts(customs.first().toObject().value("windowsProcesses")), QStringList{key});
        const QString name = processDisplayName(key, {});
        QTRY_COMPARE(f->snackText(), currentCatalogue().rulesBlockedItem(name));
    }

    // A blocked app offers only the limit, which opens the app rules page;
    // a block kept while the app rules are off does not count.
    void blockedAppOffersTheLimit_data()
    {
        QTest::addColumn<bool>("rulesOn");
        QTest::newRow("app rules on") << true;
        QTest::newRow("app rules off") << false;
    }
    void blockedAppOffersTheLimit()
    {
        QFETCH(bool, rulesOn);
        setApps(rulesOn, {"minecraft"});
        QVERIFY(show());
        QVERIFY(tap("minecraft"));
        QTRY_VERIFY(f->find<QWidget>("topAppSheet"));
        QCOMPARE(f->find<QWidget>("topAppSheet.block") != nullptr, !rulesOn);
        QVERIFY(f->click("topAppSheet.limit"));
        QTRY_VERIFY(f->find<AppRulesScreen>("appRulesScreen"));
        QVERIFY(f->puts(kPc).isEmpty());
        f->find<AppRulesScreen>("appRulesScreen")->close();
    }

    void viewOnlyMemberHasNoSheet()
    {
        editFamily(*f->store, [](FamilyState &s) { s.role = MemberRole::view; });
        QVERIFY(show());
        QVERIFY(tap("minecraft"));
        QTest::qWait(100);
        QVERIFY(!f->find<QWidget>("topAppSheet"));
        editFamily(*f->store, [](FamilyState &s) { s.role = MemberRole::owner; });
    }
};

QTEST_MAIN(TestTopApps)
#include "tst_top_apps.moc"
