// The rules pages as the device screen opens them: the quick block panel
// at the top of the web filter and schedules pages with its unblock and the
// page's own Save afterwards, and what a refused save tells the parent.
#include "app/kit/busy_action_button.h"
#include "app/l10n/current_catalogue.h"
#include "app/service/family_store.h"
#include "tests/rules/rules_fixture.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QLabel>
#include <QTest>

namespace {

// The device that the pushes, the opened editors and the recorded saves in this class all refer
// to.
const QString kPc = QStringLiteral("dev-pc-minh");

// A lock at an hour that never comes, to have a schedule card to switch.
QJsonArray oneSchedule()
{
    // The id ends up in the object name of the card's switch, schedules.card.s1.switch. The
    // schedule starts enabled, so one click on that switch turns it off and the saved body must
    // say false.
    return QJsonArray{QJsonObject{{"id", "s1"}, {"label", "One"}, {"days", QJsonArray{1}}, {"start", "03:00"},
                                  {"end", "03:01"}, {"action", "lock"}, {"enabled", true}}};
}

} // namespace

// One fixture serves the whole class. It is reset before each data row and the page is deleted
// after it, so neither saves nor open screens carry over.
class TestRulePageSaves : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<RulesFixture> f;
    // Turns null by itself when the page is destroyed, which is how a test sees that a successful
    // save closed it.
    QPointer<Screen> page;

private Q_SLOTS:
    void initTestCase()
    {
        f = std::make_unique<RulesFixture>();
        QVERIFY(f->isValid());
    }
    void cleanupTestCase() { f.reset(); }
    void init() { QVERIFY(f->reset()); }
    // Also runs after a failed check that left the page open. If the page has already gone the
    // pointer is null and the delete does nothing.
    void cleanup() { delete page; }

    void panelUnblocksThenPageSaves_data()
    {
        // The web filter page shows its panel for a blocked internet but not for blocked games
        // alone, while the schedules page shows it for games too. The button's text follows the
        // flags that are set.
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QJsonObject>("block");
        // The unblock button's text; empty: the page shows no panel.
        QTest::addColumn<QString>("unblock");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("save");
        const QJsonObject net{{"noInternet", true}, {"noGames", false}};
        const QJsonObject games{{"noInternet", false}, {"noGames", true}};
        const QJsonObject both{{"noInternet", true}, {"noGames", true}};
        QTest::newRow("web filter, internet") << "webFilter" << net << "Unblock Internet" << "webFilter.safeSearch"
                                              << "webFilter.save";
        // The test returns early for this row, so its change and save columns are not used.
        QTest::newRow("web filter, games only") << "webFilter" << games << "" << "webFilter.safeSearch"
                                                << "webFilter.save";
        QTest::newRow("schedules, both") << "schedules" << both << "Unblock everything" << "schedules.card.s1.switch"
                                         << "schedules.save";
        QTest::newRow("schedules, games") << "schedules" << games << "Unblock games" << "schedules.card.s1.switch"
                                          << "schedules.save";
    }
    // Two saves in a row on one page: the panel's unblock sends the first, the page's own button
    // the second. The second must not bring back the block that was in force when the page opened.
    void panelUnblocksThenPageSaves()
    {
        QFETCH(QString, editor);
        QFETCH(QJsonObject, block);
        QFETCH(QString, unblock);
        QFETCH(QString, change);
        QFETCH(QString, save);
        // Pushed before the page opens, so that the panel and the card of s1 are there from the
        // start.
        QVERIFY(f->pushDeviceChange(kPc, [&](QJsonObject &p) {
            p.insert("quickBlock", block);
            p.insert("schedules", oneSchedule());
        }));
        page = f->openEditor(editor, kPc);
        QVERIFY(page);
        if (unblock.isEmpty()) {
            QVERIFY(!f->find<QWidget>("quickBlockPanel"));
            return;
        }
        auto *button = f->find<QAbstractButton>("quickBlockPanel.unblock");
        QVERIFY(button);
        QCOMPARE(button->text(), unblock);
        QVERIFY(f->find<QLabel>("quickBlockPanel.rows"));
        button->click();
        // The save is asynchronous, so the count is polled before the body is read.
        QTRY_COMPARE(f->puts(kPc).size(), 1);
        // A missing or null quickBlock reads as an empty object and both flags as false, so
        // leaving the block out counts as lifted just as two false flags do.
        const QJsonObject lifted = f->puts(kPc).last().value("quickBlock").toObject();
        QCOMPARE(lifted.value("noInternet").toBool(), false);
        QCOMPARE(lifted.value("noGames").toBool(), false);
        QTRY_COMPARE(f->snackText(), QStringLiteral("Unblocked."));
        // Only the panel goes away; the page has to stay open for its own change.
        QTRY_VERIFY(!f->find<QWidget>("quickBlockPanel"));
        QVERIFY(page && page->isVisible());

        // The page's own change, saved after the unblock: the block stays lifted.
        QVERIFY(f->click(change));
        auto *saveButton = f->find<BusyActionButton>(save);
        QVERIFY(saveButton);
        // The click goes to the inner button of the BusyActionButton, not to the outer widget.
        QTest::mouseClick(saveButton->findChild<QAbstractButton *>("busyActionLabel"), Qt::LeftButton);
        // Waiting for the second save matters: last() would otherwise still be the unblock's body.
        QTRY_COMPARE(f->puts(kPc).size(), 2);
        const QJsonObject body = f->puts(kPc).last();
        const QJsonObject kept = body.value("quickBlock").toObject();
        QCOMPARE(kept.value("noInternet").toBool(), false);
        QCOMPARE(kept.value("noGames").toBool(), false);
        // Proves that the second body carries the page's change as well. For the schedule a
        // missing "enabled" reads as true and fails the check.
        if (editor == QLatin1String("webFilter"))
            QCOMPARE(body.value("web").toObject().value("forceSafeSearch").toBool(), false);
        else
            QCOMPARE(body.value("schedules").toArray().at(0).toObject().value("enabled").toBool(true), false);
        // An accepted save closes and destroys the page.
        QTRY_VERIFY(!page);
    }

    // A refused save shows the service's own words when its reply has
    // them, whatever the status (a failed sign-in token aside), and keeps
    // the page open.
    void refusedSaveTellsWhy_data()
    {
        // "words" is what the refusing service answers, "shown" the snack text the parent must
        // get.
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("shown");
        const S &s = currentCatalogue();
        const QString busy = QStringLiteral("Another parent is changing these rules.");
        QTest::newRow("app rules, 409") << "appRules" << "appRules.enabled" << 409 << busy << busy;
        QTest::newRow("web filter, 500") << "webFilter" << "webFilter.safeSearch" << 500 << busy << busy;
        QTest::newRow("schedules, 400") << "schedules" << "schedules.card.s1.switch" << 400 << busy << busy;
        // With no words in the reply the general text is shown, built around the status code.
        QTest::newRow("web filter, 500 without words")
            << "webFilter" << "webFilter.safeSearch" << 500 << "" << s.commonSaveFailed(s.commonErrorCode(500));
        // The reply has words here too, yet the general text with code 401 is expected.
        QTest::newRow("app rules, 401") << "appRules" << "appRules.enabled" << 401 << busy
                                        << s.commonSaveFailed(s.commonErrorCode(401));
    }
    void refusedSaveTellsWhy()
    {
        QFETCH(QString, editor);
        QFETCH(QString, change);
        QFETCH(int, status);
        QFETCH(QString, words);
        QFETCH(QString, shown);
        // Only the schedules row needs the card; the other pages get the same push and ignore it.
        QVERIFY(f->pushDeviceChange(kPc, [](QJsonObject &p) { p.insert("schedules", oneSchedule()); }));
        page = f->openEditor(editor, kPc);
        QVERIFY(page);
        // Set after the page is open, so the refusal meets the save and not the opening.
        f->player->setRefusal(status, words);
        f->player->setMode(ChildDevicePlayer::Mode::refuse);
        QVERIFY(f->click(change));
        // The save button is named after the editor, so "appRules" gives "appRules.save".
        auto *saveButton = f->find<BusyActionButton>(editor + QStringLiteral(".save"));
        QVERIFY(saveButton);
        QTest::mouseClick(saveButton->findChild<QAbstractButton *>("busyActionLabel"), Qt::LeftButton);
        // The refused save is recorded as well, which shows that the request really went out.
        QTRY_COMPARE(f->puts(kPc).size(), 1);
        QTRY_COMPARE(f->snackText(), shown);
        QVERIFY(page && page->isVisible());
    }
};

QTEST_MAIN(TestRulePageSaves)
#include "tst_rule_page_saves.moc"
