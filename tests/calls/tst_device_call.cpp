// The status card's "Call" as the app assembles it: when it shows, the kind
// sheet of an in-app call, and an iPhone's ways to call (the in-app call,
// the contact saved in the policy, the telephone link).
#include "app/account/browser_opener.h"
#include "app/calls/call_screen.h"
#include "app/calls/ios_call_flow.h"
#include "app/calls/calls_registration.h"
#include "app/calls/incoming_call_screen.h"
#include "app/kit/modal_overlay.h"
#include "app/kit/navigator.h"
#include "tests/calls/calls_fixture.h"
#include "tests/support/family/child_device_player.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {
const QString kPhone = QStringLiteral("dev-iphone-an");

// Builds the device as the service would send it. A null contact leaves the whole "ios" object out
// of the policy, which is the "nothing saved yet" case; an empty but non-null string would be
// written as a contact. "ring" is listed in both cases and "call" only on request.
QJsonObject iphone(bool callFeature, const QString &contact)
{
    QJsonObject policy;
    if (!contact.isNull())
        policy.insert("ios", QJsonObject{{"contact", contact}});
    QJsonArray features{"ring"};
    if (callFeature)
        features.append("call");
    return {{"id", kPhone},
            {"name", "An's iPhone"},
            {"childName", "An"},
            {"platform", "ios"},
            {"policy", policy},
            {"status", QJsonObject{{"online", true}, {"features", features}}}};
}
} // namespace

// Works on one fixture for the whole run. Tests that place an in-app call create their own child
// with newChild() and drop it again, because init() resets only the record of opened addresses.
class TestDeviceCall : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CallsFixture> f;
    // Built on the fixture's service, so it has to go before the fixture does; cleanupTestCase()
    // keeps that order.
    std::unique_ptr<ChildDevicePlayer> devices;
    QList<QUrl> opened;
    // What the replaced browser opener answers; false plays a machine that has nothing to open the
    // address with.
    bool openResult = true;

    Navigator *navigator() const { return f->root->navigator(); }
    void showDevice(const QJsonObject &device)
    {
        // The device goes to two places: into the service's own state, where savedContact() later
        // reads the policy, and as a pushed frame to the app. It is selected only after the push
        // has settled, when the store can know the id.
        f->service->state().setDevice(device);
        QVERIFY(f->pushAndSettle(*f->session, QString::fromUtf8(QJsonDocument(QJsonObject{{"t", "device"}, {"device", device}})
                                                                    .toJson(QJsonDocument::Compact))));
        f->store->selectDevice(device.value("id").toString());
        QTRY_VERIFY(f->find<QAbstractButton>("statusCard.call"));
    }
    void click(const QString &name)
    {
        // Polls for the button, as sheets and prompts appear after events have run, and prints its
        // name if it never comes.
        QTRY_VERIFY2(f->find<QAbstractButton>(name), qPrintable(name));
        f->find<QAbstractButton>(name)->click();
    }
    void type(const QString &text)
    {
        QTRY_VERIFY(f->find<QLineEdit>("textEntry.field"));
        QLineEdit *field = f->find<QLineEdit>("textEntry.field");
        // The field may open with the saved contact in it, so the old text is selected and deleted
        // first. Real key events are used so that the text arrives only if the field can be typed
        // into.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    // Reads the service's copy and not the app's store, so a match proves that the save went all
    // the way through. Missing objects turn into empty ones, so an unsaved contact gives an empty
    // string.
    QString savedContact() const
    {
        const QJsonObject policy = f->service->state().device(kPhone).value("policy").toObject();
        return policy.value("ios").toObject().value("contact").toString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        f = std::make_unique<CallsFixture>();
        QVERIFY(f->isValid());
        devices = std::make_unique<ChildDevicePlayer>(*f->service);
        devices->playEveryDevice();
        // Takes the place of the real browser: addresses are recorded and nothing is opened on the
        // machine running the test.
        setBrowserOpener([this](const QUrl &url) {
            opened << url;
            return openResult;
        });
    }
    void init()
    {
        opened.clear();
        openResult = true;
    }
    void cleanup()
    {
        // Closes screens from the top down until home is left. Closing may take effect later, so
        // each round waits for the top to change; the old pointer is then only compared, not used.
        while (navigator()->top() != f->home.data()) {
            Screen *top = navigator()->top();
            top->close();
            QTRY_VERIFY(navigator()->top() != top);
        }
        // Several tests leave the iPhone selected, and the selection lives in the shared store.
        f->store->selectDevice(QStringLiteral("dev-pc-minh"));
    }
    void cleanupTestCase()
    {
        // The opener captures this test object, so it is taken out before the objects behind it
        // go.
        setBrowserOpener({});
        devices.reset();
        f.reset();
    }

    void buttonConditions_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("callFeature");
        QTest::addColumn<bool>("shown");
        QTest::newRow("windows with call") << "windows" << true << true;
        QTest::newRow("windows without") << "windows" << false << false;
        QTest::newRow("android with call") << "android" << true << true;
        QTest::newRow("android without") << "android" << false << false;
        // An iPhone shows the button even without the call feature, since a contact or telephone
        // link can still be used; Windows and Android depend on the feature.
        QTest::newRow("iphone without") << "ios" << false << true;
    }
    void buttonConditions()
    {
        QFETCH(QString, platform);
        QFETCH(bool, callFeature);
        QFETCH(bool, shown);
        const ChildDevice *held = f->store->state().device(QStringLiteral("dev-pc-minh"));
        QVERIFY(held);
        // Works on a copy, so changing platform and features leaves the store's device as it was
        // for the other tests.
        ChildDevice device = *held;
        device.platform = enumByName<DevicePlatform>(QStringView(platform), DevicePlatform::windows);
        device.status.features = callFeature ? QStringList{QStringLiteral("call")} : QStringList{};
        QCOMPARE(deviceCallShown(*f->store, device), shown);
    }

    void kindSheetOpensOutgoingCall()
    {
        f->newChild();
        f->store->selectDevice(QStringLiteral("dev-pc-minh"));
        click("statusCard.call");
        QTRY_VERIFY(f->find<QAbstractButton>("callChoice:video"));
        QVERIFY(f->find<QAbstractButton>("callChoice:audio"));
        click("callChoice:audio");
        QTRY_VERIFY(qobject_cast<CallScreen *>(navigator()->top()));
        auto *screen = qobject_cast<CallScreen *>(navigator()->top());
        // The session must carry the choice made on the sheet: "audio" gives no video, and a call
        // from the card is never the answer to a ring.
        QVERIFY(!screen->session()->video());
        QVERIFY(!screen->session()->answering());
        QTRY_COMPARE(f->player->starts().size(), 1);
        screen->close();
        f->child.reset();
    }

    void iphoneWithCallOffersThreeWays()
    {
        f->newChild();
        showDevice(iphone(true, QStringLiteral("+84 90 123 4567")));
        click("statusCard.call");
        // With both the call feature and a saved contact, the in-app kinds stand beside "other",
        // the entry to the iPhone's further ways.
        QTRY_VERIFY(f->find<QAbstractButton>("callChoice:other"));
        QVERIFY(f->find<QAbstractButton>("callChoice:video"));
        QVERIFY(f->find<QAbstractButton>("callChoice:audio"));
        click("callChoice:video");
        QTRY_VERIFY(qobject_cast<CallScreen *>(navigator()->top()));
        QVERIFY(qobject_cast<CallScreen *>(navigator()->top())->session()->video());
        navigator()->top()->close();
        f->child.reset();
    }

    void iphoneWithoutContactAsksAndSaves()
    {
        showDevice(iphone(false, QString()));
        click("statusCard.call");
        type(QStringLiteral(" +84 90.123-4567 "));
        click("confirmButton");
        // Only the outer spaces are trimmed on saving; the inner space, dot and dash stay as
        // typed. They are removed later for the link, so the same contact dials tel:+84901234567.
        QTRY_COMPARE(savedContact(), QStringLiteral("+84 90.123-4567"));
        QTRY_VERIFY(f->find<QAbstractButton>("callChoice:tel"));
        QVERIFY(f->find<QAbstractButton>("callChoice:edit"));
        click("callChoice:tel");
        QTRY_COMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("tel:+84901234567"))});
    }

    void ringOverTheCallPromptGivesItBack()
    {
        // The iPhone's contact prompt open, a ring from another device,
        // Decline: the prompt is back on its barrier, focused, and typing
        // and its buttons reach it.
        f->root->resize(1200, 860);
        f->root->activateWindow();
        // A widget reports focus only in an active window, so the focus checks below would fail
        // without this wait.
        QVERIFY(QTest::qWaitForWindowActive(f->root.get()));
        showDevice(iphone(false, QString()));
        click("statusCard.call");
        QTRY_VERIFY(f->find<QLineEdit>("textEntry.field"));
        QLineEdit *field = f->find<QLineEdit>("textEntry.field");
        // Kept to show later that the very same prompt returns. topLayer() is used because the
        // prompt is an overlay and not a screen.
        auto *prompt = qobject_cast<ModalOverlay *>(navigator()->topLayer());
        QVERIFY(prompt && prompt->isAncestorOf(field));
        QTRY_VERIFY(field->hasFocus());
        if (f->shooting())
            f->shoot(QStringLiteral("call-prompt-open"));
        // Comes from the PC and not from the iPhone whose prompt is open, so the two have nothing
        // in common but the screen they share.
        f->player->ring(QStringLiteral("dev-pc-minh"), QStringLiteral("ring-over-prompt"), std::nullopt, false);
        QTRY_VERIFY(qobject_cast<IncomingCallScreen *>(navigator()->topLayer()));
        if (f->shooting())
            f->shoot(QStringLiteral("call-prompt-ring"));
        click("incoming.decline");
        QTRY_COMPARE(navigator()->topLayer(), prompt);
        QTRY_VERIFY(prompt->isVisible());
        if (f->shooting())
            f->shoot(QStringLiteral("call-prompt-after-decline"));
        // Nothing shown stands above its barrier, and a click on its card
        // lands in the card.
        QWidget *last = nullptr;
        // Qt keeps child widgets in stacking order with the topmost last, so the last visible one
        // found is what lies on top. Notices are left out, as they may stand above an overlay.
        for (QObject *child : navigator()->children())
            if (auto *w = qobject_cast<QWidget *>(child); w && w->isVisible() && !navigator()->notices().contains(w))
                last = w;
        QCOMPARE(last, prompt);
        const QPoint centre = prompt->card()->mapTo(f->root.get(), prompt->card()->rect().center());
        // Being visible is not enough: childAt() finds the widget a click would reach.
        // isAncestorOf() is false for the card itself, so the hit must be something inside it.
        QWidget *hit = f->root->childAt(centre);
        QVERIFY(hit && prompt->card()->isAncestorOf(hit));
        QTRY_VERIFY(field->hasFocus());
        type(QStringLiteral("+84 90 123 4567"));
        click("confirmButton");
        QTRY_COMPARE(savedContact(), QStringLiteral("+84 90 123 4567"));
        // The ways to call follow; leaving them gives home back.
        QTRY_VERIFY(f->find<QAbstractButton>("callChoice:tel"));
        auto *choices = qobject_cast<ModalOverlay *>(navigator()->topLayer());
        QVERIFY(choices);
        // Dismissed by hand to show that no leftover layer from the ring or the prompt remains
        // between the choices and home.
        choices->dismiss();
        QTRY_COMPARE(navigator()->topLayer(), f->home.data());
    }

    void accountContactOffersOnlyEdit()
    {
        showDevice(iphone(false, QStringLiteral("an@example.com")));
        click("statusCard.call");
        QTRY_VERIFY(f->find<QAbstractButton>("callChoice:edit"));
        // An account address cannot be dialled, so the telephone way is missing and changing the
        // contact remains.
        QVERIFY(!f->find<QAbstractButton>("callChoice:tel"));
        click("callChoice:edit");
        type(QStringLiteral("an.new@example.com"));
        click("confirmButton");
        QTRY_COMPARE(savedContact(), QStringLiteral("an.new@example.com"));
        QVERIFY(opened.isEmpty());
    }

    void addressThatCannotOpen()
    {
        openResult = false;
        showDevice(iphone(false, QStringLiteral("0901234567")));
        click("statusCard.call");
        click("callChoice:tel");
        // The contact counts as a number, so the telephone way is offered; the message appears
        // only after the opener has returned false.
        QTRY_COMPARE(f->snackText(),
                     QStringLiteral("This device can't start the call. FaceTime is only on iPhone, iPad and Mac."));
    }

    void phoneTest_data()
    {
        QTest::addColumn<QString>("contact");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QString>("dialled");
        QTest::newRow("spaced, dotted, dashed") << " +84 90.123-4567 " << true << "tel:+84901234567";
        QTest::newRow("plain digits") << "0901234567" << true << "tel:0901234567";
        QTest::newRow("too short") << "12345" << false << "";
        QTest::newRow("apple account") << "an@example.com" << false << "";
        // A plus is accepted at the front only. The number has enough digits, so its place alone
        // makes the contact fail, whereas "12345" fails on length.
        QTest::newRow("plus inside") << "84+901234567" << false << "";
    }
    void phoneTest()
    {
        QFETCH(QString, contact);
        QFETCH(bool, phone);
        QFETCH(QString, dialled);
        QCOMPARE(isPhoneContact(contact), phone);
        // Rows that are no phone number leave the link unchecked, as their expected text is just a
        // filler.
        if (phone)
            QCOMPARE(telAddress(contact), QUrl(dialled));
    }
};

QTEST_MAIN(TestDeviceCall)
#include "tst_device_call.moc"
