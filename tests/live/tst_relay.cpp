// Relay mode end to end (android and the lite child program): no peer
// connection; pictures in Base64 chunks inside signal frames through the
// family double, one acknowledgement per picture, the child's state badges
// and errors on the screen, input wrapped in signals, paste as text events.
#include "app/live/remote_control_screen.h"
#include "app/live/remote_control_session.h"
#include "app/live/remote_view.h"
#include "app/live/remote_view_text.h"
#include "tests/live/live_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QJsonArray>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

const QString kPc = QStringLiteral("dev-pc-minh");
const QString kPhone = QStringLiteral("dev-phone-lan");

QByteArray jpegText(QColor colour, QSize size)
{
    return jpegOf(colour, size).toBase64();
}

// The chunks of one relayed picture, in order.
QList<QJsonObject> chunks(int id, const QByteArray &text, int n, QSize size)
{
    QList<QJsonObject> out;
    const qsizetype step = (text.size() + n - 1) / n;
    for (int i = 0; i < n; ++i) {
        QJsonObject c{{"lite", 1}, {"op", "f"}, {"id", id}, {"i", i}, {"n", n}, {"d", QString::fromLatin1(text.mid(i * step, step))}};
        if (i == n - 1) {
            c.insert("w", size.width());
            c.insert("h", size.height());
        }
        out << c;
    }
    return out;
}

QColor centreOf(RemoteView *view)
{
    view->repaint();
    return view->grab().toImage().pixelColor(view->rect().center());
}

} // namespace

class TestLiveRelay : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(fixture.isValid());
        fixture.player->setRelayPictureIntervalMs(0); // the tests send each picture
    }

    void init() { fixture.player->setStartReply(LiveSessionPlayer::StartReply::Answer); }

    void cleanup()
    {
        screen.reset();
        QTest::qWait(100);
    }

    // Pictures in chunks in any order, one "ack" each; 6 and 7 interleaved;
    // bad Base64 keeps the last picture; the size the child reports.
    void pictures()
    {
        QString sid = open(fixture.device(kPhone));
        QVERIFY(!sid.isEmpty());
        QVERIFY(!screen->session()->peerConnection());
        const QByteArray red = jpegText(Qt::red, QSize(400, 300));
        const QList<QJsonObject> first = chunks(1, red, 5, QSize(400, 300));
        for (int i : {3, 0, 2, 1, 1, 4}) // one repeated; the last one carries the size
            fixture.player->sendSignal(sid, first.at(i));
        QVERIFY(waitForPhase(*screen->session(), RcPhase::connected, 5000));
        QCOMPARE(screen->session()->videoSize(), std::optional<QSizeF>(QSizeF(400, 300)));
        QTRY_COMPARE(fixture.player->session(sid)->acks, QList<qint64>{1});
        auto *view = screen->findChild<RemoteView *>(QStringLiteral("remoteView"));
        QTRY_VERIFY(centreOf(view).red() > 200);

        // 6 partial, 7 complete: 7 shows, 6's chunks are dropped; a late
        // chunk of 6 starts a new list and completes nothing.
        const QByteArray blue = jpegText(Qt::blue, QSize(400, 300));
        const QList<QJsonObject> six = chunks(6, red, 2, QSize(400, 300));
        fixture.player->sendSignal(sid, six.at(0));
        for (const QJsonObject &c : chunks(7, blue, 3, QSize(400, 300)))
            fixture.player->sendSignal(sid, c);
        fixture.player->sendSignal(sid, six.at(1));
        QTRY_COMPARE(fixture.player->session(sid)->acks, (QList<qint64>{1, 7}));
        QTRY_VERIFY(centreOf(view).blue() > 200);
        QTest::qWait(200);
        QCOMPARE(fixture.player->session(sid)->acks, (QList<qint64>{1, 7}));

        // Bad Base64 is acknowledged and keeps the picture; malformed chunks
        // change nothing.
        fixture.player->sendSignal(sid, {{"lite", 1}, {"op", "f"}, {"id", 8}, {"i", 0}, {"n", 1}, {"d", "*not base64*"}});
        fixture.player->sendSignal(sid, {{"lite", 1}, {"op", "f"}, {"id", 9}, {"i", 0}, {"n", 0}, {"d", "QQ=="}});
        fixture.player->sendSignal(sid, {{"lite", 1}, {"op", "f"}, {"id", 9}, {"i", 0}, {"n", 201}, {"d", "QQ=="}});
        fixture.player->sendSignal(sid, {{"lite", 1}, {"op", "f"}, {"id", 9}, {"i", 1}, {"n", 1}, {"d", "QQ=="}});
        QTRY_COMPARE(fixture.player->session(sid)->acks, (QList<qint64>{1, 7, 8}));
        QTest::qWait(200);
        QCOMPARE(fixture.player->session(sid)->acks, (QList<qint64>{1, 7, 8}));
        QVERIFY(centreOf(view).blue() > 200);
        QVERIFY(screen->session()->phase() == RcPhase::connected);
    }

    // "st": the red notice for a screen that is off, else for a locked device.
    void stateBadges_data()
    {
        QTest::addColumn<QJsonObject>("state");
        QTest::addColumn<QString>("badge"); // empty: none
        QTest::newRow("screen off") << QJsonObject{{"screen", "off"}, {"locked", true}} << "a.screenOff";
        QTest::newRow("locked") << QJsonObject{{"screen", "on"}, {"locked", true}} << "a.locked";
        QTest::newRow("on and open") << QJsonObject{{"screen", "on"}, {"locked", false}} << QString();
        QTest::newRow("locked as text") << QJsonObject{{"screen", "on"}, {"locked", "true"}} << QString();
    }

    void stateBadges()
    {
        QFETCH(QJsonObject, state);
        QFETCH(QString, badge);
        const QString sid = openWithPicture(fixture.device(kPhone));
        QVERIFY(!sid.isEmpty());
        state.insert("lite", 1);
        state.insert("op", "st");
        fixture.player->sendSignal(sid, state);
        auto *label = screen->findChild<QLabel *>(QStringLiteral("remote.androidBadge"));
        if (badge.isEmpty()) {
            QTest::qWait(200);
            QVERIFY(!label->isVisible());
        } else {
            QTRY_VERIFY(label->isVisible());
            QCOMPARE(label->text(), remoteViewText(badge));
        }
    }

    // Android "err": "noA11y" explains and offers a retry; another code is
    // "unsupported" without one.
    void androidErrors_data()
    {
        QTest::addColumn<QJsonValue>("code");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("hint"); // empty: the general hint
        QTest::addColumn<bool>("retry");
        QTest::newRow("noA11y") << QJsonValue("noA11y") << "rc.noA11y" << "rc.noA11yHint" << true;
        QTest::newRow("other") << QJsonValue("old") << "rc.unsupported" << QString() << false;
        QTest::newRow("no code") << QJsonValue() << "rc.unsupported" << QString() << false;
    }

    void androidErrors()
    {
        QFETCH(QJsonValue, code);
        QFETCH(QString, title);
        QFETCH(QString, hint);
        QFETCH(bool, retry);
        const QString sid = open(fixture.device(kPhone));
        QVERIFY(!sid.isEmpty());
        QJsonObject err{{"lite", 1}, {"op", "err"}};
        if (!code.isNull())
            err.insert("code", code);
        fixture.player->sendSignal(sid, err);
        QVERIFY(waitForPhase(*screen->session(), RcPhase::failed, 5000));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("remote.statusTitle"))->text(), remoteViewText(title));
        if (!hint.isEmpty())
            QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("remote.statusHint"))->text(), remoteViewText(hint));
        QCOMPARE(screen->findChild<QPushButton *>(QStringLiteral("remote.retry"))->isVisible(), retry);
        QTRY_VERIFY(fixture.player->session(sid)->ended); // the parent ended it
    }

    // Input goes wrapped in signals: a click, the action row's keys, a
    // wheel not merged, and the paste key without a clipboard sync.
    void inputWrapped()
    {
        const QString sid = openWithPicture(fixture.device(kPhone));
        QVERIFY(!sid.isEmpty());
        auto *view = screen->findChild<RemoteView *>(QStringLiteral("remoteView"));
        const QRectF box = fittedPictureRect(view->size(), view->pictureSize());
        QTest::mouseClick(view, Qt::LeftButton, {}, box.center().toPoint());
        screen->findChild<QPushButton *>(QStringLiteral("android.Back"))->click();
        screen->findChild<QPushButton *>(QStringLiteral("android.Wake"))->click();
        screen->session()->sendRemoteInput(WheelInput{0, 15});
        screen->session()->sendRemoteInput(WheelInput{0, 12});
        QGuiApplication::clipboard()->setText(QStringLiteral("not synced"));
        screen->session()->pressPasteKey({QStringLiteral("ctrl")});
        const auto inputs = [&] { return fixture.player->session(sid)->relayInputs; };
        QTRY_COMPARE(inputs().size(), 8);
        QCOMPARE(inputs().at(0).toObject().value("t").toString(), QStringLiteral("m"));
        QJsonObject press = inputs().at(1).toObject();
        QVERIFY(qAbs(press.take("x").toDouble() - 0.5) < 0.01 && qAbs(press.take("y").toDouble() - 0.5) < 0.01);
        QCOMPARE(press, (QJsonObject{{"t", "b"}, {"b", 0}, {"down", true}}));
        QCOMPARE(inputs().at(2).toObject().value("down").toBool(true), false);
        QCOMPARE(inputs().at(3).toObject(), (QJsonObject{{"t", "k"}, {"k", "Back"}}));
        QCOMPARE(inputs().at(4).toObject(), (QJsonObject{{"t", "k"}, {"k", "Wake"}}));
        QCOMPARE(inputs().at(5).toObject(), (QJsonObject{{"t", "w"}, {"dx", 0}, {"dy", 15}}));
        QCOMPARE(inputs().at(6).toObject(), (QJsonObject{{"t", "w"}, {"dx", 0}, {"dy", 12}}));
        QCOMPARE(inputs().at(7).toObject(), (QJsonObject{{"t", "k"}, {"k", "v"}, {"mods", QJsonArray{"ctrl"}}}));
        QCOMPARE(screen->findChild<QToolButton *>(QStringLiteral("remote.more"))->isVisible(), false); // android: no entries
    }

    // The lite program: "paste" types the first 5,000 characters as text
    // events of at most 500; quality goes as a relay message.
    void litePasteAndQuality()
    {
        fixture.player->setRelayDevice(kPc);
        ChildDevice lite = fixture.device(kPc);
        lite.status.agentVersion = QStringLiteral("3.1.0-lite");
        const QString sid = openWithPicture(lite);
        QVERIFY(!sid.isEmpty());
        QVERIFY(!screen->session()->peerConnection());
        QString text;
        for (int i = 0; i < 5200; ++i)
            text += QChar(u'a' + i % 26);
        QGuiApplication::clipboard()->setText(text);
        auto *more = screen->findChild<QToolButton *>(QStringLiteral("remote.more"))->menu();
        QStringList entries;
        for (QAction *a : more->actions())
            entries << a->objectName();
        QCOMPARE(entries, (QStringList{"more.paste", "more.restart"}));
        more->findChild<QAction *>(QStringLiteral("more.paste"))->trigger();
        const auto inputs = [&] { return fixture.player->session(sid)->relayInputs; };
        QTRY_COMPARE(inputs().size(), 10);
        QString typed;
        for (const QJsonValue &v : inputs()) {
            QCOMPARE(v.toObject().value("t").toString(), QStringLiteral("txt"));
            QCOMPARE(v.toObject().value("s").toString().size(), 500);
            typed += v.toObject().value("s").toString();
        }
        QCOMPARE(typed, text.left(5000));
        screen->findChild<QToolButton *>(QStringLiteral("remote.quality"))->menu()->findChild<QAction *>(QStringLiteral("quality.low"))->trigger();
        QTRY_VERIFY(hasQualitySignal(sid, QStringLiteral("low")));
        fixture.player->setRelayDevice(kPc, false);
    }

    // A relay device "end" ends the session; nothing reconnects.
    void deviceEndNeverReconnects()
    {
        const QString sid = openWithPicture(fixture.device(kPhone));
        QVERIFY(!sid.isEmpty());
        const int starts = fixture.parentFrames(QStringLiteral("start")).size();
        fixture.player->endFromDevice(sid);
        QVERIFY(waitForPhase(*screen->session(), RcPhase::ended, 5000));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("remote.statusTitle"))->text(),
                 remoteStatusTitle(*screen->session()));
        QTest::qWait(300);
        QCOMPARE(fixture.parentFrames(QStringLiteral("start")).size(), starts);
        QVERIFY(screen->findChild<QPushButton *>(QStringLiteral("remote.retry"))->isVisible());
    }

private:
    // Opens the screen; the new session's id once the child said "ready".
    QString open(const ChildDevice &device)
    {
        const int before = fixture.player->sessionCount();
        screen = std::make_unique<RemoteControlScreen>(*fixture.session, fixture.engine, device);
        screen->resize(900, 700);
        screen->show();
        if (!QTest::qWaitFor([&] { return fixture.player->sessionCount() > before && screen->session()->sid(); }, 20000))
            return {};
        QTest::qWait(150); // "ready" follows "started"
        return fixture.player->lastSession()->sid;
    }

    QString openWithPicture(const ChildDevice &device)
    {
        const QString sid = open(device);
        if (sid.isEmpty())
            return {};
        for (const QJsonObject &c : chunks(1, jpegText(Qt::darkGreen, QSize(480, 300)), 3, QSize(480, 300)))
            fixture.player->sendSignal(sid, c);
        return waitForPhase(*screen->session(), RcPhase::connected, 5000) ? sid : QString();
    }

    bool hasQualitySignal(const QString &sid, const QString &level) const
    {
        for (const QJsonObject &f : fixture.player->frames(QStringLiteral("signal"))) {
            const QJsonObject d = f.value("data").toObject();
            if (f.value("sid") == sid && d.value("op") == QLatin1String("q") && d.value("level") == level && d.value("lite") == 1)
                return true;
        }
        return false;
    }

    LiveFixture fixture;
    std::unique_ptr<RemoteControlScreen> screen;
};

QTEST_MAIN(TestLiveRelay)
#include "tst_relay.moc"
