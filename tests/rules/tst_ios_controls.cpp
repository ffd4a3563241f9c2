/*
 * Drives an IosControlsScreen against a service double and checks the policy that the double
 * receives. A test hands raw JSON for the policy's "ios" object to open(), works the controls by
 * object name or setter, waits for the put count to move and reads the last put. Puts arrive
 * asynchronously, so the counts are polled. The fixture x is shared by the tests, so open() resets
 * the service before it installs the device, and a test that changes the family role puts it back.
 */
#include "app/kit/device_rule_screens.h"
#include "app/rules/ios_controls_screen.h"
#include "app/rules/time_slot_editor_screen.h"
#include "tests/rules/study_time_fixture.h"
#include "tests/service/store_edits.h"

#include <QCheckBox>
#include <QJsonDocument>
#include <QPushButton>

namespace {

const QString iphone = QStringLiteral("dev-iphone-lan");

// The status reports groups g1 and g2, while the rules sit in the policy under "ios". A rule keyed
// by another id, such as "old", therefore belongs to a group the phone no longer reports.
QJsonObject iphoneDevice(const QJsonObject &ios)
{
    return QJsonObject{{"id", iphone}, {"name", "Lan's iPhone"}, {"childName", "Lan"}, {"platform", "ios"},
                       {"policy", QJsonObject{{"dailyLimitMin", 120}, {"ios", ios}}},
                       {"status", QJsonObject{{"lastSeen", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
                                              {"iosGroups", QJsonArray{QJsonObject{{"id", "g1"}, {"name", "Games"}},
                                                                       QJsonObject{{"id", "g2"}, {"name", "Social"}}}}}}};
}

} // namespace

class TestIosControls : public QObject {
    Q_OBJECT
    StudyTimeFixture x;

    // The order matters: the device must be in the double before loadFamily() runs, or the session
    // would not know the iPhone when the screen is built. ensureBuilt() creates the controls at
    // once, so callers can look up children without waiting. The caller deletes the returned
    // screen.
    IosControlsScreen *open(const char *ios)
    {
        x.f->resetService();
        x.player = std::make_unique<ChildDevicePlayer>(*x.f->service);
        x.player->playEveryDevice();
        x.f->service->state().setDevice(iphoneDevice(QJsonDocument::fromJson(ios).object()));
        tlmtest::runTask(x.f->session->family().loadFamily());
        auto *screen = new IosControlsScreen(*x.f->session, iphone, x.f->root.get());
        screen->resize(600, 700);
        screen->show();
        screen->ensureBuilt();
        return screen;
    }
    // The lookup takes two steps because the lock boxes share the name "ios.locked" and differ
    // only by the frame around them. The group must be one the screen shows, since the frame is
    // dereferenced.
    QCheckBox *lockOf(IosControlsScreen *screen, const char *group)
    {
        return screen->findChild<QFrame *>(QStringLiteral("ios.group:") + QLatin1String(group))->findChild<QCheckBox *>("ios.locked");
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(x.start()); }

    // One group's change keeps the other rules, those of groups no longer
    // reported, and keys the screen does not know.
    void oneGroupKeepsTheRest()
    {
        IosControlsScreen *screen = open(R"({"call":{"number":"+84"},"groups":{"g2":{"limitMin":30},"old":{"locked":true}}})");
        // g1 has no entry under "groups", which reads as unlocked.
        QVERIFY(!lockOf(screen, "g1")->isChecked());
        lockOf(screen, "g1")->click();
        QTRY_COMPARE(x.puts(iphone), 1);
        const QJsonObject ios = x.lastPut(iphone).value("ios").toObject();
        QCOMPARE(ios.value("call").toObject().value("number").toString(), QStringLiteral("+84"));
        const QJsonObject groups = ios.value("groups").toObject();
        QCOMPARE(groups.value("g1").toObject().value("locked").toBool(), true);
        QCOMPARE(groups.value("g2").toObject().value("limitMin").toInt(), 30);
        QCOMPARE(groups.value("old").toObject().value("locked").toBool(), true);
        delete screen;
    }

    // Two toggles in a row both reach the double.
    void twoTogglesBothArrive()
    {
        // The two clicks follow each other with no wait, so the second put has to build on the
        // first change and not on the policy loaded by open(). That is why the last put must hold
        // both.
        IosControlsScreen *screen = open(R"({"groups":{}})");
        lockOf(screen, "g1")->click();
        screen->findChild<QCheckBox *>("ios.denyInstall")->click();
        QTRY_COMPARE(x.puts(iphone), 2);
        const QJsonObject ios = x.lastPut(iphone).value("ios").toObject();
        QCOMPARE(ios.value("groups").toObject().value("g1").toObject().value("locked").toBool(), true);
        QCOMPARE(ios.value("denyInstall").toBool(), true);
        // The double's stored policy must settle on that same object, so no earlier put may land
        // after it.
        QTRY_COMPARE(x.f->service->state().device(iphone).value("policy").toObject().value("ios").toObject(), ios);
        delete screen;
    }

    // No limit and no slots: limitMin and windows go, locked stays.
    void limitNoneKeepsLocked()
    {
        IosControlsScreen *screen = open(
            R"({"groups":{"g1":{"locked":true,"limitMin":45,"windows":[{"days":[1,2],"start":"19:00","end":"20:30"},{"days":[3],"start":"7pm","end":"x"}]}}})");
        screen->findChild<QFrame *>("ios.group:g1")->findChild<QPushButton *>("ios.limit")->click();
        TimeSlotEditorScreen *editor = nullptr;
        // The editor is searched through the fixture and not under the screen, and the lambda
        // keeps the pointer it finds for the steps below.
        QVERIFY(QTest::qWaitFor([&] { return (editor = x.f->find<TimeSlotEditorScreen>("timeSlotEditor")) != nullptr; }, 20000));
        // The slot that does not parse is skipped.
        QCOMPARE(editor->slots().size(), 1);
        QCOMPARE(editor->limit(), std::optional<int>(45));
        editor->setLimit(std::nullopt);
        editor->removeScheduleSlot(0);
        editor->findChild<QPushButton *>("slots.save")->click();
        QTRY_COMPARE(x.puts(iphone), 1);
        const QJsonObject rule = x.lastPut(iphone).value("ios").toObject().value("groups").toObject().value("g1").toObject();
        // Comparing the whole object shows that the two keys are gone and not left as null or an
        // empty list. The slot that did not parse goes with them.
        QCOMPARE(rule, (QJsonObject{{"locked", true}}));
        delete screen;
    }

    void viewOnlyMemberSendsNothing()
    {
        IosControlsScreen *screen = open(R"({"groups":{}})");
        // The role changes after open(), because open() loads the family again. rebuild() then
        // makes the controls follow the new role.
        editFamily(*x.f->store, [](FamilyState &s) { s.role = MemberRole::view; });
        screen->rebuild();
        QVERIFY(!lockOf(screen, "g1")->isEnabled());
        // The setters are called directly because a disabled box ignores clicks; sending has to be
        // stopped behind the controls as well.
        screen->setIosGroupLocked(QStringLiteral("g1"), true);
        screen->setIosSwitch(QStringLiteral("allowOnly"), true);
        // A put that must not happen cannot be polled for, so the test gives it a fixed time to
        // show up.
        QTest::qWait(200);
        QCOMPARE(x.puts(iphone), 0);
        editFamily(*x.f->store, [](FamilyState &s) { s.role = MemberRole::owner; });
        delete screen;
    }

    // A group list that is not an object reads as empty; nothing fails.
    void groupsNotAnObject()
    {
        // QJsonValue::toObject() gives an empty object for a list, so both groups start unlocked.
        // The neighbouring noPrivate key is still read.
        IosControlsScreen *screen = open(R"({"groups":[1,2],"noPrivate":true})");
        QVERIFY(!lockOf(screen, "g1")->isChecked());
        QVERIFY(screen->findChild<QCheckBox *>("ios.noPrivate")->isChecked());
        lockOf(screen, "g2")->click();
        QTRY_COMPARE(x.puts(iphone), 1);
        // The put must carry an object again: if the list had been kept, toObject() would be empty
        // and "g2" missing.
        QVERIFY(x.lastPut(iphone).value("ios").toObject().value("groups").toObject().contains("g2"));
        delete screen;
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestIosControls test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ios_controls.moc"
