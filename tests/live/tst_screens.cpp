// The remote-control screen and the session history, offscreen, against
// the family double's live-session player.
#include "app/home/home_destinations.h"
#include "app/kit/root_application.h"
#include "app/live/live_destinations.h"
#include "app/live/remote_control_screen.h"
#include "app/live/remote_control_session.h"
#include "app/live/session_history_screen.h"
#include "app/kit/retry_message.h"
#include "tests/live/live_fixture.h"
#include "tests/support/screenshot.h"

#include <QAbstractItemModelTester>
#include <QFrame>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

const QString kPc = QStringLiteral("dev-pc-minh");

// Builds a finished session of 30 minutes and then lays extra over it, so a test names just the
// fields it changes. An extra of QJsonValue() stores a null: the key stays in the record, which is
// a different case from leaving it out.
QJsonObject record(const char *id, QJsonObject extra = {})
{
    QJsonObject r{{"id", id}, {"parentName", "Mum"}, {"parentEmail", "mum@example.com"}, {"startedAt", "2026-12-30T10:00:00Z"},
                  {"connectedAt", "2026-12-30T10:00:05Z"}, {"endedAt", "2026-12-30T10:30:05Z"}, {"endReason", "parent"},
                  {"kind", "control"}, {"files", QJsonValue()}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        r.insert(it.key(), it.value());
    return r;
}

// Returns an empty string both for a missing label and for an empty one. The row itself must not
// be null.
QString labelText(QWidget *row, const QString &name)
{
    auto *label = row->findChild<QLabel *>(name);
    return label ? label->text() : QString();
}

} // namespace

// One fixture serves the whole run, so replies and records set on the player carry over into later
// tests. init() resets just the start reply; tests that need the stored records to be served clear
// the fixed records reply themselves.
class TestLiveScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(fixture.isValid()); }
    void init() { fixture.player->setStartReply(LiveSessionPlayer::StartReply::Answer); }

    void transferSizes_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("512") << qint64(512) << "512 B";
        // 1536 / 1024 is 1.5, shown without decimals as 2, while the MB and GB rows keep one
        // decimal.
        QTest::newRow("1536") << qint64(1536) << "2 KB";
        QTest::newRow("5 MiB") << qint64(5242880) << "5.0 MB";
        // The unit is chosen from the exact byte count, before rounding. One byte under 1 GiB is
        // still MB, and 1023.999999 then rounds to 1024.0.
        QTest::newRow("just under 1 GiB") << qint64(1073741823) << "1024.0 MB";
        QTest::newRow("3 GiB") << qint64(3221225472) << "3.0 GB";
    }

    void transferSizes()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(formatTransferSize(bytes), text);
    }

    void historyRows()
    {
        // std::nullopt takes away a fixed reply, so the player answers with the records set next.
        fixture.player->setRecordsReply(std::nullopt);
        // The id of each record names the case it stands for, and the rows are looked up by it
        // below. Apart from "a", each one departs from the default record in the fields of its
        // case.
        fixture.player->setRecords(kPc, QJsonArray{
            record("a"),
            record("null kind", {{"kind", QJsonValue()}}),
            record("open", {{"endedAt", QJsonValue()}}),
            record("20 s", {{"connectedAt", "2026-12-30T10:00:00Z"}, {"endedAt", "2026-12-30T10:00:20Z"}}),
            record("after", {{"connectedAt", "2026-12-30T11:00:00Z"}, {"endedAt", "2026-12-30T10:00:20Z"}}),
            record("empty name", {{"parentName", ""}}),
            record("nobody", {{"parentName", QJsonValue()}, {"parentEmail", QJsonValue()}}),
            record("never", {{"connectedAt", QJsonValue()}}),
            record("files", {{"files", QJsonArray{QJsonObject{{"dir", "toParent"}, {"name", "a.txt"}, {"size", 1536}},
                                                  QJsonObject{{"dir", 3}, {"name", "b.png"}}}}}),
        });
        SessionHistoryScreen screen(*fixture.session, fixture.device(kPc));
        // Attached before the records arrive, so the tester also checks the signals the model
        // sends while it fills. It wants a non-const model, hence the cast. What it finds is
        // reported as a test failure.
        QAbstractItemModelTester tester(const_cast<SessionHistoryModel *>(&screen.model()));
        screen.resize(700, 900);
        screen.show();
        QTRY_COMPARE(screen.model().rowCount(), 9);
        const auto rows = screen.findChildren<QWidget *>(QStringLiteral("history.row"));
        QCOMPARE(rows.size(), 9);
        // Finds a row by its "sessionId" property, so the checks do not depend on the order of the
        // rows. An unknown id gives null, which labelText() cannot take.
        const auto row = [&](const char *id) {
            for (QWidget *r : rows)
                if (r->property("sessionId").toString() == QLatin1String(id))
                    return r;
            return static_cast<QWidget *>(nullptr);
        };
        QCOMPARE(labelText(row("a"), "history.who"), QStringLiteral("Mum"));
        QVERIFY(labelText(row("a"), "history.subtitle").startsWith(QStringLiteral("Remote control · ")));
        // From 10:00:05 to 10:30:05 is 30 minutes, written as hours and minutes.
        QCOMPARE(labelText(row("a"), "history.duration"), QStringLiteral("0:30"));
        QVERIFY(labelText(row("null kind"), "history.subtitle").startsWith(QStringLiteral("Remote control")));
        QCOMPARE(labelText(row("open"), "history.duration"), QStringLiteral("In progress"));
        QCOMPARE(row("open")->findChild<QLabel *>("history.badge")->property("open").toBool(), true);
        // A session of 20 seconds counts as one minute. The "after" row, whose connectedAt lies
        // almost an hour behind its endedAt, gets the same lowest value and no negative time.
        QCOMPARE(labelText(row("20 s"), "history.duration"), QStringLiteral("0:01"));
        QCOMPARE(labelText(row("after"), "history.duration"), QStringLiteral("0:01"));
        QCOMPARE(labelText(row("empty name"), "history.who"), QString());
        QCOMPARE(labelText(row("nobody"), "history.who"), QStringLiteral("A parent"));
        // Without connectedAt there is no span to measure, even though endedAt is set.
        QCOMPARE(labelText(row("never"), "history.duration"), QStringLiteral("Never connected"));
        QVERIFY(labelText(row("files"), "history.fileToParent").endsWith(QStringLiteral("a.txt · 2 KB")));
        // The second file has the number 3 as its direction and no size. It is listed as going to
        // the child, with 0 bytes, and does not spoil the whole reply.
        QVERIFY(labelText(row("files"), "history.fileToChild").endsWith(QStringLiteral("b.png · 0 B")));
        // A divider between rows, none above the first, indented 72 from the leading edge.
        QCOMPARE(screen.findChildren<QFrame *>(QStringLiteral("history.divider")).size(), 8);
        QVERIFY(!row("a")->findChild<QFrame *>(QStringLiteral("history.divider")));
        QFrame *divider = row("null kind")->findChild<QFrame *>(QStringLiteral("history.divider"));
        QTRY_COMPARE(divider->x(), 72);
        QCOMPARE(divider->height(), 1);
        // With the indent of 72 added, the divider ends exactly at the right edge of the row.
        QCOMPARE(divider->x() + divider->width(), row("null kind")->width());
        tlmtest::saveScreenshot(&screen, QStringLiteral("session-history"));

        // "rcLog" of this device reloads; of another device it does not.
        const int loads = screen.loads();
        // The frame for the other device goes first, so that its lack of effect is seen against an
        // unchanged count. The comparisons do not poll: they rely on push() returning after the
        // frame has been handled.
        QVERIFY(fixture.push(QJsonObject{{"t", "rcLog"}, {"deviceId", "dev-phone-lan"}}));
        QCOMPARE(screen.loads(), loads);
        QVERIFY(fixture.push(QJsonObject{{"t", "rcLog"}, {"deviceId", kPc}}));
        QCOMPARE(screen.loads(), loads + 1);
    }

    // One session: its row keeps its height; in a right-to-left layout the
    // remote-control icon is the left-to-right one mirrored.
    void historyOneRowAndRightToLeft()
    {
        fixture.player->setRecordsReply(std::nullopt);
        fixture.player->setRecords(kPc, QJsonArray{record("a")});
        QImage leftToRight;
        // Left to right has to come first, because the second pass compares its icon with the
        // image kept from the first.
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            SessionHistoryScreen screen(*fixture.session, fixture.device(kPc));
            screen.setLayoutDirection(direction);
            screen.resize(700, 900);
            screen.show();
            QWidget *row = nullptr;
            // The assignment inside the condition is repeated on each poll, so row is set once the
            // widget exists. The inner parentheses mark it as intended.
            QTRY_VERIFY((row = screen.findChild<QWidget *>(QStringLiteral("history.row"))));
            QTRY_VERIFY(row->height() > 0);
            // The screen is 900 high and has one row. A layout that handed the free space to the
            // row would stretch it far beyond 120.
            QVERIFY2(row->height() < 120, qPrintable(QString::number(row->height())));
            auto *badge = row->findChild<QLabel *>(QStringLiteral("history.badge"));
            const QImage icon = badge->pixmap().toImage();
            QVERIFY(!icon.isNull());
            QCOMPARE(badge->property("mirrored").toBool(), direction == Qt::RightToLeft);
            if (direction == Qt::LeftToRight) {
                leftToRight = icon;
                // If the icon were its own mirror image, the comparison in the right-to-left pass
                // would hold without any mirroring.
                QVERIFY(icon != icon.mirrored(true, false)); // the icon is not symmetric
            } else {
                QCOMPARE(icon, leftToRight.mirrored(true, false));
                tlmtest::saveScreenshot(&screen, QStringLiteral("session-history-rtl"));
            }
        }
    }

    void historyEmpty()
    {
        fixture.player->setRecords(kPc, QJsonArray{});
        SessionHistoryScreen screen(*fixture.session, fixture.device(kPc));
        screen.show();
        // The label may not exist during the first polls, so it is looked up and checked for null
        // before it is asked whether it is visible.
        QTRY_VERIFY(screen.findChild<QLabel *>("history.empty") && screen.findChild<QLabel *>("history.empty")->isVisible());
    }

    void historyFailures_data()
    {
        QTest::addColumn<QJsonValue>("reply");
        // The first record is good and the second has a number as its id. No row at all is
        // expected, so one bad element rejects the whole list.
        QTest::newRow("non-text id") << QJsonValue(QJsonArray{record("a"), QJsonObject{{"id", 5}, {"startedAt", "2026-12-30T10:00:00Z"}}});
        // The records have to be the top-level array; an object that wraps them counts as a
        // failure.
        QTest::newRow("not a list") << QJsonValue(QJsonObject{{"sessions", QJsonArray{}}});
        QTest::newRow("startedAt not ISO") << QJsonValue(QJsonArray{record("a", {{"startedAt", "yesterday"}})});
        QTest::newRow("element not an object") << QJsonValue(QJsonArray{1});
    }

    void historyFailures()
    {
        QFETCH(QJsonValue, reply);
        fixture.player->setRecordsReply(reply);
        SessionHistoryScreen screen(*fixture.session, fixture.device(kPc));
        screen.show();
        QTRY_VERIFY(screen.findChild<RetryMessage *>("history.retry"));
        QCOMPARE(screen.model().rowCount(), 0);
        // The fixed bad reply is removed before the click, otherwise the retry would load it
        // again.
        fixture.player->setRecordsReply(std::nullopt);
        fixture.player->setRecords(kPc, QJsonArray{record("a")});
        // The button is looked for inside the retry message and without a name, so it cannot be
        // mistaken for another button of the screen.
        QPushButton *retry = screen.findChild<RetryMessage *>("history.retry")->findChild<QPushButton *>();
        QVERIFY(retry);
        retry->click();
        QTRY_COMPARE(screen.model().rowCount(), 1);
    }

    // A session run in the test appears in the history after its "rcLog".
    void sessionAppearsInHistory()
    {
        fixture.player->setRecordsReply(std::nullopt);
        fixture.player->setRecords(kPc, QJsonArray{});
        SessionHistoryScreen history(*fixture.session, fixture.device(kPc));
        history.show();
        // The history is loaded while the list is still empty, before the session begins. The row
        // expected below must therefore come from a later load.
        QTRY_VERIFY(history.loads() >= 1);
        RemoteControlScreen screen(*fixture.session, fixture.engine, fixture.device(kPc));
        screen.resize(1000, 700);
        // The screen starts its session by itself; the test does not call start() on it.
        screen.show();
        QTRY_COMPARE(history.model().rowCount(), 1);
        QVERIFY(waitForPhase(*screen.session(), RcPhase::connected));
        QTRY_VERIFY(history.findChild<QWidget *>("history.row"));
        screen.close();
    }

    // The dashboard's remote-view button and the menu's "rcHistory" open the
    // live screens through their registered destinations, as full pages.
    void destinations()
    {
        // The return type is written out because a lambda without it would return the engine by
        // value instead of by reference.
        registerLiveSessions([this]() -> webrtc::MediaEngine & { return fixture.engine; });
        QVERIFY(hasHomeDestination(QStringLiteral("remoteView")));
        QVERIFY(hasHomeDestination(QStringLiteral("rcHistory")));
        fixture.root->show();
        // A local that lives to the end of the test, because both destinations are handed its
        // address.
        const ChildDevice device = fixture.device(kPc);
        homeDestination(QStringLiteral("rcHistory"))({*fixture.session, fixture.root.get(), &device});
        QTRY_VERIFY(fixture.root->findChild<SessionHistoryScreen *>());
        fixture.root->findChild<SessionHistoryScreen *>()->close();
        homeDestination(QStringLiteral("remoteView"))({*fixture.session, fixture.root.get(), &device});
        QTRY_VERIFY(fixture.root->findChild<RemoteControlScreen *>());
        auto *screen = fixture.root->findChild<RemoteControlScreen *>();
        QVERIFY(waitForPhase(*screen->session(), RcPhase::connected));
        screen->close();
        // The screen does not leave the root's children at the moment of close(), so its absence
        // is polled.
        QTRY_VERIFY(!fixture.root->findChild<RemoteControlScreen *>());
    }

    void moreEntries_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("relay");
        QTest::addColumn<QStringList>("entries");
        // The lists are compared in order, so the sequence of the menu entries is fixed here as
        // well. In the relay rows the file entries and "sas" drop out on Windows, and Android has
        // no entries.
        QTest::newRow("full windows") << "windows" << false << QStringList{"send", "get", "paste", "sas", "restart"};
        QTest::newRow("lite windows") << "windows" << true << QStringList{"paste", "restart"};
        QTest::newRow("android") << "android" << true << QStringList{};
        QTest::newRow("mac") << "macos" << false << QStringList{"send", "get", "paste", "sas", "restart"};
    }

    void moreEntries()
    {
        QFETCH(QString, platform);
        QFETCH(bool, relay);
        QFETCH(QStringList, entries);
        ChildDevice device;
        // A name that matches no platform falls back to windows, so a misspelled row would be
        // judged by the rules for Windows.
        device.platform = enumByName<DevicePlatform>(QStringView(platform), DevicePlatform::windows);
        QCOMPARE(remoteMoreEntries(device, relay), entries);
    }

    void statusTitles()
    {
        // A 403: no retry; a failure: retry makes a new session.
        fixture.player->setStartReply(LiveSessionPlayer::StartReply::Error, 403);
        RemoteControlScreen screen(*fixture.session, fixture.engine, fixture.device(kPc));
        screen.resize(900, 600);
        screen.show();
        QTRY_COMPARE(screen.findChild<QLabel *>("remote.statusTitle")->text(), QStringLiteral("You don't have permission to view this device's screen."));
        QVERIFY(!screen.findChild<QPushButton *>("remote.retry")->isVisible());
        QVERIFY(!screen.findChild<QPushButton *>("remote.end")->isVisible());
        fixture.player->setStartReply(LiveSessionPlayer::StartReply::Error, 500);
        // Called directly, because the retry button is hidden after the 403 and there is nothing
        // to click.
        screen.retry();
        QTRY_COMPARE(screen.findChild<QLabel *>("remote.statusTitle")->text(), QStringLiteral("Couldn't connect to the computer. Try again later."));
        QTRY_VERIFY(screen.findChild<QPushButton *>("remote.retry")->isVisible());
        // The player has seen "start" frames from earlier sessions too, so the click is measured
        // as one more than the count taken just before it.
        const int starts = fixture.parentFrames("start").size();
        // Silence keeps the new session in its first phase, so the "Starting" title stays long
        // enough to be read.
        fixture.player->setStartReply(LiveSessionPlayer::StartReply::Silence);
        screen.findChild<QPushButton *>("remote.retry")->click();
        QTRY_COMPARE(fixture.parentFrames("start").size(), starts + 1);
        QTRY_COMPARE(screen.findChild<QLabel *>("remote.statusTitle")->text(), QStringLiteral("Starting remote control..."));
        QVERIFY(screen.findChild<QPushButton *>("remote.end")->isVisible());
        fixture.player->setStartReply(LiveSessionPlayer::StartReply::Answer);
    }

    void fullScreen()
    {
        // Declared before the screen that writes to it, and still alive when the screen is deleted
        // at the end of the test.
        QList<bool> switches;
        // Created with new so that the test can delete it in mid-function and then look at what
        // the deletion did.
        auto *screen = new RemoteControlScreen(*fixture.session, fixture.engine, fixture.device(kPc));
        // Stands in for the real switching of the window and records each request, so no window
        // really goes to full screen.
        screen->setFullScreenSwitch([&](bool on) { switches << on; });
        screen->resize(1000, 700);
        screen->show();
        QVERIFY(waitForPhase(*screen->session(), RcPhase::connected));
        QTRY_VERIFY(screen->findChild<QPushButton *>("remote.full")->isVisible());
        QVERIFY(screen->findChild<QWidget *>("shortcutPanel")->isVisible());
        screen->findChild<QPushButton *>("remote.full")->click();
        QCOMPARE(switches, QList<bool>{true});
        QVERIFY(!screen->findChild<QWidget *>("remote.header")->isVisible());
        QVERIFY(!screen->findChild<QWidget *>("shortcutPanel")->isVisible());
        // Full screen hides the key panel, and this button brings it back without leaving full
        // screen.
        screen->findChild<QPushButton *>("remote.keysToggle")->click();
        QVERIFY(screen->findChild<QWidget *>("shortcutPanel")->isVisible());
        // Closing in full screen gives the window back.
        delete screen;
        QCOMPARE(switches, (QList<bool>{true, false}));
    }

private:
    LiveFixture fixture;
};

QTEST_MAIN(TestLiveScreens)
#include "tst_screens.moc"
