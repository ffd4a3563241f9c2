// Policies the app did not write itself open on the rules pages with the
// defaults of what cannot be read, never a crash.
#include "app/rules/schedules_screen.h"
#include "app/rules/web_filter_screen.h"
#include "app/service/family_store.h"
#include "app/service/web_filter_rules.h"
#include "tests/rules/rules_fixture.h"

#include <QAbstractButton>
#include <QJsonDocument>
#include <QLabel>
#include <QTest>

namespace {

// The id under which the odd device is added, opened and looked up in the store.
const QString kId = QStringLiteral("dev-odd");

// The policy is given as JSON text so that it can hold values of the wrong type. Text that does
// not parse becomes an empty policy, so a typo in a row would test the defaults instead of the odd
// values.
QJsonObject deviceWith(const QString &policyJson)
{
    return {{"id", kId},
            {"name", "Odd laptop"},
            {"childName", "Minh"},
            {"platform", "windows"},
            {"familyId", "fam-nguyen"},
            {"policy", QJsonDocument::fromJson(policyJson.toUtf8()).object()},
            {"status", QJsonObject{{"lastSeen", QDateTime::currentDateTimeUtc().toString(Qt::ISODate)}}}};
}

} // namespace

// Feeds policies with odd members to the pages by way of a device, then checks by object name
// which widgets are shown and checked. All tests share one fixture, and screens are closed between
// pages and after every test.
class TestBadPolicies : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<RulesFixture> f;

    bool shown(const QString &name) const { return f->find<QWidget>(name) != nullptr; }
    // A button that is not there counts as unchecked.
    bool checked(const QString &name) const
    {
        auto *b = f->find<QAbstractButton>(name);
        return b && b->isChecked();
    }
    void closeAll()
    {
        // Works on a list taken beforehand, so closing a screen does not disturb the loop; screens
        // already finished are skipped. The short wait lets the closing run its course.
        for (Screen *s : f->root->findChildren<Screen *>()) {
            if (!s->isFinished())
                s->close();
        }
        QTest::qWait(20);
    }

private Q_SLOTS:
    void initTestCase()
    {
        f = std::make_unique<RulesFixture>();
        QVERIFY(f->isValid());
    }
    void cleanupTestCase() { f.reset(); }
    void init() { QVERIFY(f->reset()); }
    void cleanup() { closeAll(); }

    void opens_data()
    {
        QTest::addColumn<QString>("policy");
        QTest::addColumn<QStringList>("shownNames");
        QTest::addColumn<QStringList>("checkedNames");
        QTest::addColumn<QStringList>("uncheckedNames");
        // Each wrong value falls back by itself: level 3 gives moderate, "no" leaves safe search
        // on, and "yes" leaves the filter off. Among the site limits "ten" is dropped and 15 is
        // kept, so b.example shows and a.example does not.
        QTest::newRow("web with wrong-typed members")
            << R"({"web": {"enabled": "yes", "level": 3, "blockList": "x.com", "allowList": {"a": 1},
                 "forceSafeSearch": "no", "blockShorts": 1, "siteLimits": {"a.example": "ten", "b.example": 15},
                 "youtubeChannels": 5, "customCategories": "social"}})"
            << QStringList{"webFilter.site.b.example", "webFilter.categories"}
            << QStringList{"webFilter.level.moderate", "webFilter.safeSearch", "webFilter.otherBrowsers"}
            << QStringList{"webFilter.enabled", "video.shorts"};
        // A slot with an unreadable time is dropped alone. For a.example none is left, so the site
        // does not show; b.example keeps 08:00 to 09:00.
        QTest::newRow("site windows with an unreadable time")
            << R"({"web": {"enabled": true, "siteWindows": {"a.example": [{"days": [1], "start": "25:00", "end": "26:00"}],
                 "b.example": [{"days": [1], "start": "08:00", "end": "09:00"}, {"days": [2], "start": "x", "end": "09:00"}]}}})"
            << QStringList{"webFilter.site.b.example"} << QStringList{"webFilter.enabled"} << QStringList{};
        // One custom app has no program lists and the other not even a name; the web filter must
        // still open with its own values intact.
        QTest::newRow("custom apps without their lists")
            << R"({"apps": {"enabled": true, "blockedApps": ["custom_2"], "customApps": [{"id": "custom_1", "name": "Game"},
                 {"id": "custom_2"}]}, "web": {"enabled": true, "blockList": ["game.example"]}})"
            << QStringList{"webFilter.blocked.game.example"} << QStringList{"webFilter.enabled"} << QStringList{};
        // A text in place of the object counts as no web rules, so the defaults show.
        QTest::newRow("web not an object") << R"({"web": "strict"})" << QStringList{"webFilter.categories"}
                                           << QStringList{"webFilter.level.moderate"} << QStringList{"webFilter.enabled"};
    }
    void opens()
    {
        QFETCH(QString, policy);
        QFETCH(QStringList, shownNames);
        QFETCH(QStringList, checkedNames);
        QFETCH(QStringList, uncheckedNames);
        QVERIFY(f->addDevice(deviceWith(policy)));
        QVERIFY(f->openEditor("webFilter", kId));
        for (const QString &name : shownNames)
            QVERIFY2(shown(name), qPrintable(name));
        for (const QString &name : checkedNames)
            QVERIFY2(checked(name), qPrintable(name));
        for (const QString &name : uncheckedNames)
            QVERIFY2(!checked(name), qPrintable(name));
        // No row leaves a.example with a readable limit or slot, so this holds for all of them.
        QVERIFY(!shown("webFilter.site.a.example"));
        // The blocked-domain set of the reports reads it too.
        const QSet<QString> blocked = effectiveBlockedDomains(f->store->state().device(kId)->policy);
        Q_UNUSED(blocked);
        // The web filter goes first, so that the next lookups find widgets of the schedules page.
        closeAll();
        QVERIFY(f->openEditor("schedules", kId));
        // None of the policies has a "schedules" member, so the page shows its empty state.
        QVERIFY(shown("schedules.empty"));
    }

    void schedulesWithDaysOutOfRange()
    {
        // Days run from 1 to 7, so 0 and 8 are out of range. The first schedule keeps day 3, and
        // the second is left with no day.
        QVERIFY(f->addDevice(deviceWith(R"({"schedules": [{"id": "s1", "label": "Night", "days": [0, 3, 8],
            "start": "21:00", "end": "07:00", "action": "sleep"}, {"id": "s2", "label": "Empty", "days": [0, 8],
            "start": "10:00", "end": "11:00", "action": "noGames", "enabled": false}]})")));
        auto *page = qobject_cast<SchedulesScreen *>(f->openEditor("schedules", kId));
        QVERIFY(page);
        // A schedule that loses all its days stays in the list, where the parent can still see it.
        QCOMPARE(page->schedules().size(), 2);
        QCOMPARE(page->schedules().at(0).days, std::set<int>{3});
        // The action "sleep" in the policy is read as a lock.
        QVERIFY(page->schedules().at(0).action == ScheduleAction::lock);
        QVERIFY(page->schedules().at(1).days.empty());
        QVERIFY(shown("schedules.card.s1"));
        QVERIFY(shown("schedules.card.s2"));
        // 3 January 2024 was a Wednesday, day 3. Taking the day's name from the locale keeps the
        // check independent of the machine's language.
        QVERIFY(f->find<QLabel>("schedules.card.s1.subtitle")->text().endsWith(QLocale().toString(QDate(2024, 1, 3), "ddd")));
    }
};

QTEST_MAIN(TestBadPolicies)
#include "tst_bad_policies.moc"
