/*
 * Tests the family chats, from the merge rules of the entries model up to the notices over the
 * home screen. One fixture serves the whole run and is reset by init before each test; its chat
 * player answers sent texts, pushes their copies and speaks for the children. openChat, type and
 * pushChild drive both kinds of chat, so several tests run once for a group and once for a device.
 * Checks poll with the QTRY macros where the service has to answer, and call settle first where
 * nothing is supposed to change.
 */
#include "app/family/chat_entries_model.h"
#include "app/family/chat_notices.h"
#include "app/family/chat_panel.h"
#include "app/family/chat_view.h"
#include "app/family/device_chat_screen.h"
#include "app/family/family_groups_controller.h"
#include "app/family/group_call_opener.h"
#include "app/family/group_chat_screen.h"
#include "app/kit/navigator.h"
#include "app/service/family_store.h"
#include "tests/family/family_screens_fixture.h"
#include "tests/support/plain_text_scan.h"
#include "tests/support/run_task.h"
#include "tests/support/screenshot.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QLabel>
#include <QMimeData>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextLayout>
#include <QToolButton>

#include <algorithm>

namespace {

// A child's line carries no uid, whatever is passed, and the name Minh; a parent's line carries
// the uid and the name Parent, even for parent-2. The time is the moment of the call, so lines
// made in the id order 5, 3, 4 have times in that order too, and a model sorted by arrival or time
// would fail mergeRules.
ChatLine line(qint64 id, const QString &text, bool child = false, const QString &uid = QStringLiteral("parent-1"))
{
    return {id, child, child ? std::nullopt : std::optional<QString>(uid), child ? QStringLiteral("Minh") : QStringLiteral("Parent"),
            text, QDateTime::currentDateTime()};
}

// The message ids in row order, with -1 for a row that is still waiting for its message. A
// comparison with real ids therefore also proves that no waiting row is left.
QList<qint64> ids(const ChatEntriesModel &model)
{
    QList<qint64> out;
    for (const ChatEntry &e : model.entries())
        out << (e.message ? e.message->id : -1);
    return out;
}

// Row texts in display order, waiting and failed rows included, since the text is read from the
// entry and not from its message.
QStringList shownTexts(const ChatEntriesModel &model)
{
    QStringList out;
    for (const ChatEntry &e : model.entries())
        out << e.text;
    return out;
}

using Push = FamilyChatPlayer::Push;

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data supplies the rows for the slot
// of the same name without it. init runs before each row, so a row finds fresh chats and send
// options and never sees what an earlier row sent.
class TestFamilyChat : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<FamilyScreensFixture> f;

    // The chat of that kind ("group": the whole-family group, "device":
    // Minh's PC) opened the way the parent opens it.
    ChatPanel *openChat(const QString &kind)
    {
        // Failures are reported as a null pointer, because QVERIFY leaves with a plain return and
        // cannot be used in a function that returns a value. Callers check the result with
        // QVERIFY.
        if (kind == QLatin1String("group")) {
            if (!f->click("groupsButton"))
                return nullptr;
            if (!QTest::qWaitFor([&] { return f->find("group:grp-home") != nullptr; }, 20000))
                return nullptr;
            // The button is searched inside the row of grp-home, as the object name groupOpen
            // alone does not say which group it belongs to.
            f->find("group:grp-home")->findChild<QPushButton *>("groupOpen")->click();
            if (!QTest::qWaitFor([&] { return f->find<GroupChatScreen>("groupChatScreen") != nullptr; }, 20000))
                return nullptr;
        } else {
            if (!QTest::qWaitFor([&] { return f->find("statusCard.chat") != nullptr; }, 20000) || !f->click("statusCard.chat"))
                return nullptr;
            if (!QTest::qWaitFor([&] { return f->find<DeviceChatScreen>("deviceChatScreen") != nullptr; }, 20000))
                return nullptr;
        }
        ChatPanel *panel = f->find<ChatPanel>("chatPanel");
        // Handing out the panel only after loading lets callers take rowCount as a fixed base;
        // history arriving later would shift every "before + 1" they compare with.
        if (!panel || !QTest::qWaitFor([&] { return !panel->isLoading(); }, 20000))
            return nullptr;
        return panel;
    }

    void type(ChatPanel *panel, const QString &text)
    {
        // setPlainText replaces whatever the field held, and click runs the send handler before it
        // returns, so a test can look at the new row on the next line.
        panel->input()->setPlainText(text);
        panel->findChild<QPushButton *>("chatSend")->click();
    }

    void pushChild(const QString &kind, const QString &text)
    {
        // The fixed targets are the chats that openChat opens for the same kind, so the message
        // lands in the panel under test.
        if (kind == QLatin1String("group"))
            f->players->chats.childSaysInGroup("grp-home", "Minh", text);
        else
            f->players->chats.childSays("dev-pc-minh", text);
    }

private Q_SLOTS:
    void initTestCase()
    {
        f = std::make_unique<FamilyScreensFixture>();
        // When initTestCase fails, Qt Test skips the remaining tests, so none of them runs on a
        // fixture without session and home.
        QVERIFY2(f->isValid(), qPrintable(f->tls.errorText()));
    }
    void init()
    {
        // This is the fixture's own reset, which rebuilds session, players and screens; f.reset()
        // in cleanupTestCase is the smart pointer's and destroys the fixture.
        f->reset();
        // The opener is set through a free function and is not part of what the fixture rebuilds,
        // so one installed by nonMemberReadsOnly would otherwise stay for later tests.
        setGroupCallOpener({});
    }
    void cleanupTestCase() { f.reset(); }

    void mergeRules()
    {
        // The predicate decides which messages count as the parent's own: not from a child, and
        // with the uid parent-1. Only such a message may take over a waiting row.
        ChatEntriesModel model([](const ChatLine &l) { return !l.fromChild && l.uid == QStringLiteral("parent-1"); });
        // The tester watches the model's signals during all the steps below and fails the test
        // when an insert, move or removal breaks the rules of QAbstractItemModel.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // History in the order 5, 3, 4 shows 3, 4, 5.
        for (qint64 id : {5, 3, 4})
            model.receive(line(id, QString::number(id)), true);
        QCOMPARE(ids(model), (QList<qint64>{3, 4, 5}));
        // Two waiting rows of one text fill in list order; a child's
        // message of that text never fills one.
        const quint64 first = model.addWaiting("ok");
        // addWaiting returns a key that stays with its row while other rows move or fill, which is
        // why later steps use first and second and not row numbers.
        const quint64 second = model.addWaiting("ok");
        QCOMPARE(model.receive(line(9, "ok", true), true), ChatEntriesModel::Merge::added);
        QCOMPARE(model.receive(line(10, "ok"), true), ChatEntriesModel::Merge::filled);
        // Message 9 came from the child and got a row of its own, so 10 is the first that fits: it
        // fills the older waiting row and leaves the second one waiting.
        QCOMPARE(model.entry(first)->message->id, 10);
        QVERIFY(!model.entry(second)->message);
        // The same message again changes nothing; the reply of the second
        // send takes its row.
        QCOMPARE(model.receive(line(10, "ok"), true), ChatEntriesModel::Merge::ignored);
        // No copy of 11 came before, so the reply itself fills the second row. Message 9 still
        // stands ahead of 10 and 11, although both of their rows were added before it arrived.
        model.attachReply(second, line(11, "ok"));
        QCOMPARE(ids(model), (QList<qint64>{3, 4, 5, 9, 10, 11}));
        // A reply whose message another row holds already drops its row.
        const quint64 third = model.addWaiting("late");
        // parent-2 is not the own uid, so 12 gets a new row although a waiting row has the same
        // text. The reply then names the same id, and keeping the waiting row would show message
        // 12 twice.
        model.receive(line(12, "late", false, "parent-2"), false);
        model.attachReply(third, line(12, "late"));
        QCOMPARE(ids(model), (QList<qint64>{3, 4, 5, 9, 10, 11, 12}));
        // A row filled out of order is put in place when the next one comes.
        const quint64 slow = model.addWaiting("slow");
        // The text "fast" does not match the waiting "slow", so 20 becomes a row after it. The
        // reply then gives the older row id 15, and after 21 arrives the end of the list reads 15,
        // 20, 21.
        model.receive(line(20, "fast"), false);
        model.attachReply(slow, line(15, "slow"));
        model.receive(line(21, "next"), false);
        QCOMPARE(ids(model), (QList<qint64>{3, 4, 5, 9, 10, 11, 12, 15, 20, 21}));
        // Two sends of one text the service stored in the other order: the
        // copies fill the rows in list order, so each reply finds the other
        // send's message in its row. Both messages stay shown, each once.
        const quint64 a = model.addWaiting("again");
        const quint64 b = model.addWaiting("again");
        // Copy 30 fills row a and copy 31 fills row b. The reply for a names 31, which b already
        // holds, and the reply for b names 30, held by a; dropping a row for each would lose both
        // messages.
        model.receive(line(30, "again"), true);
        model.receive(line(31, "again"), true);
        model.attachReply(a, line(31, "again"));
        model.attachReply(b, line(30, "again"));
        // Ten rows were there before this step, so mid(10) picks exactly the two new ones.
        QCOMPARE(ids(model).mid(10), (QList<qint64>{30, 31}));
        // Only the second send's copy came before the first reply: that
        // reply goes to the row still waiting.
        const quint64 c = model.addWaiting("twice");
        const quint64 d = model.addWaiting("twice");
        // Copy 41 fills row c, the first one waiting. The reply 40 for c finds its row taken and
        // goes to d, the copy of 40 then changes nothing, and the reply 41 for d finds its message
        // already shown in c.
        model.receive(line(41, "twice"), true);
        model.attachReply(c, line(40, "twice"));
        model.receive(line(40, "twice"), true);
        model.attachReply(d, line(41, "twice"));
        QList<qint64> last = ids(model).mid(12);
        // Sorted because only the presence of both messages is checked here, not their order: c
        // holds 41 and d holds 40 until a later message puts them in place.
        std::sort(last.begin(), last.end());
        QCOMPARE(last, (QList<qint64>{40, 41}));
        // Twelve rows from the earlier steps plus these two; a leftover waiting row or a doubled
        // message would make it more.
        QCOMPARE(model.rowCount(), 14);
    }

    void sentTextAndItsCopy_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("push");
        // Two kinds times two orders give four rows. The enum travels as an int column, because
        // QFETCH needs a type known to the meta-type system, and is cast back in the test.
        for (const char *kind : {"group", "device"}) {
            QTest::addRow("%s: copy before the reply", kind) << QString::fromLatin1(kind) << int(Push::before);
            QTest::addRow("%s: copy after the reply", kind) << QString::fromLatin1(kind) << int(Push::after);
        }
    }
    void sentTextAndItsCopy()
    {
        QFETCH(QString, kind);
        QFETCH(int, push);
        // Set before the chat is opened and used, so the one send of this test already follows the
        // chosen order of copy and reply. The empty last option means that the send is not
        // refused.
        f->players->chats.sendOptions() = {300, Push(push), std::nullopt};
        ChatPanel *panel = openChat(kind);
        QVERIFY(panel);
        const int before = panel->model().rowCount();
        // The blanks around the text show that it is trimmed: the row and the request body below
        // both hold "See you at five" alone.
        type(panel, "  See you at five  ");
        // At once, before the service answered, and the field is empty.
        QCOMPARE(panel->model().rowCount(), before + 1);
        QCOMPARE(panel->model().entries().last().text, QStringLiteral("See you at five"));
        // An entry without a message is one the service has not confirmed yet; the message is set
        // when the copy or the reply arrives.
        QVERIFY(!panel->model().entries().last().message);
        QVERIFY(panel->input()->text().isEmpty());
        QTRY_VERIFY(panel->model().entries().last().message);
        // The copy, whichever came first, went through as well.
        QTRY_COMPARE(f->players->chats.copiesPushed(), 1);
        // By now both the copy and the reply have been sent, but the later of the two may still be
        // on its way to the app. Counting rows before it is handled could miss a second row that
        // it adds.
        QVERIFY(f->settle(*f->session));
        QCOMPARE(panel->model().rowCount(), before + 1);
        QCOMPARE(shownTexts(panel->model()).count("See you at five"), 1);
        const QString path = kind == QLatin1String("group") ? QStringLiteral("/v1/groups/grp-home/chat") : QStringLiteral("/v1/devices/dev-pc-minh/chat");
        // Exactly one POST shows that waiting for the reply did not lead to a second send; the
        // path filter leaves out the requests made while loading.
        QCOMPARE(f->requestsTo("POST", path).size(), 1);
        QCOMPARE(f->requestsTo("POST", path).first().json().toObject(), (QJsonObject{{"text", "See you at five"}}));
    }

    void twoWaitingRowsFillInOrder_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("group") << "group";
        QTest::newRow("device") << "device";
    }
    void twoWaitingRowsFillInOrder()
    {
        QFETCH(QString, kind);
        f->players->chats.sendOptions() = {400, Push::before, std::nullopt};
        ChatPanel *panel = openChat(kind);
        QVERIFY(panel);
        const int before = panel->model().rowCount();
        // Both texts go out without waiting for a reply in between, so two rows with the same text
        // wait at the same time and the text alone cannot tell them apart.
        type(panel, "ok");
        type(panel, "ok");
        // A child writes the same text meanwhile: a row of its own.
        pushChild(kind, "ok");
        // Two waiting rows plus the child's make three. With only two, the child's "ok" would have
        // been taken for the copy of one of the parent's texts.
        QTRY_COMPARE(panel->model().rowCount(), before + 3);
        QTRY_VERIFY(panel->model().entries().at(before).message && panel->model().entries().at(before + 1).message);
        QTRY_COMPARE(f->players->chats.copiesPushed(), 2);
        QVERIFY(f->settle(*f->session));
        QCOMPARE(panel->model().rowCount(), before + 3);
        // One row each: the parent's two in the order they were typed, the
        // child's on its own.
        QList<qint64> parents;
        int children = 0;
        // The loop looks only at rows added by this test and does not ask where the child's row
        // stands, since its place depends on when its message came in among the parent's two.
        for (const ChatEntry &e : panel->model().entries().mid(before)) {
            QVERIFY(e.message);
            QCOMPARE(e.text, QStringLiteral("ok"));
            if (e.message->fromChild)
                ++children;
            else
                parents << e.message->id;
        }
        QCOMPARE(children, 1);
        QCOMPARE(parents.size(), 2);
        // Ids grow in the order the service stored the texts, so the smaller id in the upper row
        // means that the first text typed kept the first place.
        QVERIFY(parents.first() < parents.last());
    }

    void historyIsOrderedAndOthersIgnored_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("group") << "group";
        QTest::newRow("device") << "device";
    }
    void historyIsOrderedAndOthersIgnored()
    {
        QFETCH(QString, kind);
        QJsonObject &g = f->players->chats.groups();
        const bool group = kind == QLatin1String("group");
        // The text is the id itself, so the texts shown on screen directly spell out the order of
        // the ids.
        const auto m = [&](int id) {
            QJsonObject o{{"id", id}, {"from", "parent"}, {"by", "Hoa"}, {"text", QString::number(id)}};
            o.insert(group ? "groupId" : "deviceId", group ? "grp-home" : "dev-pc-minh");
            return o;
        };
        QJsonObject chats = g.value(group ? "chats" : "deviceChats").toObject();
        // The history is replaced and not extended, and that before openChat loads it, so the
        // panel can show exactly 3, 4, 5.
        chats.insert(group ? "grp-home" : "dev-pc-minh", QJsonArray{m(5), m(3), m(4)});
        g.insert(group ? "chats" : "deviceChats", chats);
        ChatPanel *panel = openChat(kind);
        QVERIFY(panel);
        QCOMPARE(shownTexts(panel->model()), (QStringList{"3", "4", "5"}));
        // The scroll to the end after the history has come to rest.
        QScrollBar *bar = panel->view()->verticalScrollBar();
        // A value read while the scroll animation still runs would change by itself, and the
        // comparison at the end would fail without any message having arrived.
        QTRY_VERIFY(bar->value() == bar->maximum() && panel->view()->findChildren<QPropertyAnimation *>().isEmpty());
        const int scroll = bar->value();
        if (group)
            f->players->chats.childSaysInGroup("grp-parents", "Minh", "elsewhere");
        else
            f->players->chats.childSays("dev-phone-lan", "elsewhere");
        // The message for the other chat should leave no trace here, so there is nothing to poll
        // for; settle gives it time to arrive before the list and the scroll position are
        // compared.
        QVERIFY(f->settle(*f->session));
        QCOMPARE(shownTexts(panel->model()), (QStringList{"3", "4", "5"}));
        QCOMPARE(panel->view()->verticalScrollBar()->value(), scroll);
    }

    void blanksStayAndFailedRowsGoAgain_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("group") << "group";
        QTest::newRow("device") << "device";
    }
    void blanksStayAndFailedRowsGoAgain()
    {
        QFETCH(QString, kind);
        ChatPanel *panel = openChat(kind);
        QVERIFY(panel);
        const int before = panel->model().rowCount();
        const int posts = int(f->service->requests().size());
        type(panel, "   \n  ");
        // A refused blank text stays in the field exactly as typed, line break included, while a
        // text that is sent empties it. No row and no request come from it either.
        QCOMPARE(panel->input()->text(), QStringLiteral("   \n  "));
        QCOMPARE(panel->model().rowCount(), before);
        QCOMPARE(int(f->service->requests().size()), posts);

        panel->input()->clear();
        // The refusal stays in force for each send until it is reset, so it has to be lifted
        // before the click below or the second try would fail as well.
        f->players->chats.sendOptions().refusal = QStringLiteral("Chat is paused.");
        type(panel, "try me");
        QTRY_VERIFY(panel->model().entries().last().failed);
        // A click on the failed row sends it again in its place.
        f->players->chats.sendOptions().refusal.reset();
        ChatListView *view = panel->view();
        // visualRect gives viewport coordinates, which is why the click goes to the viewport and
        // not to the view around it.
        const QRect rect = view->visualRect(panel->model().index(panel->model().rowCount() - 1));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
        // The mark goes away within the click itself, before any answer; the message follows once
        // the service has accepted the text. The row count then shows that the retry used the old
        // row.
        QVERIFY(!panel->model().entries().last().failed);
        QTRY_VERIFY(panel->model().entries().last().message);
        QCOMPARE(panel->model().rowCount(), before + 1);
        QCOMPARE(panel->model().entries().last().text, QStringLiteral("try me"));
    }

    // Rows far from the end are sized by an estimate until they are shown:
    // a long message at the top of a long history gets its measured height
    // once it scrolls into view, the same as its copy at the end.
    void farRowsTakeTheirMeasuredHeight()
    {
        // The panel stands alone here, without session or service: the lines are put in directly
        // and loading is ended by hand. The four texts are the wording it is given to show.
        ChatPanel panel({QStringLiteral("empty"), QStringLiteral("hint"), QStringLiteral("Send"), QStringLiteral("failed")},
                        [](const ChatLine &l) { return !l.fromChild; });
        panel.resize(420, 600);
        const QString longText = QStringLiteral("We are at grandma's until Sunday evening, bring the charger and "
                                                "the blue jacket, and call when the bus leaves the station. ")
                                     .repeated(3);
        panel.receive(line(1, longText, true), false, false);
        // Ids 2 to 199 are short lines between two copies of the long text at 1 and 200. All are
        // from the child and share one width, so the two copies must end up with the same height.
        for (int i = 2; i < 200; ++i)
            panel.receive(line(i, QStringLiteral("ok %1").arg(i), true), false, false);
        panel.receive(line(200, longText, true), false, false);
        panel.setLoading(false);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        ChatListView *view = panel.view();
        const QModelIndex first = panel.model().index(0);
        const QModelIndex last = panel.model().index(panel.model().rowCount() - 1);
        view->scrollTo(last);
        const int measured = view->visualRect(last).height();
        // Guards the comparison below: the long row has to be more than one and a half times as
        // tall as a short one. With short rows of 40, for instance, it must exceed 60.
        QVERIFY(measured > 3 * view->visualRect(panel.model().index(100)).height() / 2);
        view->verticalScrollBar()->setValue(0);
        QTRY_COMPARE(view->visualRect(first).height(), measured);
        // The row grows while it is in view, and its top edge still has to sit at the top of the
        // viewport.
        QCOMPARE(view->visualRect(first).top(), 0);
    }

    // Every bubble of the device chat names its writer: the child, else the
    // parent's "by" up to its "@", else "You" (also for a text on its way).
    void deviceChatNamesEveryWriter()
    {
        // The options keep the reply away long enough to read the sender of "on its way" while
        // that row is still waiting.
        f->players->chats.sendOptions() = {800, Push::before, std::nullopt};
        ChatPanel *panel = openChat("device");
        QVERIFY(panel);
        const QString at = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
        // Pushes a parent's message straight through the realtime channel, as the player's
        // childSays covers only the child. An undefined by leaves the key out, which is a
        // different case from a by of blanks.
        const auto parentSays = [&](const QJsonValue &by, const QString &text) {
            QJsonObject m{{"id", f->players->chats.nextMessageId()}, {"deviceId", "dev-pc-minh"}, {"from", "parent"},
                          {"text", text}, {"at", at}};
            if (!by.isUndefined())
                m.insert("by", by);
            f->service->realtime().push(QJsonObject{{"t", "chat"}, {"message", m}});
        };
        parentSays("Parent", "by name");
        f->players->chats.childSays("dev-pc-minh", "from the child");
        parentSays("hoa@example.com", "by mail");
        parentSays(QJsonValue::Undefined, "by nobody");
        parentSays("  ", "by blanks");
        // Waiting for the last of the five pushes is enough before the senders are read.
        QTRY_COMPARE(shownTexts(panel->model()).count("by blanks"), 1);
        type(panel, "on its way");
        const auto senderOf = [&](const QString &text) {
            for (int r = 0; r < panel->model().rowCount(); ++r) {
                const QModelIndex i = panel->model().index(r, 0);
                if (i.data(ChatEntriesModel::TextRole).toString() == text)
                    return i.data(ChatEntriesModel::SenderRole).toString();
            }
            // A text that equals none of the expected senders, so a missing row shows up as such
            // in the failure and not as an empty name.
            return QStringLiteral("<no row>");
        };
        QCOMPARE(senderOf("by name"), QStringLiteral("Parent"));
        QCOMPARE(senderOf("from the child"), QStringLiteral("Minh"));
        QCOMPARE(senderOf("by mail"), QStringLiteral("hoa"));
        QCOMPARE(senderOf("by nobody"), QStringLiteral("You"));
        QCOMPARE(senderOf("by blanks"), QStringLiteral("You"));
        QCOMPARE(senderOf("on its way"), QStringLiteral("You"));
        // The parent's own bubbles are as tall as the child's: both carry the name line.
        const auto rowOf = [&](const QString &text) {
            for (int r = 0; r < panel->model().rowCount(); ++r) {
                if (panel->model().index(r, 0).data(ChatEntriesModel::TextRole).toString() == text)
                    return panel->model().index(r, 0);
            }
            return QModelIndex();
        };
        const QModelIndex own = rowOf("by name");
        QVERIFY(own.data(ChatEntriesModel::OwnRole).toBool());
        QVERIFY(own.data(ChatEntriesModel::OwnSenderRole).toBool());
        QStyleOptionViewItem option;
        option.initFrom(panel->view());
        // The delegate needs the real width to wrap the text; the height of 0 is only a start
        // value, since the height is what sizeHint works out.
        option.rect = QRect(0, 0, panel->view()->viewport()->width(), 0);
        const int ownHeight = panel->view()->itemDelegate()->sizeHint(option, own).height();
        const int childHeight = panel->view()->itemDelegate()->sizeHint(option, rowOf("from the child")).height();
        // Both texts are short, so a difference in height would come from the name line missing in
        // one of the two bubbles.
        QCOMPARE(ownHeight, childHeight);
        // The screenshot waits until the typed text has its message, so it shows a finished
        // bubble.
        QTRY_VERIFY(panel->model().entries().last().message);
        f->shoot("device-chat-own-messages");
        f->find<DeviceChatScreen>("deviceChatScreen")->close();
    }

    void inputLimitsAndKeys()
    {
        ChatPanel *panel = openChat("device");
        QVERIFY(panel);
        ChatInput *input = panel->input();
        input->setFocus();
        // Shift+Enter breaks the line, Enter sends.
        QTest::keyClicks(input, "one");
        QTest::keyClick(input, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(input, "two");
        QCOMPARE(input->text(), QStringLiteral("one\ntwo"));
        const int before = panel->model().rowCount();
        QTest::keyClick(input, Qt::Key_Return);
        QCOMPARE(panel->model().rowCount(), before + 1);
        QCOMPARE(panel->model().entries().last().text, QStringLiteral("one\ntwo"));
        // 1000 characters, typed or pasted.
        input->setPlainText(QString(999, QLatin1Char('a')));
        // setPlainText leaves the cursor at the start; moving it to the end makes the keys append,
        // as a parent typing on would.
        input->moveCursor(QTextCursor::End);
        // With 999 characters in the field only one of the three keys still fits, which gives
        // 1000.
        QTest::keyClicks(input, "bcd");
        QCOMPARE(input->text().size(), 1000);
        input->clear();
        QGuiApplication::clipboard()->setText(QString(1500, QLatin1Char('x')));
        input->paste();
        // The paste of 1500 characters is cut to the limit and not turned down as a whole.
        QCOMPARE(input->text().size(), 1000);
    }

    void nonMemberReadsOnly()
    {
        // A group of the own family the parent is not in.
        QJsonObject &g = f->players->chats.groups();
        QJsonArray groups = g.value("groups").toArray();
        groups.append(QJsonObject{{"id", "grp-kids"}, {"name", "Kids"}, {"joined", false},
                                  {"parents", QJsonArray{QJsonObject{{"uid", "parent-2"}, {"name", "Hoa"}}}}});
        g.insert("groups", groups);
        // An opener is present for both screens below, so the call buttons that are hidden for one
        // group and shown for the other differ by membership alone.
        setGroupCallOpener([](const GroupCallRequest &) {});
        // The groups were already loaded in reset, before grp-kids was added to the service's
        // data, so they are loaded again to make the controller know it.
        tlmtest::runTask(loadGroups(f->groups()));
        auto *kids = openGroupChat(f->groups(), "grp-kids", f->home);
        // A child widget counts as not visible while its screen is hidden. Without this wait the
        // three negated checks below would pass for a screen that had not been shown yet.
        QTRY_VERIFY(kids->isVisible());
        QVERIFY(!kids->findChild<QWidget *>("chatInputBar")->isVisible());
        QVERIFY(!kids->findChild<QToolButton *>("groupVideoCall")->isVisible());
        QVERIFY(!kids->findChild<QToolButton *>("groupVoiceCall")->isVisible());
        kids->close();
        // A member has both.
        auto *home = openGroupChat(f->groups(), "grp-home", f->home);
        QTRY_VERIFY(home->isVisible());
        QVERIFY(home->findChild<QWidget *>("chatInputBar")->isVisible());
        QVERIFY(home->findChild<QToolButton *>("groupVideoCall")->isVisible());
        QCOMPARE(home->findChild<QLabel *>("groupChatMembers")->text(), QStringLiteral("Parent, Hoa, Minh, Lan"));
    }

    void openingClearsTheBadges()
    {
        // Two messages for the device and one for a group, so the two counters differ and a
        // mixed-up badge would be noticed.
        f->players->chats.childSays("dev-pc-minh", "are you there?");
        f->players->chats.childSays("dev-pc-minh", "hello?");
        f->players->chats.childSaysInGroup("grp-parents", "Minh", "hi");
        QTRY_COMPARE(f->store->state().unreadChatCounts.value("dev-pc-minh"), 2);
        QTRY_VERIFY(f->find<QLabel>("statusCard.chat.label"));
        QTRY_COMPARE(f->find<QLabel>("statusCard.chat.label")->text(), QStringLiteral("Message (2)"));
        QTRY_VERIFY(f->find<QLabel>("groupsBadge"));
        QCOMPARE(f->find<QLabel>("groupsBadge")->text(), QStringLiteral("1"));
        QVERIFY(openChat("device"));
        // The count is zero as soon as openChat returns, so opening the chat is enough and nothing
        // has to be read or scrolled.
        QCOMPARE(f->store->state().unreadChatCounts.value("dev-pc-minh"), 0);
        f->find<DeviceChatScreen>("deviceChatScreen")->close();
        QTRY_VERIFY(!f->find<DeviceChatScreen>("deviceChatScreen"));
        QTRY_COMPARE(f->find<QLabel>("statusCard.chat.label")->text(), QStringLiteral("Message"));
        openGroupChat(f->groups(), "grp-parents", f->home);
        // A badge with no unread messages is hidden and does not show a zero, which is why the
        // test looks for its absence.
        QTRY_VERIFY(!f->find<QLabel>("groupsBadge"));
    }

    void closingTheLowerChatKeepsTheUpperMark()
    {
        auto *lower = openGroupChat(f->groups(), "grp-home", f->home);
        auto *upper = openGroupChat(f->groups(), "grp-parents", lower);
        QCOMPARE(f->groups().openGroupId, QStringLiteral("grp-parents"));
        // The lower screen closes while the mark names the upper one. If closing simply cleared
        // the mark, the app would take the upper chat for closed although it is still on screen.
        lower->close();
        QCOMPARE(f->groups().openGroupId, QStringLiteral("grp-parents"));
        upper->close();
        QCOMPARE(f->groups().openGroupId, std::nullopt);

        auto *pc = openDeviceChat(*f->session, "dev-pc-minh", f->home);
        // The title is elided to its laid-out width, not the width it had
        // before the page was first shown.
        auto *title = pc->findChild<QLabel *>(QStringLiteral("deviceChatTitle"));
        // The tooltip holds the full title, so its text width is compared with the width of the
        // label. Once there is room for all of it, the shown text must equal the tooltip, without
        // an ellipsis.
        QTRY_VERIFY(title->width() > title->fontMetrics().horizontalAdvance(title->toolTip()));
        QTRY_COMPARE(title->text(), title->toolTip());
        auto *phone = openDeviceChat(*f->session, "dev-phone-lan", pc);
        pc->close();
        // The same rule for devices, whose mark lives in the store: closing pc leaves the mark of
        // phone, and only closing phone empties it.
        QCOMPARE(f->store->state().openChatDeviceId, QStringLiteral("dev-phone-lan"));
        phone->close();
        QCOMPARE(f->store->state().openChatDeviceId, std::nullopt);
    }

    void notices_data()
    {
        QTest::addColumn<QString>("kind");      // "device" or "group"
        QTest::addColumn<QJsonObject>("fields"); // of the pushed message
        QTest::addColumn<QString>("openChat");  // the chat open meanwhile, if any
        QTest::addColumn<bool>("homeShown");
        QTest::addColumn<QString>("expected");  // the notice, empty: none
        const QJsonObject child{{"from", "child"}, {"by", "Minh"}, {"text", "hi"}};
        QTest::newRow("child's message") << "device" << QJsonObject{{"deviceId", "dev-pc-minh"}, {"text", "hi"}} << "" << true << "Minh: hi";
        QTest::newRow("its chat open") << "device" << QJsonObject{{"deviceId", "dev-pc-minh"}, {"text", "hi"}} << "dev-pc-minh" << true << "";
        // Any chat on top of home suppresses the notice, not just the one the message belongs to.
        QTest::newRow("another device's chat open") << "device" << QJsonObject{{"deviceId", "dev-pc-minh"}, {"text", "hi"}} << "dev-phone-lan" << true << "";
        QTest::newRow("home not shown") << "device" << QJsonObject{{"deviceId", "dev-pc-minh"}, {"text", "hi"}} << "" << false << "";
        QTest::newRow("unknown device") << "device" << QJsonObject{{"deviceId", "dev-nobody"}, {"text", "hi"}} << "" << true << "";
        QTest::newRow("group: another parent") << "group" << QJsonObject{{"groupId", "grp-home"}, {"from", "parent"}, {"uid", "parent-2"}, {"by", "Hoa"}, {"text", "hi"}} << "" << true << "Whole family · Hoa: hi";
        QTest::newRow("group: own uid") << "group" << QJsonObject{{"groupId", "grp-home"}, {"from", "parent"}, {"uid", "parent-1"}, {"by", "Parent"}, {"text", "hi"}} << "" << true << "";
        // Together with the row before it this shows that the uid counts only for parents: the
        // same uid hides a parent's message but not a child's.
        QTest::newRow("group: child with the own uid") << "group" << QJsonObject{{"groupId", "grp-home"}, {"from", "child"}, {"uid", "parent-1"}, {"by", "Minh"}, {"text", "hi"}} << "" << true << "Whole family · Minh: hi";
        QTest::newRow("group: its chat open") << "group" << QJsonObject{{"groupId", "grp-home"}, {"from", "child"}, {"by", "Minh"}, {"text", "hi"}} << "grp-home" << true << "";
        // A message from a group the app does not know is still announced, under the general
        // title, while one from an unknown device is dropped.
        QTest::newRow("group: unknown group") << "group" << QJsonObject{{"groupId", "grp-gone"}, {"from", "child"}, {"by", "Minh"}, {"text", "hi"}} << "" << true << "Family groups · Minh: hi";
        QTest::newRow("group: home not shown") << "group" << QJsonObject{{"groupId", "grp-home"}, {"from", "child"}, {"by", "Minh"}, {"text", "hi"}} << "" << false << "";
    }
    void notices()
    {
        QFETCH(QString, kind);
        QFETCH(QJsonObject, fields);
        // This variable hides the openChat method inside the test; the screens are opened through
        // the free functions instead, with home as the starting screen.
        QFETCH(QString, openChat);
        QFETCH(bool, homeShown);
        QFETCH(QString, expected);
        Screen *open = nullptr;
        if (!openChat.isEmpty())
            open = openChat.startsWith("grp") ? static_cast<Screen *>(openGroupChat(f->groups(), openChat, f->home))
                                             : openDeviceChat(*f->session, openChat, f->home);
        else if (!homeShown)
            open = openGroupChat(f->groups(), "grp-parents", f->home);
        if (open) {
            QTRY_VERIFY(open->isVisible());
            // Its history is in.
            QTRY_VERIFY(open->findChild<ChatPanel *>() && !open->findChild<ChatPanel *>()->isLoading());
        }
        if (kind == "device") {
            // The device rows leave out id and sender; both are filled in here, which makes every
            // message of this branch one from the child.
            QJsonObject m = fields;
            m.insert("id", f->players->chats.nextMessageId());
            m.insert("from", "child");
            f->service->realtime().push(QJsonObject{{"t", "chat"}, {"message", m}});
        } else {
            f->players->chats.addGroupMessage(fields.value("groupId").toString(), fields);
        }
        if (expected.isEmpty()) {
            // An empty snack text proves something only once the message has been handled; checked
            // at once, it would hold for every row.
            QVERIFY(f->settle(*f->session));
            QCOMPARE(f->snackText(), QString());
            return;
        }
        QTRY_COMPARE(f->snackText(), expected);
        // Its action opens that chat.
        QVERIFY(f->click("snackBarAction"));
        if (kind == "device")
            QTRY_COMPARE(f->store->state().openChatDeviceId, fields.value("deviceId").toString());
        else
            QTRY_COMPARE(f->groups().openGroupId, fields.value("groupId").toString());
    }

    // Markup from a child is shown as typed: in the home notice and in every
    // other label that shows it.
    void childMarkupIsPlainText()
    {
        const QString markup = QStringLiteral("<b style=\"color:red;font-size:60px\">BIG</b> <a href=\"http://example.test\">go</a>");
        f->players->chats.childSays("dev-pc-minh", markup);
        QTRY_COMPARE(f->snackText(), QStringLiteral("Minh: ") + markup);
        // The text of a label is the same string whether it is drawn as markup or as typed, so the
        // comparison above is not enough. The scan looks through the labels of the whole window
        // for ones that would render it.
        QCOMPARE(labelsShowingMarkup(f->root->window(), QStringLiteral("BIG</b>")), QStringList{});
        QVERIFY(tlmtest::saveScreenshot(f->root->window(), QStringLiteral("markup-notice")));
        QVERIFY(openChat("device"));
        QCOMPARE(labelsShowingMarkup(f->root->window(), QStringLiteral("BIG</b>")), QStringList{});
    }

    // A long message is laid out at the notice's width and cut after its
    // fourth line with an ellipsis; a short one is shown whole.
    void noticeKeepsFourLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("cut");
        // 120 times "homework " is 1080 characters, 1079 after trimming, and holds no line break,
        // so this row is cut only because of wrapping. The next row has six lines from its own
        // breaks, with "Minh: " in front of the first.
        QTest::newRow("one long paragraph") << QStringLiteral("homework ").repeated(120).trimmed() << true;
        QTest::newRow("six short lines") << QStringLiteral("a\nb\nc\nd\ne\nf") << true;
        QTest::newRow("two lines") << QStringLiteral("done\ncoming") << false;
    }
    void noticeKeepsFourLines()
    {
        QFETCH(QString, text);
        QFETCH(bool, cut);
        f->players->chats.childSays("dev-pc-minh", text);
        const auto shown = [this, &text]() -> QLabel * {
            // More than one snackBar can exist in the window, so the label is picked by being
            // visible and by its start. Only the first four characters of the message are
            // compared, since the rest may have been cut.
            for (QLabel *l : f->root->window()->findChildren<QLabel *>("snackBarText")) {
                if (l->isVisible() && l->parentWidget()->objectName() == u"snackBar"
                    && l->text().startsWith(QStringLiteral("Minh: ") + text.left(4)))
                    return l;
            }
            return nullptr;
        };
        QLabel *label = nullptr;
        QTRY_VERIFY((label = shown()));
        // Lines are counted at the label's width, which has to be laid out first; at a tiny width
        // nearly every word would take a line.
        QTRY_VERIFY(label->width() > 100);
        // QTextLayout breaks at the line separator and not at a newline, so the text is copied and
        // converted; otherwise "done" and "coming" would be counted as one line.
        QTextLayout layout(QString(label->text()).replace('\n', QChar::LineSeparator), label->font());
        layout.beginLayout();
        int lines = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(label->contentsRect().width());
            ++lines;
        }
        layout.endLayout();
        QVERIFY2(lines <= 4, qPrintable(QString::number(lines)));
        // The ellipsis must be there exactly when the text was cut, so a short message that gains
        // one fails as well.
        QCOMPARE(label->text().endsWith(QStringLiteral("…")), cut);
        if (!cut)
            QCOMPARE(label->text(), QStringLiteral("Minh: ") + text);
        // The notice is as tall as what it shows.
        QVERIFY(label->height() <= label->fontMetrics().lineSpacing() * 4 + label->contentsMargins().top()
                                       + label->contentsMargins().bottom() + 8);
    }

    void newerNoticeReplacesTheOld()
    {
        f->players->chats.childSays("dev-pc-minh", "first");
        // The first notice has to be on screen before the second message comes, or there would be
        // nothing to replace.
        QTRY_COMPARE(f->snackText(), QStringLiteral("Minh: first"));
        f->players->chats.childSaysInGroup("grp-home", "Lan", "second");
        QTRY_COMPARE(f->snackText(), QStringLiteral("Whole family · Lan: second"));
        int shown = 0;
        // A replaced notice may still exist as a hidden widget, so only visible ones are counted;
        // isVisible adds 0 or 1.
        for (QWidget *w : f->root->window()->findChildren<QWidget *>("snackBar"))
            shown += w->isVisible();
        QCOMPARE(shown, 1);
    }

    // With TLM_SCREENSHOT_DIR: the group chat with own, others', a child's
    // and a failed bubble, the device chat, and a notice over home.
    void screenshots()
    {
        f->players->chats.childSaysInGroup("grp-home", "Lan", "Can Grandma come too?");
        ChatPanel *panel = openChat("group");
        QVERIFY(panel);
        // The refused text comes first and its row is left as failed, so the picture shows it
        // above the bubble that went through.
        f->players->chats.sendOptions().refusal = QStringLiteral("offline");
        type(panel, "Leaving the office now");
        QTRY_VERIFY(panel->model().entries().last().failed);
        f->players->chats.sendOptions().refusal.reset();
        type(panel, "Pizza is ordered 🍕");
        QTRY_VERIFY(panel->model().entries().last().message);
        // One copy is expected, since the refused send produces none and the child's message is
        // not a copy of a sent text.
        QTRY_COMPARE(f->players->chats.copiesPushed(), 1);
        QVERIFY(f->settle(*f->session));
        f->shoot("group-chat");
        f->find<GroupChatScreen>("groupChatScreen")->close();
        QTRY_VERIFY(!f->find<GroupChatScreen>("groupChatScreen"));
        panel = openChat("device");
        QVERIFY(panel);
        type(panel, "Dinner in ten minutes");
        QTRY_VERIFY(panel->model().entries().last().message);
        f->players->chats.childSays("dev-pc-minh", "Coming! 5 minutes 🙂");
        QTRY_COMPARE(panel->model().entries().last().text, QStringLiteral("Coming! 5 minutes 🙂"));
        // The player counts over both chats: one copy from the group and now one from the device.
        QTRY_COMPARE(f->players->chats.copiesPushed(), 2);
        QVERIFY(f->settle(*f->session));
        f->shoot("device-chat");
        f->find<DeviceChatScreen>("deviceChatScreen")->close();
        // openChat reached the group through the groups screen, which may still lie over home. It
        // is closed as well, because a notice appears only while home is shown.
        if (auto *groups = f->find<Screen>("familyGroupsScreen"))
            groups->close();
        QTRY_VERIFY(isHomeShown(f->home));
        f->players->chats.childSaysInGroup("grp-home", "Minh", "Can we watch a movie after dinner?");
        QTRY_COMPARE(f->snackText(), QStringLiteral("Whole family · Minh: Can we watch a movie after dinner?"));
        f->shoot("chat-notice-home");
    }
};

QTEST_MAIN(TestFamilyChat)
#include "tst_family_chat.moc"
