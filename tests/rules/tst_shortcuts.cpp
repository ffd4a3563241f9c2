/*
 * Runs two short ways of changing a device's rules, blocking an app by a direct call and picking
 * the device's language in a dialog, and reads the result from the last recorded save. One fixture
 * is started once and reset before each data row. The view-only test changes the family role in
 * the shared store and puts it back at its end.
 */
#include "app/devices/device_commands.h"
#include "app/kit/access_rules.h"
#include "app/kit/language_choice.h"
#include "app/kit/device_rule_screens.h"
#include "app/rules/device_language_dialog.h"
#include "app/service/app_catalogue.h"
#include "app/service/device_status.h"
#include "tests/rules/study_time_fixture.h"
#include "tests/service/store_edits.h"

#include <QPushButton>

namespace {

const QString pc = QStringLiteral("dev-pc-minh");

} // namespace

class TestShortcuts : public QObject {
    Q_OBJECT
    StudyTimeFixture x;

private Q_SLOTS:
    void initTestCase() { QVERIFY(x.start()); }
    void init() { x.reset(); }

    // Blocking a top app: an unknown one gets a custom entry, a built-in
    // one only its id (its programs are the catalogue's).
    void blockingATopApp_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("custom");
        QTest::newRow("unknown app") << "zz_game" << true;
        QTest::newRow("built-in app") << "roblox" << false;
    }
    void blockingATopApp()
    {
        QFETCH(QString, id);
        QFETCH(bool, custom);
        // The recorded save is read on the next line without waiting, so runTask has to return
        // only after the task has finished.
        tlmtest::runTask(addAppToDeviceRules(*x.f->session, pc, ProcessEntry{id, id, id}));
        const QJsonObject apps = x.lastPut(pc).value("apps").toObject();
        QVERIFY(apps.value("enabled").toBool());
        QVERIFY(apps.value("blockedApps").toArray().contains(id));
        // Searches customApps for the id: zz_game must be found there, while roblox must be in
        // blockedApps only.
        bool listed = false;
        for (const QJsonValue &c : apps.value("customApps").toArray())
            listed |= c.toObject().value("id").toString() == id;
        QCOMPARE(listed, custom);
    }

    void languageOrder()
    {
        QStringList names;
        for (const QString &code : childAppLanguageOrder())
            names << nativeLanguageName(code);
        // The order is fixed by hand here: names in Latin letters come first, then the other
        // scripts.
        QCOMPARE(names, (QStringList{"Bahasa Indonesia", "Deutsch", "English", "Español", "Français", "Português",
                                     "Tiếng Việt", "Русский", "العربية", "ไทย", "中文", "日本語", "한국어"}));
    }

    // The first entry removes "language"; a code is saved as it is.
    void languageChoice_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("saved");
        QTest::newRow("the device's own") << "language:" << "";
        QTest::newRow("German") << "language:de" << "de";
    }
    void languageChoice()
    {
        QFETCH(QString, entry);
        QFETCH(QString, saved);
        // Starts from Vietnamese, so that both the removal and the change to German can be seen in
        // the saved body.
        x.reset(pc, [](QJsonObject &p) { p.insert("language", "vi"); });
        deviceScreen(deviceRuleScreens::deviceLanguage)(*x.f->session, pc, x.f->root.get());
        QWidget *dialog = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (dialog = x.f->find("deviceLanguage")) != nullptr; }, 20000));
        // Counted once the dialog is open, so that the one extra save belongs to the click.
        const int before = x.puts(pc);
        // The entry's object name holds the code: "language:de" saves "de", and "language:" with
        // nothing behind it removes the key.
        dialog->findChild<QPushButton *>(entry)->click();
        QTRY_COMPARE(x.puts(pc), before + 1);
        if (saved.isEmpty())
            QVERIFY(!x.lastPut(pc).contains("language"));
        else
            QCOMPARE(x.lastPut(pc).value("language").toString(), saved);
    }

    void viewOnlyGetsTheTextAndNoDialog()
    {
        editFamily(*x.f->store, [](FamilyState &s) { s.role = MemberRole::view; });
        deviceScreen(deviceRuleScreens::deviceLanguage)(*x.f->session, pc, x.f->root.get());
        QTRY_COMPARE(x.f->snackText(), featureDeniedText());
        // A dialog that opened late would slip past an immediate check.
        QTest::qWait(100);
        QVERIFY(!x.f->find("deviceLanguage"));
        editFamily(*x.f->store, [](FamilyState &s) { s.role = MemberRole::owner; });
    }
};

// The application is created before the test object, whose fixture member is built along with it
// and works with widgets. Locals are destroyed in reverse, so the fixture also goes before the
// application.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestShortcuts test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shortcuts.moc"
