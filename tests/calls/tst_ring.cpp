// A child's rings as the app assembles them: the home screen's ring
// listener opens the incoming-call screen, which rings, declines, answers
// and closes by itself; the one ringtone and its silencers.
#include "app/calls/call_screen.h"
#include "app/calls/call_timings.h"
#include "app/calls/incoming_call_screen.h"
#include "app/calls/ringtone.h"
#include "app/kit/modal_overlay.h"
#include "app/kit/navigator.h"
#include "app/kit/typed_confirm_dialog.h"
#include "app/service/detached_task.h"
#include "engine/engine_messenger.h"
#include "engine/method_channel.h"
#include "tests/calls/calls_fixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QTest>

namespace {
const QString kPc = QStringLiteral("dev-pc-minh");
const QString kIncoming = QStringLiteral("sounds/incoming.wav");

// Opaque pixels that are white, or nearly.
int whitePixels(const QImage &image)
{
    // Both limits are exclusive, and a pixel that passes both adds 1. An icon's faint edge pixels
    // therefore drop out, and only its solid white body is counted.
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += c.alpha() > 200 && c.lightness() > 235;
        }
    }
    return n;
}

// A negative age gives a time still to come: -120 is two minutes ahead. Qt::ISODate drops the
// milliseconds, so the time read back can be almost a second older than the age asked for.
QJsonValue secondsAgo(int seconds)
{
    return QDateTime::currentDateTimeUtc().addSecs(-seconds).toString(Qt::ISODate);
}
} // namespace

// All the tests run on one fixture, so home, the player and the socket carry over from test to
// test. What keeps them apart is init, which resets timings, frames and sounds, and cleanup, which
// returns to home with the ringtone quiet. Both also run around each row of a data-driven test.
class TestRing : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CallsFixture> f;
    // Not reset between tests, so each id is new for the whole run and a late frame about an
    // earlier ring cannot match a later one.
    int ringNumber = 0;

    Navigator *navigator() const { return f->root->navigator(); }
    // Null whenever another screen is on top, so a test waits for it before use. With two rings
    // open it gives only the upper one.
    IncomingCallScreen *incoming() const { return qobject_cast<IncomingCallScreen *>(navigator()->top()); }
    int incomingCount() const
    {
        int n = 0;
        // Searches the whole tree, not just the top, so stacked rings count too. A finished screen
        // may still be in the tree and must be left out.
        for (IncomingCallScreen *s : f->root->findChildren<IncomingCallScreen *>())
            n += !s->isFinished();
        return n;
    }
    QString nextId() { return QStringLiteral("ring-%1").arg(++ringNumber); }
    // A ring, then a marker frame through the dispatch: everything before it was handled.
    void ringAndSettle(const QString &deviceId, const QString &id, const std::optional<QJsonValue> &at = std::nullopt,
                       const std::optional<bool> &video = std::nullopt)
    {
        f->player->ring(deviceId, id, at, video);
        // A failed check here returns from this helper only; the calling test goes on and fails at
        // its own checks as well.
        QVERIFY2(f->service->realtime().connectedCount() > 0, "socket");
        QVERIFY(f->pushAndSettle(*f->session, QStringLiteral("{\"t\":\"noop\"}")));
    }
    void closeAll()
    {
        // Works from the top down until home is on top. Each close is waited for, since the
        // navigator may change its top later; if it doesn't, the failed wait returns and so ends
        // the loop.
        while (navigator()->top() != f->home.data()) {
            Screen *top = navigator()->top();
            top->close();
            QTRY_VERIFY(navigator()->top() != top);
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        f = std::make_unique<CallsFixture>();
        // When this fails, Qt Test skips the test functions, so none of them has to check the
        // fixture again.
        QVERIFY(f->isValid());
    }
    void init()
    {
        // The timings are shared by the whole process. closesAfterTimeout shortens one of them,
        // and without this line the tests after it would run with the short value.
        callTimings() = CallTimings();
        // Several tests expect no frames at all, or exactly one decline, so frames from an earlier
        // test must be gone.
        f->player->clear();
        CallsFixture::resetSounds();
    }
    void cleanup()
    {
        closeAll();
        // The ringtone is one object for the process, and a ring left over would upset the next
        // test's sound counts. This runs after a failed test too.
        QTRY_VERIFY(!Ringtone::instance().isRinging());
    }
    void cleanupTestCase() { f.reset(); }

    void freshness_data()
    {
        // A ring's age in seconds is stamped as the ring is sent, not when
        // the table is made; `at` is used as it is otherwise.
        QTest::addColumn<std::optional<int>>("age");
        QTest::addColumn<std::optional<QJsonValue>>("at");
        QTest::addColumn<bool>("opens");
        // This row and the next pin the limit from both sides: 60 s still opens, 61 s does not.
        QTest::newRow("61 s old") << std::optional<int>(61) << std::optional<QJsonValue>() << false;
        QTest::newRow("60 s old") << std::optional<int>(60) << std::optional<QJsonValue>() << true;
        // A ring is dropped only when its time can be read and is too old. A missing, unreadable
        // or future time opens the screen.
        QTest::newRow("no time") << std::optional<int>() << std::optional<QJsonValue>() << true;
        QTest::newRow("unreadable") << std::optional<int>() << std::optional<QJsonValue>(QJsonValue("yesterday")) << true;
        QTest::newRow("future") << std::optional<int>(-120) << std::optional<QJsonValue>() << true;
    }
    void freshness()
    {
        QFETCH(std::optional<int>, age);
        QFETCH(std::optional<QJsonValue>, at);
        QFETCH(bool, opens);
        if (age)
            at = secondsAgo(*age);
        ringAndSettle(kPc, nextId(), at);
        // Compared without waiting, because ringAndSettle returns once the ring has been handled.
        // That is also what makes a count of 0 mean the ring was refused and not merely late.
        QCOMPARE(incomingCount(), opens ? 1 : 0);
        QCOMPARE(Ringtone::instance().isRinging(), opens);
    }

    void sameRingOneScreen()
    {
        const QString id = nextId();
        ringAndSettle(kPc, id);
        ringAndSettle(kPc, id);
        // The id decides: a repeat while its screen is open adds nothing, while a new id puts a
        // second screen on top of the first.
        QCOMPARE(incomingCount(), 1);
        ringAndSettle(kPc, nextId());
        QCOMPARE(incomingCount(), 2);
        // Two screens, one sound; the first to close silences it.
        QTRY_COMPARE(CallsFixture::started(kIncoming), 1);
        // Lists what is playing now, while started counts starts since init; together they show
        // that the second ring neither restarted nor doubled the sound.
        QCOMPARE(CallsFixture::playing(), QStringList{kIncoming});
        incoming()->close();
        QTRY_COMPARE(incomingCount(), 1);
        QVERIFY(CallsFixture::playing().isEmpty());
        closeAll();
        // Once its screen closed, the same ring opens one again.
        ringAndSettle(kPc, id);
        QCOMPARE(incomingCount(), 1);
    }

    void unknownDevice()
    {
        ringAndSettle(QStringLiteral("dev-nobody"), nextId());
        // A ring from a device the store does not know is dropped without a screen.
        QCOMPARE(incomingCount(), 0);
    }

    void kinds_data()
    {
        QTest::addColumn<std::optional<bool>>("video");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QString>("kind");
        QTest::newRow("video") << std::optional<bool>(true)
                               << QStringList{"Decline", "Answer (video)", "Audio only"} << "Video call · From Minh's PC";
        // A ring that says nothing about video is taken as a video call, so this row expects the
        // same as the one above.
        QTest::newRow("no video member") << std::optional<bool>()
                                         << QStringList{"Decline", "Answer (video)", "Audio only"} << "Video call · From Minh's PC";
        QTest::newRow("audio") << std::optional<bool>(false) << QStringList{"Decline", "Answer"} << "Audio call · From Minh's PC";
    }
    void kinds()
    {
        QFETCH(std::optional<bool>, video);
        QFETCH(QStringList, actions);
        QFETCH(QString, kind);
        ringAndSettle(kPc, nextId(), std::nullopt, video);
        QTRY_VERIFY(incoming() && incoming()->isVisible());
        QStringList shown;
        // The names are looked up in a fixed order, so the result does not depend on the layout. A
        // label that is not there is skipped, which is how an audio ring comes to two entries.
        for (const char *name : {"incoming.decline.label", "incoming.answerVideo.label", "incoming.answer.label"}) {
            if (auto *label = f->find<QLabel>(QLatin1String(name)))
                shown << label->text();
        }
        QCOMPARE(shown, actions);
        // The answer discs carry white drawn icons, no text glyphs.
        for (const char *name : {"incoming.answerVideo", "incoming.answer"}) {
            auto *button = f->find<QAbstractButton>(QLatin1String(name));
            if (!button)
                continue;
            QVERIFY(button->text().isEmpty());
            QVERIFY(!button->icon().isNull());
            // More than 40 white pixels proves that an icon was really drawn; a pixmap that is not
            // null could still be blank or dark.
            QCOMPARE(whitePixels(button->icon().pixmap(button->iconSize()).toImage()) > 40, true);
        }
        if (actions.size() == 3)
            f->shoot(QStringLiteral("incoming-call"));
        QCOMPARE(f->find<QLabel>("incoming.calling")->text(), QStringLiteral("Minh is calling you"));
        const QString deviceName = f->store->state().device(kPc)->name;
        // The rows spell the device as "Minh's PC"; the name held in the store is put in its
        // place, so the check follows the fixture's own name.
        QCOMPARE(f->find<QLabel>("incoming.kind")->text(), QString(kind).replace("Minh's PC", deviceName));
    }

    void endClosesSilently()
    {
        const QString id = nextId();
        ringAndSettle(kPc, id);
        f->player->endRing(QStringLiteral("another"));
        // The marker frame shows that the foreign end was handled before the count is read;
        // otherwise the screen might be open only because the end had not arrived.
        QVERIFY(f->pushAndSettle(*f->session, QStringLiteral("{\"t\":\"noop\"}")));
        QCOMPARE(incomingCount(), 1);
        f->player->endRing(id);
        QTRY_COMPARE(incomingCount(), 0);
        QVERIFY(!Ringtone::instance().isRinging());
        // Nothing can be awaited when the right result is silence, so a frame sent by mistake gets
        // 200 ms to turn up.
        QTest::qWait(200);
        QVERIFY(f->player->frames().isEmpty());
    }

    // The ring's end as the service may shape it; "%1" is the ringing id.
    void endShapes_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("closes");
        QTest::newRow("only the ring's id") << R"({"t":"dial","op":"end","id":"%1"})" << true;
        QTest::newRow("with the device") << R"({"t":"dial","op":"end","id":"%1","deviceId":"dev-pc-minh"})" << true;
        QTest::newRow("with a device id that is not a text") << R"({"t":"dial","op":"end","id":"%1","deviceId":7})" << true;
        // Begins with the ringing id, as in "ring-12-other" for "ring-12", so matching by prefix
        // would wrongly close the screen.
        QTest::newRow("another ring") << R"({"t":"dial","op":"end","id":"%1-other"})" << false;
        QTest::newRow("id not a text") << R"({"t":"dial","op":"end","id":1})" << false;
        QTest::newRow("no id") << R"({"t":"dial","op":"end"})" << false;
        // Carries the ringing id, so the count of 1 shows both that the screen stayed and that no
        // second one opened.
        QTest::newRow("a ring, not an end") << R"({"t":"dial","op":"ring","id":"%1"})" << false;
    }
    void endShapes()
    {
        QFETCH(QString, end);
        QFETCH(bool, closes);
        const QString id = nextId();
        ringAndSettle(kPc, id);
        QCOMPARE(incomingCount(), 1);
        // Changes the fetched text in place; rows without "%1" are sent as they are written.
        QVERIFY(f->pushAndSettle(*f->session, end.replace(QStringLiteral("%1"), id)));
        if (closes) {
            QTRY_COMPARE(incomingCount(), 0);
            QVERIFY(!Ringtone::instance().isRinging());
        } else {
            QCOMPARE(incomingCount(), 1);
        }
    }

    void closesAfterTimeout()
    {
        // Must be set before the ring. It also has to be long enough for ringAndSettle to finish
        // and the next check to find the screen still open.
        callTimings().ringScreenMs = 600;
        ringAndSettle(kPc, nextId());
        QCOMPARE(incomingCount(), 1);
        QTRY_COMPARE(incomingCount(), 0);
        QVERIFY(CallsFixture::playing().isEmpty());
        QTest::qWait(200);
        QVERIFY(f->player->frames().isEmpty());
    }

    void declines_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Decline") << false;
        QTest::newRow("Escape") << true;
    }
    void declines()
    {
        QFETCH(bool, escape);
        // The decline must not wait for the socket: the screen closes at once.
        const QString id = nextId();
        ringAndSettle(kPc, id);
        QTRY_VERIFY(incoming() && incoming()->isVisible());
        if (escape)
            QTest::keyClick(incoming(), Qt::Key_Escape);
        else
            f->find<QAbstractButton>("incoming.decline")->click();
        // No waiting here, unlike for the frame below: the screen must be gone by the time the key
        // press or click returns.
        QCOMPARE(incomingCount(), 0);
        QVERIFY(!Ringtone::instance().isRinging());
        QTRY_COMPARE(f->player->declines().size(), 1);
        const QJsonObject decline = f->player->declines().first();
        // Compares the whole object, so an extra member fails as surely as a missing one.
        QCOMPARE(decline, (QJsonObject{{"t", "dial"}, {"op", "decline"}, {"deviceId", kPc}, {"id", id}}));
        // Leaves time for a second decline, which closing the screen might send on top of the
        // first.
        QTest::qWait(200);
        QCOMPARE(f->player->declines().size(), 1);
    }

    void answerAfterClosingDoesNothing()
    {
        ringAndSettle(kPc, nextId());
        IncomingCallScreen *screen = incoming();
        screen->decline();
        // Called straight after the decline, with no event loop in between, like a tap that lands
        // while the screen is closing. The wait gives a call screen the chance to appear.
        screen->answer(true);
        QTest::qWait(100);
        QVERIFY(!f->root->findChild<CallScreen *>());
    }

    void audioOnlyAnswers()
    {
        f->newChild();
        const QString id = nextId();
        // The ring offers video, so the audio call checked below comes from the button pressed and
        // not from the ring.
        ringAndSettle(kPc, id, std::nullopt, true);
        QTRY_VERIFY(f->find<QAbstractButton>("incoming.answer"));
        f->find<QAbstractButton>("incoming.answer")->click();
        QTRY_VERIFY(qobject_cast<CallScreen *>(navigator()->top()));
        QCOMPARE(incomingCount(), 0);
        QVERIFY(!Ringtone::instance().isRinging());
        auto *call = qobject_cast<CallScreen *>(navigator()->top());
        QVERIFY(!call->session()->video());
        QVERIFY(call->session()->answering());
        QVERIFY(!call->speakerOn());
        QTRY_COMPARE(f->player->starts().size(), 1);
        QCOMPARE(f->player->starts().first().value("answer").toString(), id);
        // Compared as a JSON value because toBool would also give false for a missing member.
        QCOMPARE(f->player->starts().first().value("video"), QJsonValue(false));
        QTRY_VERIFY_WITH_TIMEOUT(call->session()->state().phase == CallPhase::connected, TLM_CONDITION_WAIT_MS);
        call->close();
        QTRY_COMPARE(f->player->ends().size(), 1);
        f->child.reset();
    }

    // The dialog waits in a detached coroutine. Its lambda takes home as a parameter and captures
    // nothing, since parameters are copied into the coroutine's frame while captures would die
    // with the temporary lambda.
    void declinedRingGivesTheDialogBack()
    {
        // A type-to-confirm dialog over home, a ring, Decline: the dialog is
        // back above its barrier with its field focused, and typing reaches it.
        startDetached([](QWidget *home) -> QCoro::Task<> { co_await confirmByTypingDelete(home, QStringLiteral("Remove"), QStringLiteral("Type it")); }(f->home));
        QTRY_VERIFY(f->root->findChild<TypedConfirmDialog *>());
        auto *dialog = f->root->findChild<TypedConfirmDialog *>();
        auto *field = dialog->findChild<QLineEdit *>();
        QVERIFY(field);
        QTRY_VERIFY(field->hasFocus());
        ringAndSettle(kPc, nextId());
        QTRY_VERIFY(incoming() && incoming()->isVisible());
        f->find<QAbstractButton>("incoming.decline")->click();
        QTRY_COMPARE(incomingCount(), 0);
        QCoreApplication::processEvents();
        f->shoot(QStringLiteral("ring-declined-over-dialog"));
        // The overlay is reached as the dialog's grandparent, so another widget layer between the
        // two would break this cast.
        auto *overlay = qobject_cast<ModalOverlay *>(dialog->parentWidget()->parentWidget());
        QVERIFY(overlay);
        QTRY_VERIFY(overlay->isVisible());
        // Nothing shown stands above the barrier.
        QWidget *last = nullptr;
        // Qt keeps child widgets in stacking order, lowest first, so the last visible one is on
        // top.
        for (QObject *child : navigator()->children())
            if (auto *w = qobject_cast<QWidget *>(child); w && w->isVisible())
                last = w;
        QCOMPARE(last, overlay);
        QTRY_VERIFY(field->hasFocus());
        // Typed into whatever holds the focus, not into the field directly, so the text below
        // proves where real keys would go.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("DEL"));
        QCOMPARE(field->text(), QStringLiteral("DEL"));
        overlay->dismiss();
        QTRY_VERIFY(!f->root->findChild<TypedConfirmDialog *>());
    }

    void ringtoneStopDuringSetUp()
    {
        startRingtone();
        // Starts are not counted: one stop ends both. It comes before the event loop has run
        // again, so the set-up is still under way and no sound may start afterwards.
        startRingtone();
        stopRingtone();
        QTest::qWait(100);
        QCOMPARE(CallsFixture::started(kIncoming), 0);
        QVERIFY(!Ringtone::instance().isSounding());
    }

    void anyKeySilencesAndStillActs()
    {
        auto *field = new QLineEdit(navigator()->top());
        field->setObjectName("typing");
        field->show();
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        startRingtone();
        // Waits for actual sound; otherwise the empty playing list below would prove nothing.
        QTRY_VERIFY(Ringtone::instance().isSounding());
        QTest::keyClick(field, Qt::Key_A);
        QVERIFY(!Ringtone::instance().isRinging());
        QVERIFY(CallsFixture::playing().isEmpty());
        // The key silences the ringtone without being swallowed: the field still gets its "a".
        QCOMPARE(field->text(), QStringLiteral("a"));
        // The field's parent is home, which lives on through the later tests, so it has to be
        // removed by hand.
        delete field;
    }

    void silenceOnChannel()
    {
        EngineMessenger messenger;
        Ringtone::instance().attachMessenger(messenger);
        startRingtone();
        QTRY_VERIFY(Ringtone::instance().isSounding());
        // Uses the messenger the ringtone was attached to, so this channel stands in for the
        // native side calling in.
        MethodChannel native(QStringLiteral("tlm/ring"), messenger);
        bool answered = false;
        native.invokeMethod(QStringLiteral("silence"), {}, this, [&](const MethodResult &) { answered = true; });
        // The reply comes through the event loop; once it is here, the silence call has been
        // handled and the state can be checked.
        QTRY_VERIFY(answered);
        QVERIFY(!Ringtone::instance().isRinging());
        QVERIFY(CallsFixture::playing().isEmpty());
    }
};

QTEST_MAIN(TestRing)
#include "tst_ring.moc"
