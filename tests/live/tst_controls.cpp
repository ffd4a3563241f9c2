// The remote-control screen's controls as the app assembles them, against a
// ChildPeer over loopback webrtcbin: the parent's keyboard on the picture
// and in its hidden field, the shortcut panel and the typing row, pointer
// mapping and zoom, the "ctl" screen and quality menus, the secure-desktop
// pictures, the clipboard and the Mac permission banner. What the child
// receives is what ChildPeer recorded.
#include "app/kit/app_theme.h"
#include "app/live/remote_control_screen.h"
#include "app/live/remote_control_session.h"
#include "app/live/remote_view.h"
#include "app/live/remote_view_text.h"
#include "tests/live/live_fixture.h"
#include "platform/webrtc/data_channel.h"
#include "platform/webrtc/peer_connection.h"
#include "platform/webrtc/webrtc_error.h"
#include "tests/support/peer/child_peer.h"
#include "tests/support/screenshot.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointingDevice>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QtEndian>

#include <algorithm>
#include <memory>

namespace {

const QString kPc = QStringLiteral("dev-pc-minh");

QJsonObject parse(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

QList<QJsonObject> parseAll(const QStringList &texts)
{
    QList<QJsonObject> out;
    for (const QString &t : texts)
        out << parse(t);
    return out;
}

// Where a key event goes: the picture's key focus or its hidden field.
enum class Target { View, Field };

struct KeyRow {
    Target target = Target::View;
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    QString text;
    bool release = false;
    int repeats = 1; // automatic repeats of the same press
    QStringList input; // what the child gets on "input", in order
    QString clipboard; // on the parent's clipboard first
    QStringList ctl;   // what the child gets on "ctl"
};

// One chunk of a secure-desktop picture on the "frames" channel.
QByteArray desktopChunk(quint32 id, quint16 index, quint16 count, quint16 w, quint16 h, const QByteArray &data)
{
    QByteArray out(12, '\0');
    qToLittleEndian(id, out.data());
    qToLittleEndian(index, out.data() + 4);
    qToLittleEndian(count, out.data() + 6);
    qToLittleEndian(w, out.data() + 8);
    qToLittleEndian(h, out.data() + 10);
    return out + data;
}

} // namespace

Q_DECLARE_METATYPE(KeyRow)

// A shown remote-control screen connected to the player's ChildPeer.
struct ConnectedScreen {
    ConnectedScreen(LiveFixture &fixture, const ChildDevice &device)
    {
        screen = std::make_unique<RemoteControlScreen>(*fixture.session, fixture.engine, device);
        screen->resize(1000, 760);
        screen->show();
        QApplication::setActiveWindow(screen.get());
        if (!waitForPhase(*screen->session(), RcPhase::connected))
            return;
        child = fixture.player->lastChild();
        const auto open = [this](const char *label) {
            webrtc::DataChannel *c = screen->session()->channel(QLatin1String(label));
            return c && c->state() == webrtc::DataChannelState::Open && child && child->channel(QLatin1String(label));
        };
        ready = QTest::qWaitFor([&] { return open("input") && open("move") && open("ctl") && screen->session()->videoSize(); }, 20000) &&
                QTest::qWaitForWindowActive(screen.get());
    }
    ~ConnectedScreen()
    {
        if (screen)
            screen->close();
    }
    template<typename T = QWidget>
    T *find(const QString &name) const
    {
        return screen->findChild<T *>(name);
    }
    RemoteView *view() const { return find<RemoteView>(QStringLiteral("remoteView")); }
    // Messages the child got on `label` since `from`.
    QList<QJsonObject> since(const QString &label, qsizetype from) const { return parseAll(child->texts(label).mid(from)); }
    qsizetype count(const QString &label) const { return child->texts(label).size(); }
    // The child sends a "ctl" message to the parent.
    void childSays(const QString &text) const
    {
        // The child's end of the channel can open after the parent's.
        (void)QTest::qWaitFor([&] {
            const auto *ctl = child->channel(QStringLiteral("ctl"));
            return ctl && ctl->state() == webrtc::DataChannelState::Open;
        }, 20000);
        try {
            child->channel(QStringLiteral("ctl"))->sendText(text);
        } catch (const std::exception &e) {
            QFAIL(qPrintable(QStringLiteral("the child could not send on \"ctl\": %1 (parent's ctl %2, connection %3)")
                                 .arg(QString::fromUtf8(e.what()))
                                 .arg(int(screen->session()->channel(QStringLiteral("ctl"))->state()))
                                 .arg(int(screen->session()->peerConnection()->connectionState()))));
        }
    }

    std::unique_ptr<RemoteControlScreen> screen;
    QPointer<peer::ChildPeer> child;
    bool ready = false;
};

class TestLiveControls : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(fixture.isValid());
        pc = std::make_unique<ConnectedScreen>(fixture, fixture.device(kPc));
        QVERIFY(pc->ready);
    }

    void cleanupTestCase() { pc.reset(); }

    void keyboard_data()
    {
        QTest::addColumn<KeyRow>("row");
        const auto row = [](Target target, int key, Qt::KeyboardModifiers mods, const QString &text, QStringList input) {
            KeyRow r;
            r.target = target;
            r.key = key;
            r.modifiers = mods;
            r.text = text;
            r.input = std::move(input);
            return r;
        };
        QTest::newRow("a in the hidden field: text through the field")
            << row(Target::Field, Qt::Key_A, {}, "a", {R"({"t":"txt","s":"a"})"});
        QTest::newRow("a on the key focus: text at once")
            << row(Target::View, Qt::Key_A, {}, "a", {R"({"t":"txt","s":"a"})"});
        QTest::newRow("shift keeps field mode") << row(Target::Field, Qt::Key_A, Qt::ShiftModifier, "A", {R"({"t":"txt","s":"A"})"});
        QTest::newRow("ctrl+c") << row(Target::Field, Qt::Key_C, Qt::ControlModifier, "\x03", {R"({"t":"k","k":"c","mods":["ctrl"]})"});
        QTest::newRow("ctrl+shift+escape")
            << row(Target::View, Qt::Key_Escape, Qt::ControlModifier | Qt::ShiftModifier, "\x1b",
                   {R"({"t":"k","k":"Escape","mods":["ctrl","shift"]})"});
        QTest::newRow("alt+f4") << row(Target::View, Qt::Key_F4, Qt::AltModifier, {}, {R"({"t":"k","k":"F4","mods":["alt"]})"});
        QTest::newRow("keypad enter") << row(Target::View, Qt::Key_Enter, Qt::KeypadModifier, "\r", {R"({"t":"k","k":"Enter"})"});
        QTest::newRow("backspace in the field: one, from the field")
            << row(Target::Field, Qt::Key_Backspace, {}, "\b", {R"({"t":"k","k":"Backspace"})"});
        QTest::newRow("backspace on the key focus") << row(Target::View, Qt::Key_Backspace, {}, "\b", {R"({"t":"k","k":"Backspace"})"});
        QTest::newRow("ctrl with a key of no name types its character")
            << row(Target::View, Qt::Key_Comma, Qt::ControlModifier, ",", {R"({"t":"txt","s":","})"});
        QTest::newRow("ctrl with a key of no name and no character") << row(Target::View, Qt::Key_F13, Qt::ControlModifier, {}, {});
        QTest::newRow("tab on the key focus goes to the child") << row(Target::View, Qt::Key_Tab, {}, "\t", {R"({"t":"k","k":"Tab"})"});
        QTest::newRow("shift+tab") << row(Target::View, Qt::Key_Backtab, Qt::ShiftModifier, {}, {R"({"t":"k","k":"Tab","mods":["shift"]})"});
        QTest::newRow("tab in the hidden field") << row(Target::Field, Qt::Key_Tab, {}, "\t", {R"({"t":"k","k":"Tab"})"});
        QTest::newRow("a modifier alone") << row(Target::View, Qt::Key_Control, Qt::ControlModifier, {}, {});
        KeyRow release = row(Target::View, Qt::Key_Tab, {}, "\t", {});
        release.release = true;
        QTest::newRow("a release sends nothing") << release;
        KeyRow repeat = row(Target::View, Qt::Key_Tab, {}, "\t", {R"({"t":"k","k":"Tab"})", R"({"t":"k","k":"Tab"})",
                                                                  R"({"t":"k","k":"Tab"})"});
        repeat.repeats = 3;
        QTest::newRow("each auto-repeat one key") << repeat;
        KeyRow paste = row(Target::Field, Qt::Key_V, Qt::ControlModifier, "\x16", {R"({"t":"k","k":"v","mods":["ctrl"]})"});
        paste.clipboard = QStringLiteral("pasted by the keyboard");
        paste.ctl = QStringList{R"({"t":"clip","text":"pasted by the keyboard"})"};
        QTest::newRow("ctrl+v syncs the clipboard first") << paste;
        KeyRow both = row(Target::View, Qt::Key_V, Qt::ControlModifier | Qt::MetaModifier, {},
                          {R"({"t":"k","k":"v","mods":["ctrl","meta"]})"});
        both.clipboard = QStringLiteral("not for ctrl+meta+v");
        QTest::newRow("ctrl+meta+v does not") << both;
    }

    void keyboard()
    {
        QFETCH(KeyRow, row);
        RemoteView *view = pc->view();
        QLineEdit *hidden = view->hiddenField();
        if (!row.clipboard.isEmpty())
            QGuiApplication::clipboard()->setText(row.clipboard);
        QWidget *target = row.target == Target::Field ? static_cast<QWidget *>(hidden) : view;
        target->setFocus(Qt::OtherFocusReason);
        QVERIFY(target->hasFocus());
        const qsizetype inputs = pc->count("input");
        const qsizetype ctls = pc->count("ctl");
        for (int i = 0; i < row.repeats; ++i) {
            QKeyEvent press(row.release ? QEvent::KeyRelease : QEvent::KeyPress, row.key, row.modifiers, row.text, i > 0);
            QApplication::sendEvent(target, &press);
        }
        QTRY_COMPARE(pc->count("input"), inputs + row.input.size());
        QTest::qWait(row.clipboard.isEmpty() ? 150 : 400);
        QCOMPARE(pc->since("input", inputs), parseAll(row.input));
        QCOMPARE(pc->since("ctl", ctls), parseAll(row.ctl));
    }

    // An input method that commits several characters sends them as one text.
    void inputMethodCommit()
    {
        QLineEdit *hidden = pc->view()->hiddenField();
        hidden->setFocus(Qt::OtherFocusReason);
        const qsizetype inputs = pc->count("input");
        QInputMethodEvent compose(QStringLiteral("にほ"), {});
        QApplication::sendEvent(hidden, &compose);
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("日本語"));
        QApplication::sendEvent(hidden, &commit);
        QTRY_COMPARE(pc->count("input"), inputs + 1);
        QTest::qWait(150);
        QCOMPARE(pc->since("input", inputs), parseAll({R"({"t":"txt","s":"日本語"})"}));
    }

    // Ctrl and Win held on the panel: the hint names both; the panel's Tab
    // carries both; a click to a Windows computer carries ctrl only.
    void heldModifiers()
    {
        auto *hint = pc->find<QLabel>(QStringLiteral("shortcutPanel.hint"));
        QVERIFY(!hint->isVisible());
        pc->find<QPushButton>(QStringLiteral("key.toggle.ctrl"))->click();
        pc->find<QPushButton>(QStringLiteral("key.toggle.meta"))->click();
        QVERIFY(hint->isVisible());
        QCOMPARE(hint->text(), remoteViewText(QStringLiteral("k.modsOn"), {{QStringLiteral("keys"), QStringLiteral("Ctrl + Win")}}));
        QVERIFY(pc->find<QPushButton>(QStringLiteral("key.toggle.ctrl"))->isChecked());
        // A held toggle is drawn in the accent colour; a released one is not.
        const auto ground = [this](const char *name) {
            QPushButton *b = pc->find<QPushButton>(QLatin1String(name));
            return b->grab().toImage().pixelColor(b->width() / 2, 3);
        };
        QCOMPARE(ground("key.toggle.ctrl").name(), currentTheme().accent.name());
        QCOMPARE(ground("key.toggle.meta").name(), currentTheme().accent.name());
        QVERIFY(ground("key.toggle.shift").name() != currentTheme().accent.name());
        const qsizetype inputs = pc->count("input");
        pc->find<QPushButton>(QStringLiteral("key.Tab"))->click();
        RemoteView *view = pc->view();
        const QRectF box = fittedPictureRect(view->size(), view->pictureSize());
        QTest::mouseClick(view, Qt::LeftButton, {}, box.center().toPoint());
        QTRY_COMPARE(pc->count("input"), inputs + 3);
        const QList<QJsonObject> got = pc->since("input", inputs);
        QCOMPARE(got.at(0), parse(R"({"t":"k","k":"Tab","mods":["ctrl","meta"]})"));
        QCOMPARE(got.at(1).value("mods").toVariant().toStringList(), QStringList{"ctrl"});
        QCOMPARE(got.at(2).value("down").toBool(true), false);
        pc->find<QPushButton>(QStringLiteral("key.toggle.ctrl"))->click();
        pc->find<QPushButton>(QStringLiteral("key.toggle.meta"))->click();
        QVERIFY(!hint->isVisible());
        QVERIFY(pc->screen->session()->heldModifiers().value().isEmpty());
    }

    void typingRow_data()
    {
        QTest::addColumn<QStringList>("held");
        QTest::addColumn<QString>("action"); // "type:…", "paste:…" or "enter"
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<QString>("field");
        const QString long700 = QString(670, QLatin1Char('x')) + QString(30, QLatin1Char('y'));
        QTest::newRow("ctrl held: c is a key, the field stays")
            << QStringList{"ctrl"} << "type:c" << QStringList{R"({"t":"k","k":"c","mods":["ctrl"]})"} << "";
        QTest::newRow("ctrl held: pasted ab is text") << QStringList{"ctrl"} << "paste:ab" << QStringList{R"({"t":"txt","s":"ab"})"} << "ab";
        QTest::newRow("typed word") << QStringList{} << "type:hi" << QStringList{R"({"t":"txt","s":"h"})", R"({"t":"txt","s":"i"})"}
                                    << "hi";
        QTest::newRow("700 pasted: 500 sent, 30 left")
            << QStringList{} << "paste:" + long700
            << QStringList{QString::fromUtf8(QJsonDocument(QJsonObject{{"t", "txt"}, {"s", long700.left(500)}}).toJson(QJsonDocument::Compact))}
            << QString(30, QLatin1Char('y'));
        QTest::newRow("enter sends Enter and empties") << QStringList{} << "enter" << QStringList{R"({"t":"k","k":"Enter"})"} << "";
    }

    void typingRow()
    {
        QFETCH(QStringList, held);
        QFETCH(QString, action);
        QFETCH(QStringList, input);
        QFETCH(QString, field);
        auto *edit = pc->find<QLineEdit>(QStringLiteral("typingRow.field"));
        // Enter empties the row and its memory: every row starts from an empty field.
        pc->find<QPushButton>(QStringLiteral("typingRow.enter"))->click();
        QTRY_VERIFY(edit->text().isEmpty());
        // What that Enter sent is in before the count starts: nothing more
        // arrives for a while.
        QVERIFY(QTest::qWaitFor([&, last = pc->count("input"), quiet = QElapsedTimer()]() mutable {
            if (!quiet.isValid() || pc->count("input") != last) {
                last = pc->count("input");
                quiet.start();
            }
            return quiet.elapsed() >= 300;
        }, 20000));
        const qsizetype inputs = pc->count("input");
        pc->screen->session()->heldModifiers().set(ModifierSet(held.cbegin(), held.cend()));
        edit->setFocus(Qt::OtherFocusReason);
        if (action.startsWith(QLatin1String("type:"))) {
            QTest::keyClicks(edit, action.mid(5));
        } else if (action.startsWith(QLatin1String("paste:"))) {
            QGuiApplication::clipboard()->setText(action.mid(6));
            edit->paste();
        } else {
            pc->find<QPushButton>(QStringLiteral("typingRow.enter"))->click();
        }
        pc->screen->session()->heldModifiers().set({});
        QTRY_COMPARE(pc->count("input"), inputs + input.size());
        QTest::qWait(100);
        QCOMPARE(pc->since("input", inputs), parseAll(input));
        QCOMPARE(edit->text(), field);
    }

    // The picture box and the fraction of a position, as pure rules.
    void pictureMapping_data()
    {
        QTest::addColumn<QSizeF>("picture");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QPointF>("pan");
        QTest::addColumn<QPointF>("position");
        QTest::addColumn<QPointF>("fraction"); // (-1, -1): off the picture
        const QSizeF hd(1920, 1080);
        QTest::newRow("centre") << hd << 1.0 << QPointF() << QPointF(500, 500) << QPointF(0.5, 0.5);
        QTest::newRow("above the letterbox") << hd << 1.0 << QPointF() << QPointF(500, 100) << QPointF(-1, -1);
        QTest::newRow("top left of the box") << hd << 1.0 << QPointF() << QPointF(0, 218.75) << QPointF(0, 0);
        QTest::newRow("zoom 2: the centre stays") << hd << 2.0 << QPointF(-500, -500) << QPointF(500, 500) << QPointF(0.5, 0.5);
        QTest::newRow("zoom 2: the view's corner") << hd << 2.0 << QPointF(-500, -500) << QPointF(0, 500) << QPointF(0.25, 0.5);
        QTest::newRow("size unknown: 16 x 9") << QSizeF() << 1.0 << QPointF() << QPointF(500, 500) << QPointF(0.5, 0.5);
        QTest::newRow("portrait picture, beside the box") << QSizeF(1080, 1920) << 1.0 << QPointF() << QPointF(100, 500) << QPointF(-1, -1);
    }

    void pictureMapping()
    {
        QFETCH(QSizeF, picture);
        QFETCH(double, zoom);
        QFETCH(QPointF, pan);
        QFETCH(QPointF, position);
        QFETCH(QPointF, fraction);
        ViewTransform t;
        t.zoom = zoom;
        t.pan = pan;
        const QSizeF size = picture.isEmpty() ? QSizeF(16, 9) : picture;
        const auto got = t.toFraction(position, QSizeF(1000, 1000), size);
        if (fraction.x() < 0) {
            QVERIFY(!got);
        } else {
            QVERIFY(got);
            QCOMPARE(*got, fraction);
        }
        QCOMPARE(fittedPictureRect(QSizeF(1000, 1000), QSizeF(0, 0)), QRectF(0, 0, 1000, 1000));
    }

    // The zoom bar: 1.5, 2.25, 3.375, then 5 at most; out from 1.5 is 1 and
    // disables going out and back to 1:1.
    void zoomSteps()
    {
        RemoteView *view = pc->view();
        auto *in = pc->find<QPushButton>(QStringLiteral("remoteView.zoomIn"));
        auto *out = pc->find<QPushButton>(QStringLiteral("remoteView.zoomOut"));
        auto *reset = pc->find<QPushButton>(QStringLiteral("remoteView.zoomReset"));
        QVERIFY(!out->isEnabled() && !reset->isEnabled());
        QList<double> zooms;
        for (int i = 0; i < 5; ++i) {
            in->click();
            zooms << view->transform().zoom;
        }
        QCOMPARE(zooms, (QList<double>{1.5, 2.25, 3.375, 5, 5}));
        QVERIFY(!in->isEnabled());
        reset->click();
        QCOMPARE(view->transform().zoom, 1.0);
        QCOMPARE(view->transform().pan, QPointF());
        in->click();
        out->click();
        QCOMPARE(view->transform().zoom, 1.0);
        QVERIFY(!out->isEnabled() && !reset->isEnabled() && in->isEnabled());
    }

    // Mouse on the view: a right click is button 1 down then up; a release
    // off the picture uses the last position; moves 10 ms apart send one.
    void mouseOnThePicture()
    {
        RemoteView *view = pc->view();
        view->zoomReset();
        const QRectF box = fittedPictureRect(view->size(), view->pictureSize());
        QTest::qWait(50);
        const qsizetype inputs = pc->count("input");
        const qsizetype moves = pc->count("move");
        const QPoint at = (box.topLeft() + QPointF(box.width() / 4, box.height() / 2)).toPoint();
        QTest::mousePress(view, Qt::RightButton, {}, at);
        // Off the picture (the letterbox above it, or outside the view).
        const QPoint off = box.top() > 2 ? QPoint(at.x(), 1) : QPoint(at.x(), -20);
        QTest::mouseRelease(view, Qt::RightButton, {}, off);
        QTRY_COMPARE(pc->count("input"), inputs + 2);
        const QList<QJsonObject> got = pc->since("input", inputs);
        QCOMPARE(got.at(0).value("b").toInt(), 1);
        QCOMPARE(got.at(0).value("down").toBool(), true);
        QCOMPARE(got.at(1).value("b").toInt(), 1);
        QCOMPARE(got.at(1).value("down").toBool(), false);
        QCOMPARE(got.at(1).value("x"), got.at(0).value("x"));
        QCOMPARE(got.at(1).value("y"), got.at(0).value("y"));
        QTRY_COMPARE(pc->count("move"), moves + 1); // the forced move before the press
        // Moves are thinned on the view's clock: 30 ms after the press one
        // goes, 10 ms after that one does not, 20 ms on the next goes again,
        // however late the loop handles them.
        qint64 now = qint64(1) << 40; // well after the view's own clock
        view->setMoveClock([&now] { return now; });
        // Each move handled at once (QTest moves the cursor instead, and
        // the platform delivers those moves later, together).
        const auto moveTo = [view](QPoint p) {
            QMouseEvent move(QEvent::MouseMove, p, view->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(view, &move);
        };
        now += 30;
        moveTo(at + QPoint(5, 5));
        now += 10;
        moveTo(at + QPoint(10, 10));
        now += 20;
        moveTo(at + QPoint(15, 15));
        QTRY_COMPARE(pc->count("move"), moves + 3);
        QTest::qWait(100); // and no other comes after them
        view->setMoveClock({});
        QCOMPARE(pc->count("move"), moves + 3);
        QList<double> xs;
        for (const QJsonObject &move : pc->since("move", moves))
            xs << move.value("x").toDouble();
        std::sort(xs.begin(), xs.end());
        // At +0, +5 and +15 pixels: the +10 one is the one left out.
        QVERIFY(std::abs((xs.at(2) - xs.at(0)) - 3 * (xs.at(1) - xs.at(0))) < 1e-3);
    }

    // Touch: a tap clicks button 0, a long press button 1 (a move first,
    // then press and release); one finger dragged up 80 scrolls down 2;
    // two fingers moving apart zoom and send nothing.
    void touch_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QStringList>("input"); // x and y left out
        QTest::addColumn<int>("moves");
        QTest::addColumn<double>("zoom");
        QTest::newRow("tap") << "tap" << QStringList{R"({"t":"b","b":0,"down":true})", R"({"t":"b","b":0,"down":false})"} << 1 << 1.0;
        QTest::newRow("long press") << "long" << QStringList{R"({"t":"b","b":1,"down":true})", R"({"t":"b","b":1,"down":false})"} << 1
                                    << 1.0;
        QTest::newRow("swipe up 80") << "swipe" << QStringList{R"({"t":"w","dx":0,"dy":2})"} << 1 << 1.0;
        QTest::newRow("pinch apart") << "pinch" << QStringList{} << 0 << 2.0;
    }

    void touch()
    {
        QFETCH(QString, gesture);
        QFETCH(QStringList, input);
        QFETCH(int, moves);
        QFETCH(double, zoom);
        static QPointingDevice *device = QTest::createTouchDevice();
        RemoteView *view = pc->view();
        view->zoomReset();
        const QPoint c = fittedPictureRect(view->size(), view->pictureSize()).center().toPoint();
        QTest::qWait(30);
        const qsizetype inputs = pc->count("input");
        const qsizetype moved = pc->count("move");
        if (gesture == QLatin1String("tap")) {
            QTest::touchEvent(view, device).press(0, c);
            QTest::touchEvent(view, device).release(0, c);
        } else if (gesture == QLatin1String("long")) {
            QTest::touchEvent(view, device).press(0, c);
            QTest::qWait(700);
            QTest::touchEvent(view, device).release(0, c);
        } else if (gesture == QLatin1String("swipe")) {
            QTest::touchEvent(view, device).press(0, c);
            QTest::touchEvent(view, device).move(0, c - QPoint(0, 80));
            QTest::touchEvent(view, device).release(0, c - QPoint(0, 80));
        } else {
            QTest::touchEvent(view, device).press(0, c - QPoint(50, 0)).press(1, c + QPoint(50, 0));
            QTest::touchEvent(view, device).move(0, c - QPoint(100, 0)).move(1, c + QPoint(100, 0));
            QTest::touchEvent(view, device).release(0, c - QPoint(100, 0)).release(1, c + QPoint(100, 0));
        }
        QTRY_COMPARE(pc->count("input"), inputs + input.size());
        QTest::qWait(200);
        QList<QJsonObject> got = pc->since("input", inputs);
        for (QJsonObject &o : got) {
            if (o.value("t") == QLatin1String("b")) {
                o.remove("x");
                o.remove("y");
            }
        }
        QCOMPARE(got, parseAll(input));
        QCOMPARE(pc->count("move"), moved + moves);
        QCOMPARE(view->transform().zoom, zoom);
        view->zoomReset();
    }

    // On Linux a wheel notch is 120 with away from the user positive; the
    // child takes 100 a notch, positive towards the user. Ctrl+wheel zooms.
    void wheel_data()
    {
        QTest::addColumn<int>("angle");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<QString>("message"); // empty: nothing sent
        QTest::addColumn<double>("zoom");
        QTest::newRow("notch towards the user") << -120 << false << R"({"t":"w","dx":0,"dy":1})" << 1.0;
        QTest::newRow("notch away") << 120 << false << R"({"t":"w","dx":0,"dy":-1})" << 1.0;
        QTest::newRow("ctrl, away: zoom in") << 120 << true << QString() << 1.2;
        QTest::newRow("ctrl, towards: zoom out, not below 1") << -120 << true << QString() << 1.0;
    }

    void wheel()
    {
        QFETCH(int, angle);
        QFETCH(bool, ctrl);
        QFETCH(QString, message);
        QFETCH(double, zoom);
        RemoteView *view = pc->view();
        view->zoomReset();
        const QPointF at = fittedPictureRect(view->size(), view->pictureSize()).center();
        const qsizetype inputs = pc->count("input");
        QWheelEvent event(at, view->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                          ctrl ? Qt::ControlModifier : Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &event);
        QTest::qWait(200);
        QCOMPARE(pc->since("input", inputs), message.isEmpty() ? QList<QJsonObject>{} : parseAll({message}));
        QCOMPARE(view->transform().zoom, zoom);
        view->zoomReset();
    }

    // "screens": the menu only with two, the current one marked; a choice
    // sends {"t":"screen"}; the current quality again sends nothing.
    void screenAndQualityMenus()
    {
        auto *menu = pc->find<QToolButton>(QStringLiteral("remote.screen"));
        pc->childSays(R"({"t":"screens","list":[{"id":"1","name":"Main"}],"current":"1"})");
        QTRY_COMPARE(pc->screen->session()->screens().size(), 1);
        QVERIFY(!menu->isVisible());
        pc->childSays(R"({"t":"screens","list":[{"id":"1","name":"Main"},{"id":2,"name":"Side"}],"current":"1"})");
        QTRY_VERIFY(menu->isVisible());
        const QList<QAction *> actions = menu->menu()->actions();
        QCOMPARE(actions.size(), 2);
        QCOMPARE(actions.at(0)->text(), QStringLiteral("Main"));
        QVERIFY(actions.at(0)->isChecked());
        QVERIFY(!actions.at(1)->isChecked());
        const qsizetype ctls = pc->count("ctl");
        actions.at(1)->trigger();
        menu->menu()->findChild<QAction *>(QStringLiteral("screen.2"))->trigger(); // the current one: nothing
        auto *quality = pc->find<QToolButton>(QStringLiteral("remote.quality"))->menu();
        quality->findChild<QAction *>(QStringLiteral("quality.auto"))->trigger();
        quality->findChild<QAction *>(QStringLiteral("quality.high"))->trigger();
        QTRY_COMPARE(pc->count("ctl"), ctls + 2);
        QTest::qWait(150);
        QCOMPARE(pc->since("ctl", ctls), parseAll({R"({"t":"screen","id":"2"})", R"({"t":"quality","level":"high"})"}));
        QVERIFY(pc->find<QToolButton>(QStringLiteral("remote.screen"))->menu()->findChild<QAction *>(QStringLiteral("screen.2"))->isChecked());
        pc->screen->session()->setRemoteQuality(QStringLiteral("auto"));
    }

    // Desktop names: "Default" in any case is the normal one; a name with
    // "uac" shows the admin note, another the lock note. Pictures of the
    // "frames" channel show only on a secure desktop.
    void secureDesktop_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("note"); // empty: none shown
        QTest::newRow("Default") << "Default" << QString();
        QTest::newRow("default") << "default" << QString();
        QTest::newRow("UAC prompt") << "Secure-UaC" << "onUac";
        QTest::newRow("lock screen") << "Winlogon" << "onLock";
    }

    void secureDesktop()
    {
        QFETCH(QString, name);
        QFETCH(QString, note);
        if (!pc->child->channel(QStringLiteral("frames"))) {
            pc->child->openChannel(QStringLiteral("frames"));
            QTRY_VERIFY(pc->screen->session()->channel(QStringLiteral("frames")));
        }
        webrtc::DataChannel *frames = pc->child->channel(QStringLiteral("frames"));
        QTRY_COMPARE(frames->state(), webrtc::DataChannelState::Open);
        pc->childSays(QString::fromUtf8(QJsonDocument(QJsonObject{{"t", "desk"}, {"name", name}}).toJson(QJsonDocument::Compact)));
        QTRY_COMPARE(pc->screen->session()->desktopName(), std::optional<QString>(name));
        auto *secureNote = pc->find<QLabel>(QStringLiteral("remote.secureNote"));
        QCOMPARE(secureNote->isVisible(), !note.isEmpty());
        if (!note.isEmpty())
            QVERIFY(secureNote->text().endsWith(remoteViewText(note)));

        // A red picture in two chunks.
        static quint32 id = 0;
        const QByteArray jpeg = jpegOf(Qt::red, QSize(320, 200));
        const qsizetype half = jpeg.size() / 2;
        ++id;
        frames->sendBinary(desktopChunk(id, 1, 2, 320, 200, jpeg.mid(half)));
        frames->sendBinary(desktopChunk(id, 0, 2, 320, 200, jpeg.left(half)));
        if (!note.isEmpty())
            QTRY_VERIFY(pc->screen->session()->desktopPictures().lastPicture());
        else
            QTest::qWait(300);
        RemoteView *view = pc->view();
        view->repaint();
        const QColor centre = view->grab().toImage().pixelColor(view->rect().center());
        QCOMPARE(centre.red() > 200 && centre.green() < 60, !note.isEmpty());
        pc->childSays(R"({"t":"desk","name":"default"})");
        QTRY_VERIFY(!pc->screen->session()->desktopPictures().lastPicture());
        QVERIFY(!secureNote->isVisible());
    }

    // The child's clipboard reaches the parent's; "Paste to child" sends the
    // parent's every time, the paste key only when it changed.
    void clipboardBothWays()
    {
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->setText(QStringLiteral("before"));
        pc->childSays(R"({"t":"clip","text":"from the child"})");
        QTRY_COMPARE(clipboard->text(), QStringLiteral("from the child"));
        const qsizetype ctls = pc->count("ctl");
        clipboard->setText(QStringLiteral("to the child"));
        auto *more = pc->find<QToolButton>(QStringLiteral("remote.more"))->menu();
        more->findChild<QAction *>(QStringLiteral("more.paste"))->trigger();
        more->findChild<QAction *>(QStringLiteral("more.paste"))->trigger();
        QTRY_COMPARE(pc->count("ctl"), ctls + 2);
        QCOMPARE(pc->since("ctl", ctls), parseAll({R"({"t":"clip","text":"to the child"})", R"({"t":"clip","text":"to the child"})"}));
        // A paste key after it sends no second copy of the same text.
        const qsizetype inputs = pc->count("input");
        pc->screen->session()->pressPasteKey({QStringLiteral("ctrl")});
        QTRY_COMPARE(pc->count("input"), inputs + 1);
        QCOMPARE(pc->count("ctl"), ctls + 2);
        // Over 100,000 characters, or more than one message carries: neither
        // the text nor the paste key goes (the child would paste its old
        // clipboard), and the parent is told so.
        QSignalSpy tooLarge(pc->screen->session(), &RemoteControlSession::clipboardTooLarge);
        clipboard->setText(QString(kMaxClipboardText + 1, QLatin1Char('z')));
        pc->screen->session()->pressPasteKey({QStringLiteral("ctrl")});
        QCOMPARE(tooLarge.size(), 1);
        QLabel *notice = pc->screen->window()->findChild<QLabel *>(QStringLiteral("snackBarText"));
        QVERIFY(notice && notice->isVisible());
        QCOMPARE(notice->text(), remoteViewText(QStringLiteral("clipTooLarge")));
        QVERIFY(tlmtest::saveScreenshot(pc->screen->window(), QStringLiteral("clipboard-too-large")));
        clipboard->setText(QString(40000, QChar(0x00e9)));
        pc->screen->session()->pressPasteKey({QStringLiteral("ctrl")});
        more->findChild<QAction *>(QStringLiteral("more.paste"))->trigger();
        QCOMPARE(tooLarge.size(), 3);
        QVERIFY(!pc->screen->session()->inputChainPending());
        // What is sent next on each channel is the first to arrive there.
        pc->screen->session()->sendRemoteInput(KeyInput{QStringLiteral("a"), {}});
        pc->screen->session()->setRemoteQuality(QStringLiteral("low"));
        QTRY_COMPARE(pc->count("input"), inputs + 2);
        QTRY_COMPARE(pc->count("ctl"), ctls + 3);
        QCOMPARE(pc->since("input", inputs + 1), parseAll({R"({"t":"k","k":"a"})"}));
        QCOMPARE(pc->since("ctl", ctls + 2), parseAll({R"({"t":"quality","level":"low"})"}));
    }

    // The Mac banner: missing screen recording with no reset tried shows
    // both buttons and the stale line; a reset with no reply fails after
    // 10 s and is offered again; a reply sets "ok"; a relaunch hides both.
    void macBanner()
    {
        ChildDevice mac = fixture.device(kPc);
        mac.platform = DevicePlatform::macos;
        ConnectedScreen m(fixture, mac);
        QVERIFY(m.ready);
        m.screen->session()->timings().scale = 0.05; // the 10 s reset wait is 0.5 s
        auto *banner = m.find(QStringLiteral("remote.macBanner"));
        auto *text = m.find<QLabel>(QStringLiteral("remote.macText"));
        auto *relaunch = m.find<QPushButton>(QStringLiteral("remote.macRelaunch"));
        auto *reset = m.find<QPushButton>(QStringLiteral("remote.macReset"));
        QVERIFY(!banner->isVisible());
        const auto lines = [&](std::initializer_list<const char *> keys) {
            QStringList out;
            for (const char *k : keys)
                out << remoteViewText(QLatin1String(k));
            return QStringLiteral("🔒 ") + out.join(QLatin1Char('\n'));
        };
        m.childSays(R"({"t":"perm","screen":false})");
        QTRY_VERIFY(banner->isVisible());
        QCOMPARE(text->text(), lines({"mac.noScreen", "mac.stale"}));
        QVERIFY(relaunch->isVisible() && reset->isVisible());
        m.childSays(R"({"t":"perm","screen":false,"ax":false})");
        QTRY_COMPARE(text->text(), lines({"mac.noScreen", "mac.noAx", "mac.stale"}));

        const qsizetype ctls = m.count("ctl");
        reset->click();
        QCOMPARE(text->text(), lines({"mac.noScreen", "mac.noAx", "mac.resetSent"}));
        QVERIFY(!reset->isVisible());
        QTRY_COMPARE(text->text(), lines({"mac.noScreen", "mac.noAx", "mac.resetFail"}));
        QVERIFY(reset->isVisible());
        reset->click();
        m.childSays(R"({"t":"permReset","ok":true})");
        QTRY_COMPARE(text->text(), lines({"mac.noScreen", "mac.noAx", "mac.resetOk"}));
        QTest::qWait(700); // the answered reset does not fail later
        QCOMPARE(text->text(), lines({"mac.noScreen", "mac.noAx", "mac.resetOk"}));
        QVERIFY(!reset->isVisible() && relaunch->isVisible());

        relaunch->click();
        QCOMPARE(text->text(), lines({"mac.noScreen", "mac.noAx", "mac.relaunchSent"}));
        QVERIFY(!relaunch->isVisible() && !reset->isVisible());
        QTRY_COMPARE(m.count("ctl"), ctls + 3);
        QCOMPARE(m.since("ctl", ctls),
                 parseAll({R"({"t":"permReset"})", R"({"t":"permReset"})", R"({"t":"permRelaunch"})"}));

        // To a Mac, ctrl+c goes as meta+c.
        const qsizetype inputs = m.count("input");
        QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
        QApplication::sendEvent(m.view(), &copy);
        QTRY_COMPARE(m.count("input"), inputs + 1);
        QCOMPARE(m.since("input", inputs).first(), parse(R"({"t":"k","k":"c","mods":["meta"]})"));
        m.childSays(R"({"t":"perm","screen":true,"ax":true})");
        QTRY_VERIFY(!banner->isVisible());
    }

    // Text that is no control message changes nothing on the screen.
    void badCtlTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("not json") << "{{{";
        QTest::newRow("a list") << "[1,2]";
        QTest::newRow("unknown t") << R"({"t":"nope"})";
        QTest::newRow("perm with text values") << R"({"t":"perm","screen":"no"})";
        QTest::newRow("desk name a number") << R"({"t":"desk","name":7})";
        QTest::newRow("clip empty") << R"({"t":"clip","text":""})";
        QTest::newRow("empty") << "";
    }

    void badCtlTexts()
    {
        QFETCH(QString, text);
        RemoteControlSession *s = pc->screen->session();
        const QString clip = QGuiApplication::clipboard()->text();
        // The session hears each message before this spy does (it connected
        // first), and "ctl" is ordered: once the marker is here, the text
        // before it has been handled.
        const QString marker = QStringLiteral(R"({"t":"quality-marker"})");
        QSignalSpy heard(s->channel(QStringLiteral("ctl")), &webrtc::DataChannel::textMessage);
        if (text.isEmpty()) {
            // No channel sends a message of no bytes (the transport would
            // fail the channel on it): refused, and the channel stays open.
            QVERIFY_THROWS_EXCEPTION(webrtc::Error, pc->child->channel(QStringLiteral("ctl"))->sendText(text));
        } else {
            pc->childSays(text);
        }
        pc->childSays(marker);
        QTRY_VERIFY_WITH_TIMEOUT(std::any_of(heard.cbegin(), heard.cend(), [&](const QList<QVariant> &m) { return m.first().toString() == marker; }),
                                 TLM_CONDITION_WAIT_MS);
        QVERIFY(s->phase() == RcPhase::connected);
        QVERIFY(s->missingPermissions().isEmpty());
        QVERIFY(!pc->find(QStringLiteral("remote.macBanner"))->isVisible());
        QVERIFY(!pc->find(QStringLiteral("remote.secureNote"))->isVisible());
        QCOMPARE(QGuiApplication::clipboard()->text(), clip);
    }

    // Malformed or foreign realtime frames during a connected session change
    // nothing: same session, same connection, no reconnect. "$sid" is the
    // session's id.
    void badLiveFrames_data()
    {
        QTest::addColumn<QString>("frame");
        QTest::newRow("not json") << "{{{";
        QTest::newRow("a list") << "[1]";
        QTest::newRow("no op") << R"({"t":"rc","sid":"$sid"})";
        QTest::newRow("unknown op") << R"({"t":"rc","op":"nope","sid":"$sid"})";
        QTest::newRow("sid a number") << R"({"t":"rc","op":"end","sid":5})";
        QTest::newRow("end of another session") << R"({"t":"rc","op":"end","sid":"other","reason":"device"})";
        QTest::newRow("started again") << R"({"t":"rc","op":"started","sid":"new","deviceId":"dev-pc-minh","ice":[]})";
        QTest::newRow("error after started") << R"({"t":"rc","op":"error","deviceId":"dev-pc-minh","code":403})";
        QTest::newRow("signal data text") << R"({"t":"rc","op":"signal","sid":"$sid","data":"x"})";
        QTest::newRow("answer without sdp") << R"({"t":"rc","op":"signal","sid":"$sid","data":{"sdp":{"type":"answer"}}})";
        QTest::newRow("answer sdp a number") << R"({"t":"rc","op":"signal","sid":"$sid","data":{"sdp":{"type":"answer","sdp":5}}})";
        QTest::newRow("ice a number") << R"({"t":"rc","op":"signal","sid":"$sid","data":{"ice":5}})";
        QTest::newRow("ice garbage") << R"({"t":"rc","op":"signal","sid":"$sid","data":{"ice":{"candidate":"candidate:x","sdpMid":7,"sdpMLineIndex":"a"}}})";
        QTest::newRow("relay chunk to a computer") << R"({"t":"rc","op":"signal","sid":"$sid","data":{"lite":1,"op":"f","id":1,"i":0,"n":1,"d":"QQ=="}})";
        QTest::newRow("relay err to a computer") << R"({"t":"rc","op":"signal","sid":"$sid","data":{"lite":1,"op":"err","code":"noA11y"}})";
        QTest::newRow("ready with another sid") << R"({"t":"rc","op":"ready","sid":"other"})";
    }

    void badLiveFrames()
    {
        QFETCH(QString, frame);
        RemoteControlSession *s = pc->screen->session();
        const std::optional<QString> sid = s->sid();
        QVERIFY(sid);
        webrtc::PeerConnection *connection = s->peerConnection();
        const int starts = fixture.parentFrames(QStringLiteral("start")).size();
        QVERIFY(fixture.pushAndSettle(*fixture.session, QString(frame).replace(QLatin1String("$sid"), *sid)));
        QTest::qWait(100);
        QVERIFY(s->phase() == RcPhase::connected);
        QCOMPARE(s->sid(), sid);
        QCOMPARE(s->peerConnection(), connection);
        QCOMPARE(s->reconnectAttempts(), 0);
        QVERIFY(!s->lastRelayPicture());
        QCOMPARE(fixture.parentFrames(QStringLiteral("start")).size(), starts);
        QCOMPARE(connection->connectionState(), webrtc::PeerConnectionState::Connected);
    }

private:
    // One connection serves every test here: a busy machine's pause must not
    // count as a lost peer (the tests of losing one are elsewhere).
    LiveFixture fixture{8000};
    std::unique_ptr<ConnectedScreen> pc;
};

QTEST_MAIN(TestLiveControls)
#include "tst_controls.moc"
