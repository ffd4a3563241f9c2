/*
 * Drives the TV linking screen, the add-device screen, the guide and the TV card through their
 * buttons, against a scripted family service and TV maker. One fixture and one player serve all
 * the cases; before each case or data row the player is cleared and the TV link is undone, and
 * cases that need a certain device status set it themselves. Widgets are opened on the fixture's
 * root and found by object name. Replies arrive through the event loop, so the first check after
 * an action retries, and plain checks follow once the awaited widget or text is there.
 */
#include "app/l10n/current_catalogue.h"
#include "app/devices/add_device_screen.h"
#include "app/devices/tv_device_card.h"
#include "app/devices/tv_guide_screen.h"
#include "app/devices/tv_link_screen.h"
#include "app/devices/tv_screen_text.h"
#include "app/service/family_sync.h"
#include "app/kit/navigation_kit.h"
#include "tests/devices/devices_fixture.h"
#include "tests/service/store_edits.h"
#include "tests/support/family/smart_tv_player.h"
#include "tests/support/run_task.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTest>

namespace {
const QString kTv = QStringLiteral("dev-tv-living");
}

class TestSmartTv : public QObject
{
    Q_OBJECT

private:
    // The player is built on this fixture's service, so the fixture must be made first and
    // released last.
    std::unique_ptr<DevicesFixture> f;
    std::unique_ptr<SmartTvPlayer> player;
    // Becomes null by itself when the screen is deleted, which cleanup() relies on before it
    // touches the screen.
    QPointer<TvLinkScreen> screen;
    // What the link screen finished with; an invalid variant means it has not finished since
    // open().
    QVariant result;
    // Read at the moment the consent link is opened, not when the screen is built, so it must be
    // set before the link button is clicked.
    bool allowInBrowser = true;

    // Aborts the whole run on an unknown id, because a reference has no way to say "none".
    const ChildDevice &device(const QString &id)
    {
        const ChildDevice *held = f->store->state().device(id);
        if (!held)
            qFatal("no device %s", qPrintable(id));
        return *held;
    }
    void click(const QString &name)
    {
        // Waits for the button to appear but not for it to become enabled: a button that shows up
        // disabled fails at once. By default a failed check returns from this helper alone, and
        // the calling test goes on with its next step.
        QTRY_VERIFY2(f->find<QAbstractButton>(name), qPrintable(name));
        QVERIFY2(f->find<QAbstractButton>(name)->isEnabled(), qPrintable(name));
        f->find<QAbstractButton>(name)->click();
    }
    QString text(const QString &name) const
    {
        // A missing label reads as empty text, so comparing with "" also passes when the label
        // does not exist. linkError() uses this for its row without an error.
        auto *l = f->find<QLabel>(name);
        return l ? l->text() : QString();
    }
    void open()
    {
        // Cleared before the screen opens, so that waiting for a valid result cannot be satisfied
        // by an earlier screen's answer.
        result = QVariant();
        screen = new TvLinkScreen(*f->session, QStringLiteral("Lan"), f->session->store().state().devices.at(1).policy,
                                  [this](const QUrl &url) { player->consentInBrowser(url.toString(), allowInBrowser); });
        connect(screen, &Screen::finished, this, [this](const QVariant &r) { result = r; });
        openAdaptiveScreen(screen, f->root.get());
    }
    // Changes the service's answer first and then loads the family, so the app learns of the
    // missing link from a reply, as it would in use. Without the load the store would keep the
    // link made by the case before.
    void unlink()
    {
        f->service->state().family.insert("smartThings", QJsonObject{{"available", true}, {"linked", false}});
        tlmtest::runTask(f->session->family().loadFamily(), 5000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        f = std::make_unique<DevicesFixture>();
        QVERIFY(f->isValid());
        // The three TVs cover the kinds of row in the pick list: st-1 has no label, st-2 is
        // already tied to an existing device, and st-3 is labelled and free. The cases that add a
        // TV each take a different one, st-1 or st-3.
        player = std::make_unique<SmartTvPlayer>(
            *f->service, QJsonArray{QJsonObject{{"id", "st-1"}, {"model", "QN55Q60"}},
                                    QJsonObject{{"id", "st-2"}, {"label", "Bedroom TV"}, {"deviceId", kTv}},
                                    QJsonObject{{"id", "st-3"}, {"label", "Kitchen TV"}}});
    }
    void cleanupTestCase()
    {
        player.reset();
        f.reset();
    }
    // Qt Test calls this before each data row too, so a refusal or a denied consent set up for one
    // row does not have to be taken back by hand.
    void init()
    {
        player->clear();
        allowInBrowser = true;
        unlink();
    }
    void cleanup()
    {
        // A case that ends early, or one that leaves the screen waiting for consent, still has it
        // open here. The short wait then lets the event loop finish closing it before the next
        // case starts.
        if (screen && !screen->isFinished())
            screen->close();
        QTest::qWait(20);
    }

    // Consent in the browser, back in the app, pick a TV: its record is made
    // for the child with the rules given, and the screen closes with true.
    void linkAndPick()
    {
        open();
        QVERIFY(!f->session->store().state().tvLinked);
        click("tvLinkButton");
        // Exactly one link may be opened per click, and the check button is pressed only after the
        // consent has gone through the browser.
        QTRY_COMPARE(player->openedUrls.size(), 1);
        QVERIFY(player->openedUrls.first().contains("/tv-maker/consent"));
        click("tvLinkCheck");
        QTRY_VERIFY(f->find<QWidget>("tvRow:st-1"));
        QVERIFY(f->session->store().state().tvLinked);
        QCOMPARE(text("tvRow:st-1"), QStringLiteral("📺  <b>TV</b><br>QN55Q60")); // no label reads "TV"
        QVERIFY(f->find<QWidget>("tvAdded:st-2")); // already added: no button
        QVERIFY(!f->find<QWidget>("tvAdd:st-2"));
        click("tvAdd:st-1");
        QTRY_VERIFY(result.isValid());
        QCOMPARE(result, QVariant(true));
        // The new device's id is "dev-tv-" followed by the TV's own id, so st-1 becomes
        // dev-tv-st-1. The end check must come before the fields are read through the iterator.
        const auto added = std::find_if(f->session->store().state().devices.cbegin(), f->session->store().state().devices.cend(),
                                        [](const ChildDevice &d) { return d.id == u"dev-tv-st-1"; });
        QVERIFY(added != f->session->store().state().devices.cend());
        QCOMPARE(added->childName, QStringLiteral("Lan"));
        QVERIFY(added->platform == DevicePlatform::samsungTv);
        QCOMPARE(added->policy, f->session->store().state().devices.at(1).policy);
    }

    // The add-device screen's Samsung row links a TV for the chosen child
    // with that child's rules, and closes once the TV is added.
    void addDeviceScreenLinksATv()
    {
        QPointer<AddDeviceScreen> add = new AddDeviceScreen(*f->session, QStringLiteral("Lan"));
        // Must be set before the Samsung row is clicked, since the link flow started from there
        // opens its consent page through this callback.
        add->openInBrowser = [this](const QUrl &url) { player->consentInBrowser(url.toString()); };
        openAdaptiveScreen(add, f->root.get());
        click("addSamsungRow");
        click("tvLinkButton");
        click("tvLinkCheck");
        click("tvAdd:st-3");
        // Finishing may delete the screen, which turns the pointer null, so either state counts as
        // closed.
        QTRY_VERIFY(!add || add->isFinished());
        const auto added = std::find_if(f->session->store().state().devices.cbegin(), f->session->store().state().devices.cend(),
                                        [](const ChildDevice &d) { return d.id == u"dev-tv-st-3"; });
        QVERIFY(added != f->session->store().state().devices.cend());
        QCOMPARE(added->childName, QStringLiteral("Lan"));
        QCOMPARE(added->policy, f->session->store().state().devices.at(1).policy); // Lan's phone's rules
    }

    void guide()
    {
        auto *guide = new TvGuideScreen(QStringLiteral("samsung"));
        openAdaptiveScreen(guide, f->root.get());
        QTRY_VERIFY(f->find<QLabel>("guidePin"));
        // Kept from the Samsung page and compared after the switch to LG: the maker's steps may
        // change, the introduction may not.
        const QString intro = text("g.intro");
        QVERIFY(text("guidePin").contains("System Manager"));
        click("maker:lg");
        // Only this check retries. Once the PIN text is LG's, the lock and DNS texts must have
        // changed along with it.
        QTRY_VERIFY(text("guidePin").contains("Reset Password"));
        QVERIFY(text("guideLock").startsWith("Settings > All Settings > General > Safety"));
        QVERIFY(text("guideDns").contains("Advanced Wi-Fi Settings"));
        QCOMPARE(text("g.intro"), intro);
        // The button's name carries the address it copies, and the same address must reach both
        // the clipboard and the snack bar.
        click("dns:185.228.168.168");
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("185.228.168.168"));
        QTRY_COMPARE(f->snackText(), QStringLiteral("Copied: 185.228.168.168"));
        guide->close();
    }

    void linkRefusals_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("allow");
        QTest::addColumn<QString>("error");
        // Both refusals are sent with the words "Too many link attempts". For 503 the screen must
        // show its own sentence instead, while for 429 it passes the service's words on.
        QTest::newRow("service without TV support") << 503 << true << "The server hasn't enabled Samsung TV support yet.";
        QTest::newRow("other refusal") << 429 << true << "Too many link attempts";
        // Status 0 means that the service refuses nothing; the flow stops at the consent instead.
        QTest::newRow("not allowed in the browser") << 0 << false << "";
    }
    void linkRefusals()
    {
        QFETCH(int, status);
        QFETCH(bool, allow);
        QFETCH(QString, error);
        if (status)
            player->refuseStart(status, "Too many link attempts");
        allowInBrowser = allow;
        open();
        click("tvLinkButton");
        if (status) {
            QTRY_COMPARE(text("tvLinkError"), error);
            QVERIFY(!f->find<QWidget>("tvLinkCheck"));
        } else {
            click("tvLinkCheck");
            // That the TV list stays away cannot be polled for, so the check gets a fixed time to
            // answer before the screen is looked at.
            QTest::qWait(300);
            QVERIFY(f->find<QWidget>("tvLinkWaiting")); // still waiting for consent
            QVERIFY(!f->find<QWidget>("tvListCard"));
        }
        // In both outcomes the link button must come back enabled, so that the parent can try
        // again.
        QTRY_VERIFY(f->find<QAbstractButton>("tvLinkButton")->isEnabled());
    }

    // The lock button stores the flipped parent lock; the card follows.
    void lockButton()
    {
        // Accepts the policy the card is about to store; the route has to be in place before the
        // first click.
        f->service->route("PUT", "/v1/devices/" + kTv + "/policy", FamilyReply::json(QJsonObject{{"ok", true}}));
        auto *card = new TvDeviceCard(*f->session, kTv, f->root.get());
        card->show();
        QTRY_VERIFY(f->find<QAbstractButton>("tvLockButton"));
        QCOMPARE(f->find<QAbstractButton>("tvLockButton")->text(), QStringLiteral("Lock TV"));
        f->find<QAbstractButton>("tvLockButton")->click();
        // The button is looked up afresh at each step, so the test holds even if the card replaces
        // it when the device changes.
        QTRY_COMPARE(f->find<QAbstractButton>("tvLockButton")->text(), QStringLiteral("Unlock TV"));
        // The label alone could change without anything being sent, so the request is checked too:
        // some PUT must have carried lockedNow as true.
        QTRY_VERIFY(std::any_of(f->service->requests().cbegin(), f->service->requests().cend(), [](const FamilyRequest &r) {
            return r.method == "PUT" && r.json().toObject().value("lockedNow").toBool();
        }));
        f->find<QAbstractButton>("tvLockButton")->click();
        QTRY_COMPARE(f->find<QAbstractButton>("tvLockButton")->text(), QStringLiteral("Lock TV"));
        delete card;
    }

    // A lost link wins over the TV's own error and offers re-linking.
    void linkError_data()
    {
        QTest::addColumn<bool>("lost");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("relink");
        QTest::newRow("none") << false << "" << "" << false;
        QTest::newRow("TV gone") << false << "stGone" << "This TV is no longer in the SmartThings account (removed or reset)." << false;
        // The TV's own error is set as well, so this row shows which of the two wins.
        QTest::newRow("link lost") << true << "stGone" << "Re-link SmartThings to keep managing this TV." << true;
    }
    void linkError()
    {
        QFETCH(bool, lost);
        QFETCH(QString, error);
        QFETCH(QString, shown);
        QFETCH(bool, relink);
        // Only the lost flag is changed; the linked and available values are passed back as they
        // stand.
        f->store->setTvLink(f->store->state().tvLinked, lost, f->store->state().tvAvailable);
        editDevice(*f->store, kTv, [&](ChildDevice &d) { d.status.error = error.isEmpty() ? std::nullopt : std::optional<QString>(error); });
        auto *card = new TvDeviceCard(*f->session, kTv, f->root.get());
        card->show();
        // The power button shows that the card is built. Without this wait the checks for an
        // absent error or re-link button could pass on an empty card.
        QTRY_VERIFY(f->find<QWidget>("tvPowerButton"));
        // The warning sign and its two spaces are cut off so that the data rows hold the sentence
        // alone. With no error there is no text to cut, and "" matches "".
        QCOMPARE(text("tvLinkErrorCard").remove(QStringLiteral("⚠  ")), shown);
        QCOMPARE(bool(f->find<QWidget>("tvRelinkButton")), relink);
        if (relink) {
            click("tvRelinkButton");
            QTRY_VERIFY(f->find<QWidget>("tvLinkScreen"));
            QVERIFY(f->find<QWidget>("tvLinkButton"));
            // The card opened this screen itself, so the test holds no pointer to it and closes
            // whatever link screens it finds under the root.
            for (auto *s : f->root->findChildren<TvLinkScreen *>())
                s->close();
        }
        click("tvGuideButton");
        QTRY_VERIFY(f->find<QWidget>("tvGuideScreen"));
        for (auto *s : f->root->findChildren<TvGuideScreen *>())
            s->close();
        // The store outlives the case, so the lost link and the error are taken back for the ones
        // that follow.
        f->store->setTvLink(f->store->state().tvLinked, false, f->store->state().tvAvailable);
        editDevice(*f->store, kTv, [](ChildDevice &d) { d.status.error.reset(); });
        delete card;
    }

    // Brings up the card, the pick list and the guide with fixed data for pictures; beyond that it
    // checks only that the awaited widgets appear.
    void screenshots()
    {
        editDevice(*f->store, kTv, [&](ChildDevice &d) {
            d.status.power = QStringLiteral("on");
            d.status.todayMin = 95;
            d.status.remainingMin = 25;
            d.status.lockReason = QStringLiteral("schedule");
            d.status.model = QStringLiteral("QN55Q60");
        });
        auto *page = new QWidget(f->root.get());
        page->setObjectName("tvCardPage");
        page->setAutoFillBackground(true);
        page->setGeometry(f->root->rect());
        auto *card = new TvDeviceCard(*f->session, kTv, page);
        card->setGeometry(24, 24, 560, 460);
        page->show();
        f->shoot("tv_card");
        delete page;
        // Undoes what init() set: with the link already reported by the service, the screen shows
        // the TV rows without a click or a consent.
        f->service->state().family.insert("smartThings", QJsonObject{{"available", true}, {"linked", true}});
        tlmtest::runTask(f->session->family().loadFamily(), 5000);
        open();
        QTRY_VERIFY(f->find<QWidget>("tvRow:st-2"));
        f->shoot("tv_pick");
        screen->close();
        auto *guide = new TvGuideScreen(QStringLiteral("samsung"));
        openAdaptiveScreen(guide, f->root.get());
        QTRY_VERIFY(f->find<QLabel>("guidePin"));
        f->shoot("tv_guide");
        guide->close();
    }

    // Power: on when off, off otherwise; a refusal or the TV not answering
    // in time is told in a snack bar and the card stays as it was.
    void power_data()
    {
        QTest::addColumn<QString>("power");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("snack");
        // An empty "sent" means that no command may go out and the button must be disabled; an
        // empty "snack" means that no message is checked.
        QTest::newRow("turn off") << "on" << false << 0 << "shutdown" << "";
        QTest::newRow("unknown power offers off") << "" << false << 0 << "shutdown" << "";
        QTest::newRow("turn on") << "off" << false << 0 << "powerOn" << "";
        QTest::newRow("locked TV cannot be turned on") << "off" << true << 0 << "" << "";
        // Told by the catalogue, not in the service's words.
        QTest::newRow("refused") << "on" << false << 409 << "shutdown" << currentCatalogue().commonErrorCode(409);
        QTest::newRow("timed out") << "off" << false << 504 << "powerOn" << currentCatalogue().commonServerUnavailable();
    }
    void power()
    {
        QFETCH(QString, power);
        QFETCH(bool, locked);
        QFETCH(int, status);
        QFETCH(QString, sent);
        QFETCH(QString, snack);
        // Rows with status 0 leave the player as it is, so the command is accepted.
        if (status)
            player->refusePower(status, QStringLiteral("The TV is not reachable"), status == 504 ? 400 : 0);
        editDevice(*f->store, kTv, [&](ChildDevice &d) {
            // An empty power in the row stands for a TV that has reported none, which is stored as
            // no value rather than as empty text.
            d.status.power = power.isEmpty() ? std::nullopt : std::optional<QString>(power);
            d.status.locked = locked;
        });
        auto *card = new TvDeviceCard(*f->session, kTv, f->root.get());
        card->resize(600, 300);
        card->show();
        QTRY_VERIFY(f->find<QAbstractButton>("tvPowerButton"));
        auto *button = f->find<QAbstractButton>("tvPowerButton");
        QCOMPARE(button->text().contains(power == u"off" ? "Turn on TV" : "Turn off TV"), true);
        // The note belongs to the "off" state alone; an unknown power counts as on here, just as
        // it does for the button's text.
        QCOMPARE(bool(f->find<QWidget>("tvTurnOnNote")), power == u"off");
        QCOMPARE(button->isEnabled(), sent.size() > 0);
        if (button->isEnabled())
            button->click();
        // The whole list is compared, so a command sent twice fails as well as a wrong one.
        QTRY_COMPARE(player->powerCommands, sent.isEmpty() ? QStringList{} : QStringList{sent});
        if (!snack.isEmpty())
            QTRY_COMPARE(f->snackText(), snack);
        // The chip follows the stored status and not the command: "turn off" sends shutdown, yet
        // the chip must still end in "On". That also covers the refused and timed-out rows, where
        // nothing may change.
        QCOMPARE(text("tvPowerChip").endsWith(power == u"on" ? "On" : power == u"off" ? "Off" : "Unknown"), true);
        delete card;
    }
};

// The cases use widgets and the clipboard, so they need the full application object that this
// macro makes when widgets are linked in.
QTEST_MAIN(TestSmartTv)
#include "tst_smart_tv.moc"
