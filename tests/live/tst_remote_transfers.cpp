// Files both ways in the remote-control window: "Send file to child"
// through the file picker and "Get file from child", over the session's
// "ctl" channel to the player's child peer, and the transfer list.
#include "app/home/screen_start_hooks.h"
#include "app/live/file_transfer_opening.h"
#include "app/live/remote_control_screen.h"
#include "app/live/remote_control_session.h"
#include "app/live/remote_transfer_overlay.h"
#include "app/live/transfer_panels.h"
#include "tests/live/files_fixture.h"
#include "tests/support/peer/child_file_server.h"
#include "tests/support/run_task.h"
#include "tests/support/screenshot.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// The id passed to fixture.device() for the screens and to makeRemote() for the bare session, so
// the tests here deal with one device.
const QString kPc = QStringLiteral("dev-pc-minh");

// Gives the text of the first label with that name in the transfer list, and an empty string when
// the list is missing, the label is missing or the label is hidden. Polling macros can therefore
// call it before a row exists. With several rows it sees just the first match, so a test that
// needs them all walks findChildren itself.
QString rowText(QWidget *screen, const QString &name = QStringLiteral("transfer.text"))
{
    auto *list = screen->findChild<QWidget *>(QStringLiteral("remote.transferList"));
    auto *label = list ? list->findChild<QLabel *>(name) : nullptr;
    return label && label->isVisibleTo(screen) ? label->text() : QString();
}

} // namespace

// The fixture and its player last for the whole run, while world is built anew in init() and
// dropped in cleanup(). The picker and the opener are process-wide hooks, so a test steers them
// through members or its own locals, and cleanup() must take them out again.
class TestRemoteTransfers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(fixture.isValid()); }

    void init()
    {
        world = std::make_unique<FilesWorld>(fixture);
        // The hook reads nextPick when the picker is asked for, not when it is installed, so a
        // test sets nextPick just before it triggers "more.send". The title is taken by value,
        // which gives the coroutine its own copy.
        setFilePickerForTesting([this](QString title) -> QCoro::Task<std::optional<QString>> {
            pickerTitles << title;
            co_return nextPick;
        });
    }

    void cleanup()
    {
        // The hooks go first, because the opener set in getFileFromChild() holds a reference to a
        // local of that test and must not be called after the test has returned.
        setFilePickerForTesting({});
        setLocalOpenerForTesting({});
        // Session ids count from 1, the loop from 0: with two sessions it ends "rc-1" and "rc-2".
        for (int i = 0; i < fixture.player->sessionCount(); ++i)
            fixture.player->endFromDevice(QStringLiteral("rc-%1").arg(i + 1));
        // The wait runs the event loop, so whatever the ended sessions still have to do happens
        // while world exists. Resetting world first would take it away under them.
        QTest::qWait(100);
        world.reset();
    }

    void sendFileByteExact()
    {
        RemoteControlScreen screen(*fixture.session, fixture.engine, fixture.device(kPc));
        screen.resize(1000, 700);
        screen.show();
        QVERIFY(waitForPhase(*screen.session(), RcPhase::connected));
        // The child's file server turns up some time after the phase is connected, so its pointer
        // is fetched after this wait and not straight away.
        QTRY_VERIFY(fixture.player->lastFileServer(QStringLiteral("ctl")));
        peer::ChildFileServer *child = fixture.player->lastFileServer(QStringLiteral("ctl"));
        QTemporaryDir local;
        const QString path = local.filePath(QStringLiteral("homework.pdf"));
        {
            // The inner block ends the life of the QFile, which flushes and closes it. Without it
            // the sender and the hash could read a file whose tail is still in the buffer.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // 3 MiB and 17 bytes is 3,145,745 bytes: too much for one small message, and not a
            // multiple of any larger power of two, so the last piece is a short one.
            QByteArray bytes(3 * 1024 * 1024 + 17, Qt::Uninitialized);
            // The XOR with i >> 9 changes the pattern every 512 bytes. Byte 0 is 0, while byte 512
            // is the low byte of 67072, which is 0, XOR 1, so 1. Neighbouring blocks that were
            // swapped or lost would change the hash.
            for (qsizetype i = 0; i < bytes.size(); ++i)
                bytes[i] = char((i * 131) ^ (i >> 9));
            f.write(bytes);
        }
        nextPick = path;
        QAction *send = screen.findChild<QAction *>(QStringLiteral("more.send"));
        QVERIFY(send);
        send->trigger();
        QTRY_COMPARE(child->stored().size(), 1);
        // stored() maps the file name to the path where the child put it, so both sides are hashed
        // from disk. The same path is expected in the row's detail text below.
        QCOMPARE(FilesWorld::sha256(child->stored().value(QStringLiteral("homework.pdf"))), FilesWorld::sha256(path));
        // The list is not emptied between tests, so this exact match needs this to be the first
        // test that opens the picker. Qt Test runs the slots in the order they are declared.
        QCOMPARE(pickerTitles, QStringList{QStringLiteral("Send file to child")});
        // The child has the file before the sender's row reads as finished, so the row is polled
        // on its own. The detail label can then be compared directly.
        QTRY_COMPARE(rowText(&screen), QStringLiteral("Sent homework.pdf"));
        QCOMPARE(rowText(&screen, QStringLiteral("transfer.detail")),
                 QStringLiteral("Saved on your child's computer: ") + child->stored().value(QStringLiteral("homework.pdf")));
        // Hide removes the finished row.
        screen.findChild<QPushButton *>(QStringLiteral("transfer.dismiss"))->click();
        QTRY_VERIFY(!screen.findChild<QWidget *>(QStringLiteral("remote.transfers"))->isVisible());
        QVERIFY(screen.session()->transfers().isEmpty());
    }

    // A second send while one waits for the child's "ok" is "busy"; a file
    // over 500 MB is "tooLarge"; neither sends a byte.
    void busyAndTooLarge()
    {
        // The setup is in place before the screen exists, because the server it configures comes
        // up with the session that the screen starts.
        fixture.player->setFileServerSetup([](peer::ChildFileServer &s) { s.setHoldOk(true); });
        RemoteControlScreen screen(*fixture.session, fixture.engine, fixture.device(kPc));
        screen.resize(1000, 760);
        screen.show();
        QVERIFY(waitForPhase(*screen.session(), RcPhase::connected));
        QTRY_VERIFY(fixture.player->lastFileServer(QStringLiteral("ctl")));
        peer::ChildFileServer *child = fixture.player->lastFileServer(QStringLiteral("ctl"));
        QTemporaryDir local;
        QFile small(local.filePath(QStringLiteral("a.txt")));
        QVERIFY(small.open(QIODevice::WriteOnly));
        small.write("first");
        small.close();
        QFile sparse(local.filePath(QStringLiteral("big.iso")));
        QVERIFY(sparse.open(QIODevice::WriteOnly));
        // resize() gives the file its length without writing 600 MB. The size is over the limit
        // whether 500 MB is read as 500,000,000 bytes or as 524,288,000.
        QVERIFY(sparse.resize(600LL * 1000 * 1000));
        sparse.close();
        nextPick = small.fileName();
        screen.findChild<QAction *>(QStringLiteral("more.send"))->trigger();
        // With the "ok" held back the child already stores a.txt, yet the sender still counts that
        // transfer as running. This is the state the second send has to meet.
        QTRY_COMPARE(child->stored().size(), 1);
        nextPick = small.fileName();
        screen.findChild<QAction *>(QStringLiteral("more.send"))->trigger();
        QTRY_COMPARE(screen.session()->transfers().size(), 2);
        // New transfers are added at the end, so last() is the one just refused. value_or turns a
        // missing error into an empty text, which fails the comparison instead of reading an empty
        // optional.
        QCOMPARE(screen.session()->transfers().last()->error.value_or(QString()), QStringLiteral("busy"));
        // The labels are rebuilt some time after transfers() has grown, so the test waits for two
        // of them before it collects the visible texts.
        QTRY_VERIFY(screen.findChild<QWidget *>(QStringLiteral("remote.transferList"))->findChildren<QLabel *>(QStringLiteral("transfer.text")).size() >= 2);
        QStringList texts;
        for (auto *l : screen.findChild<QWidget *>(QStringLiteral("remote.transferList"))->findChildren<QLabel *>(QStringLiteral("transfer.text")))
            if (l->isVisibleTo(&screen))
                texts << l->text();
        QVERIFY2(texts.contains(QStringLiteral("Another file is transferring, try again.")), qPrintable(texts.join('|')));
        // The list lies over the bottom of the picture, above the keyboard panel.
        {
            QWidget *overlay = screen.findChild<QWidget *>(QStringLiteral("remote.transfers"));
            QWidget *view = screen.findChild<QWidget *>(QStringLiteral("remoteView"));
            QWidget *keys = screen.findChild<QWidget *>(QStringLiteral("shortcutPanel"));
            QVERIFY(overlay && view && keys && keys->isVisible());
            // The widgets may have different parents, so their corners are mapped into the
            // screen's coordinates before they are compared.
            const auto box = [&screen](QWidget *w) { return QRect(w->mapTo(&screen, QPoint(0, 0)), w->size()); };
            QTRY_COMPARE(box(overlay).bottom(), box(view).bottom());
            QVERIFY(box(overlay).top() > box(view).top());
            QCOMPARE(box(overlay).left(), box(view).left());
            QCOMPARE(box(overlay).width(), box(view).width());
            // QRect::bottom() is top + height - 1. An overlay at 0 with height 100 ends at 99, so
            // a panel that touches it at 100 still passes this strict comparison.
            QVERIFY(box(keys).top() > box(overlay).bottom());
            screen.findChild<QPushButton *>(QStringLiteral("key.toggle.ctrl"))->click();
            QTRY_VERIFY(screen.session()->heldModifiers().value().contains(QStringLiteral("ctrl")));
            QVERIFY(tlmtest::saveScreenshot(&screen, QStringLiteral("remote-control-transfer-ctrl")));
            // The second click lets ctrl go again, so the modifier is held just for the
            // screenshot.
            screen.findChild<QPushButton *>(QStringLiteral("key.toggle.ctrl"))->click();
        }
        // No "ok" within the wait: "closed".
        screen.session()->transferEngine()->timings().okWait = std::chrono::milliseconds(300);
        // Cancelling the held transfer frees the engine, so the last send of a.txt gets as far as
        // waiting for its "ok". The cancelled entry stays in the list, which is why the sizes go
        // on to 3 and 4.
        screen.session()->transferEngine()->cancelTransfer(screen.session()->transfers().first());
        nextPick = sparse.fileName();
        screen.findChild<QAction *>(QStringLiteral("more.send"))->trigger();
        QTRY_COMPARE(screen.session()->transfers().size(), 3);
        QCOMPARE(screen.session()->transfers().last()->error.value_or(QString()), QStringLiteral("tooLarge"));
        // One "start" in total, that of the first a.txt: the busy and the too large send were
        // stopped on the parent's side.
        QCOMPARE(child->received("file", "start").size(), 1);
        nextPick = small.fileName();
        screen.findChild<QAction *>(QStringLiteral("more.send"))->trigger();
        QTRY_COMPARE(screen.session()->transfers().size(), 4);
        // The entry is listed at once but fails after the 300 ms, so the state is polled
        // separately from the size.
        QTRY_COMPARE(toString(screen.session()->transfers().last()->state), QStringLiteral("TransferState.failed"));
        QCOMPARE(screen.session()->transfers().last()->error.value_or(QString()), QStringLiteral("closed"));
    }

    // A child that never acknowledges still gets the whole file once the
    // sender stops waiting for it (3 s at the 2 MiB window).
    void noAcknowledgements()
    {
        fixture.player->setFileServerSetup([](peer::ChildFileServer &s) { s.setHoldGot(true); });
        auto remote = fixture.makeRemote(kPc);
        remote->start();
        QVERIFY(waitForPhase(*remote, RcPhase::connected));
        QTRY_VERIFY(remote->transferEngine() && fixture.player->lastFileServer(QStringLiteral("ctl")));
        peer::ChildFileServer *child = fixture.player->lastFileServer(QStringLiteral("ctl"));
        // 6 MiB is three times the 2 MiB window, so the sender is bound to run into the missing
        // acknowledgements before it has sent everything.
        const QString path = world->writeChildFile(QStringLiteral("local/six.bin"), 6 * 1024 * 1024);
        QElapsedTimer clock;
        clock.start();
        const FileTransferPtr t = tlmtest::runTask(remote->sendLocalFile(path), 30000);
        QVERIFY(t);
        QCOMPARE(toString(t->state), QStringLiteral("TransferState.done"));
        // The lower bound shows that the sender did wait. It is 100 ms under the 3 s to allow for
        // timers that fire slightly early.
        QVERIFY(clock.elapsed() >= 2900);
        QCOMPARE(FilesWorld::sha256(child->stored().value(QStringLiteral("six.bin"))), FilesWorld::sha256(path));
        QVERIFY(child->received("file", "got").isEmpty());
        remote->dispose();
    }

    // "Get file from child": the child picks and sends; the row opens the
    // folder and the file through the desktop.
    void getFileFromChild()
    {
        QStringList opened;
        setLocalOpenerForTesting([&](const QString &action, const QString &path) { opened << action + QLatin1Char(' ') + path; });
        const QString source = world->writeChildFile(QStringLiteral("Docs/drawing.png"), 70000);
        // The path is captured by value, since the setup runs later, when the session's file
        // server is made.
        fixture.player->setFileServerSetup([source](peer::ChildFileServer &s) { s.setPickFile(source); });
        RemoteControlScreen screen(*fixture.session, fixture.engine, fixture.device(kPc));
        screen.show();
        QVERIFY(waitForPhase(*screen.session(), RcPhase::connected));
        QTRY_VERIFY(fixture.player->lastFileServer(QStringLiteral("ctl")));
        screen.findChild<QAction *>(QStringLiteral("more.get"))->trigger();
        QTRY_COMPARE(rowText(&screen), QStringLiteral("Received drawing.png"));
        const QString saved = world->saveDir.filePath(QStringLiteral("drawing.png"));
        QCOMPARE(FilesWorld::sha256(saved), FilesWorld::sha256(source));
        QCOMPARE(rowText(&screen, QStringLiteral("transfer.detail")), QStringLiteral("Saved to: ") + saved);
        screen.findChild<QPushButton *>(QStringLiteral("transfer.openFolder"))->click();
        screen.findChild<QPushButton *>(QStringLiteral("transfer.openFile"))->click();
        // Compared without polling, so the opener has to be called inside click(). The extra
        // parentheses keep the macro from splitting the list at its comma.
        QCOMPARE(opened, (QStringList{QStringLiteral("select ") + saved, QStringLiteral("open ") + saved}));
    }

private:
    // Declared before world, so it is destroyed after it. FilesWorld is built from this object.
    LiveFixture fixture;
    std::unique_ptr<FilesWorld> world;
    QStringList pickerTitles;
    // Empty until a test sets it, and kept from one test to the next.
    std::optional<QString> nextPick;
};

QTEST_MAIN(TestRemoteTransfers)
#include "tst_remote_transfers.moc"
