/*
 * Plays the parent's way through the device menu: renaming, moving, removing and linking a device,
 * each against a test service that can be told to refuse. A test starts an action as a coroutine,
 * works its dialogs through their object names, waits until the task is ready and then compares
 * the app's store with what the service holds. One session serves the whole run, so tests that
 * change a name or a child put it back. The slots run in the order they are declared, and after
 * remove() Minh's PC is gone, so the later ones use Lan's phone.
 */
#include "app/l10n/current_catalogue.h"
#include "app/devices/device_menu.h"
#include "app/service/family_store.h"
#include "app/home/home_destinations.h"
#include "app/kit/screen.h"
#include "tests/devices/devices_fixture.h"
#include "tests/support/family/device_edit_player.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

namespace {
const QString kPc = QStringLiteral("dev-pc-minh");
}

class TestDeviceMenu : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DevicesFixture> f;
    // The player and the actions are built from the fixture's service, session and root widget, so
    // cleanupTestCase() releases them before the fixture.
    std::unique_ptr<DeviceEditPlayer> player;
    std::unique_ptr<DeviceMenuActions> actions;
    // The reasons given to the local lock, in order. The lock passed in initTestCase() notes each
    // one and always lets the parent through, so a refusal in these tests comes from the service
    // or from a cancelled dialog.
    QStringList lockReasons;

    // Null when the store has no such device, which is how remove() sees that it is gone. Tests
    // look the device up again after each change, or copy it, since the entry may not outlive a
    // change to the list.
    const ChildDevice *device(const QString &id) const
    {
        for (const ChildDevice &d : f->session->store().state().devices) {
            if (d.id == id)
                return &d;
        }
        return nullptr;
    }
    // Reads the service's own record, so a change made only in the app's store does not pass for a
    // saved one. An unknown device or field gives an empty string.
    QString served(const QString &id, const char *field) const
    {
        return f->service->state().device(id).value(QLatin1String(field)).toString();
    }
    // Counts over the whole request log, which init() does not clear, so a caller compares with a
    // count taken beforehand.
    int requestsTo(const QString &path) const
    {
        int n = 0;
        for (const FamilyRequest &r : f->service->requests())
            n += r.path == path;
        return n;
    }
    // Waits for the button to appear, but expects it to be enabled at once.
    void click(const QString &name)
    {
        QTRY_VERIFY2(f->find<QAbstractButton>(name), qPrintable(name));
        auto *button = f->find<QAbstractButton>(name);
        QVERIFY2(button->isEnabled(), qPrintable(name));
        button->click();
    }
    // Types over the text entry dialog's prefilled, selected text.
    void retype(const QString &text)
    {
        QTRY_VERIFY(f->find<QLineEdit>("textEntry.field"));
        auto *field = f->find<QLineEdit>("textEntry.field");
        // Typing replaces the old name only once all of it is selected; earlier keys would be
        // added to it.
        QTRY_COMPARE(field->selectedText(), field->text());
        // Typing nothing would leave the prefilled name in place, so the empty case deletes the
        // selection with Backspace.
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        type("textEntry.field", text);
    }
    // Adds to whatever the field holds, without clearing or selecting it first; retype() is the
    // one that replaces text.
    void type(const QString &field, const QString &text)
    {
        QTRY_VERIFY2(f->find<QLineEdit>(field), qPrintable(field));
        // One key event per character, also for letters beyond ASCII.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, f->find<QLineEdit>(field), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

private Q_SLOTS:
    void initTestCase()
    {
        f = std::make_unique<DevicesFixture>();
        QVERIFY(f->isValid());
        player = std::make_unique<DeviceEditPlayer>(*f->service);
        actions = std::make_unique<DeviceMenuActions>(*f->session, f->root.get(), [this](QWidget *, QString reason) -> QCoro::Task<bool> {
            lockReasons << reason;
            co_return true;
        });
    }
    void cleanupTestCase()
    {
        actions.reset();
        player.reset();
        f.reset();
    }
    // Runs before every data row, so a refusal set up for one row does not reach the next.
    void init()
    {
        player->clear();
        lockReasons.clear();
    }
    // A failed row leaves no dialog behind for the next one.
    void cleanup()
    {
        for (Screen *s : f->root->findChildren<Screen *>()) {
            // Only open dialogs and sheets are closed. Screens shown as pages stay, so
            // homeDestinations() closes its own.
            if (s->isVisible() && !s->isFinished() && s->presentation() != Screen::Presentation::page)
                s->close();
        }
        // Runs the event loop for a moment so the closing can take effect and the actions waiting
        // on those dialogs can go on.
        QTest::qWait(20);
    }

    void menuKeys_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("sharedFromOtherFamily");
        // The lists are compared in order, so a row fixes the order of the menu as well as its
        // entries.
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("own computer") << kPc << false
                                      << QStringList{"linkCode", "uninstallCode", "renameChild", "renameDevice", "move", "remove"};
        QTest::newRow("Samsung TV: no code, no move") << "dev-tv-living" << false
                                                      << QStringList{"renameChild", "renameDevice", "remove"};
        QTest::newRow("shared from another family") << kPc << true << QStringList{"uninstallCode"};
    }
    void menuKeys()
    {
        QFETCH(QString, id);
        QFETCH(bool, sharedFromOtherFamily);
        QFETCH(QStringList, keys);
        // Changes a copy, so the device in the store stays in its own family for the later tests.
        ChildDevice d = *device(id);
        if (sharedFromOtherFamily)
            d.familyId = QStringLiteral("fam-other");
        QCOMPARE(deviceMenuKeys(*f->store, d), keys);
    }

    // What the parent types in the rename dialog; blank, unchanged and
    // cancelled names send nothing, and the field takes at most 60 characters.
    void renameDevice_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("cancel");
        // An empty value means that no request may go out and the name must stay as it was.
        QTest::addColumn<QString>("sent");
        // The spaces at both ends are dropped, while the one inside the name stays.
        QTest::newRow("new name, trimmed") << "  Minh's laptop " << false << "Minh's laptop";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("blank") << "    " << false << "";
        QTest::newRow("same name") << "Minh's PC" << false << "";
        QTest::newRow("cancelled") << "Other" << true << "";
        QTest::newRow("over-long: cut at 60") << QString(70, 'x') << false << QString(60, 'x');
    }
    void renameDevice()
    {
        QFETCH(QString, typed);
        QFETCH(bool, cancel);
        QFETCH(QString, sent);
        const QString before = device(kPc)->name;
        // Earlier rows have already sent requests to this path, so only the difference counts.
        const int requests = requestsTo("/v1/devices/dev-pc-minh/name");
        auto task = actions->promptRenameDevice(*device(kPc));
        QTRY_VERIFY(f->find<QLineEdit>("textEntry.field"));
        QTRY_COMPARE(f->find<QLineEdit>("textEntry.field")->selectedText(), before); // typing replaces it
        retype(typed);
        click(cancel ? "cancelButton" : "confirmButton");
        QTRY_VERIFY(task.isReady());
        // Nothing changed in these rows, so there is no name to put back.
        if (sent.isEmpty()) {
            QCOMPARE(requestsTo("/v1/devices/dev-pc-minh/name"), requests);
            QCOMPARE(device(kPc)->name, before);
            return;
        }
        QCOMPARE(device(kPc)->name, sent);
        QCOMPARE(served(kPc, "name"), sent);
        QTRY_COMPARE(f->snackText(), "Renamed to " + sent);
        // Back to the seeded name for the next row.
        auto undo = actions->promptRenameDevice(*device(kPc));
        retype(before);
        click("confirmButton");
        QTRY_VERIFY(undo.isReady());
        QCOMPARE(served(kPc, "name"), before);
    }

    void refusedRenameKeepsTheName()
    {
        // The service's own words for a 403 reach the parent, unlike those for the 500 in
        // remove().
        player->refuse("name", 403, "Not allowed to rename");
        auto task = actions->promptRenameDevice(*device(kPc));
        retype("Gaming rig");
        click("confirmButton");
        QTRY_VERIFY(task.isReady());
        QTRY_COMPARE(f->snackText(), QStringLiteral("Not allowed to rename"));
        QCOMPARE(device(kPc)->name, QStringLiteral("Minh's PC"));
        QCOMPARE(served(kPc, "name"), QStringLiteral("Minh's PC"));
    }

    // Renaming a child renames all of the child's devices; the field is
    // limited to 40 characters and explains where the name shows.
    void renameChildRenamesAllItsDevices()
    {
        // The child is addressed by name, not by an id, so the way back below has to start from
        // the new name.
        auto task = actions->promptRenameChild(QStringLiteral("Minh"));
        QTRY_VERIFY(f->find<QLineEdit>("textEntry.field"));
        QCOMPARE(f->find<QLineEdit>("textEntry.field")->maxLength(), 40);
        QVERIFY(f->find<QWidget>("textEntry.footnote"));
        retype("Minh Anh");
        click("confirmButton");
        QTRY_VERIFY(task.isReady());
        QCOMPARE(device(kPc)->childName, QStringLiteral("Minh Anh"));
        // The TV was never named in the call; it follows because it belongs to the same child.
        QCOMPARE(device("dev-tv-living")->childName, QStringLiteral("Minh Anh"));
        QCOMPARE(served("dev-tv-living", "childName"), QStringLiteral("Minh Anh"));

        auto back = actions->promptRenameChild(QStringLiteral("Minh Anh"));
        retype("Minh");
        click("confirmButton");
        QTRY_VERIFY(back.isReady());
        QCOMPARE(served(kPc, "childName"), QStringLiteral("Minh"));
    }

    // A move goes through the choice, a yes/no question and the local lock;
    // a refused move leaves the device with its child on screen and service.
    void move_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("moved") << false;
        QTest::newRow("refused") << true;
    }
    void move()
    {
        QFETCH(bool, refused);
        // Set before the action starts, so the refusal is in place when the request goes out after
        // the last confirmation.
        if (refused)
            player->refuse("move", 409, "The child has too many devices");
        auto task = actions->promptMoveDevice(*device(kPc));
        QTRY_VERIFY(f->find<QWidget>("moveDeviceDialog"));
        QVERIFY(!f->find<QWidget>("moveTo:Minh")); // its own child is not offered
        click("moveTo:Lan");
        QTRY_VERIFY(f->find<QWidget>("confirmDialog"));
        click("confirmButton");
        QTRY_VERIFY(task.isReady());
        // Exactly one question to the lock, in the refused row too: the parent passes the lock
        // before the service has its say.
        QCOMPARE(lockReasons, QStringList{"Move to another child"});
        const QString child = refused ? "Minh" : "Lan";
        QCOMPARE(device(kPc)->childName, child);
        QCOMPARE(served(kPc, "childName"), child);
        QTRY_COMPARE(f->snackText(), refused ? QStringLiteral("The child has too many devices")
                                             : QStringLiteral("Moved Minh's PC to Lan"));
        if (!refused) {
            // The way back types the child's name instead of picking an offered one, and "  Minh "
            // with its spaces must arrive as "Minh".
            auto back = actions->promptMoveDevice(*device(kPc));
            type("newChildField", "  Minh ");
            click("confirmButton"); // the move dialog's own
            QTRY_VERIFY(f->find<QWidget>("confirmDialog"));
            click("confirmButton");
            QTRY_VERIFY(back.isReady());
            QCOMPARE(served(kPc, "childName"), QStringLiteral("Minh"));
        }
    }

    void typedWord_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        // Marks and spaces do not count: "xóa" and "x o a" are both taken. Case does not either,
        // since "delete" passes here and "DELETE" in remove(), but a part of the word such as
        // "DEL" is not enough.
        QTest::newRow("Vietnamese with marks") << "xóa" << true;
        QTest::newRow("spaced") << "x o a" << true;
        QTest::newRow("delete") << "delete" << true;
        QTest::newRow("too short") << "DEL" << false;
    }
    void typedWord()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        auto task = actions->promptRemoveDevice(*device(kPc));
        type("typedField", typed);
        // Checked straight after the last key without waiting, so the button has to follow the
        // text at once. The dialog is then cancelled even when the word was accepted, because the
        // later tests still need the device.
        QCOMPARE(f->find<QAbstractButton>("confirmButton")->isEnabled(), accepted);
        click("cancelButton");
        QTRY_VERIFY(task.isReady());
        QVERIFY(device(kPc));
    }

    // A failed removal puts the device back at its place, selected, and
    // says why; the service still has it. Then a removal that succeeds.
    void remove()
    {
        f->store->selectDevice(kPc);
        // Noted before the attempt, so a device put back at the end of the list instead of at its
        // old place is caught.
        const int index = f->session->store().state().devices.indexOf(*device(kPc));
        player->refuse("delete", 500, "Could not remove the device");
        auto task = actions->promptRemoveDevice(*device(kPc));
        type("typedField", "DELETE");
        click("confirmButton");
        QTRY_VERIFY(f->find<QWidget>("messageDialog"));
        // A server fault's own words are not shown.
        QCOMPARE(f->find<QLabel>("dialogBody")->text(), currentCatalogue().commonErrorCode(500));
        // The message is still open here and the task has not ended: the device must be back
        // before the parent dismisses the message.
        QVERIFY(device(kPc));
        QCOMPARE(f->session->store().state().devices.indexOf(*device(kPc)), index);
        QCOMPARE(f->session->store().state().selectedDeviceId, std::optional<QString>(kPc));
        QVERIFY(!f->service->state().device(kPc).isEmpty());
        click("okButton");
        QTRY_VERIFY(task.isReady());

        // Without the refusal the same steps now go through.
        player->clear();
        auto again = actions->promptRemoveDevice(*device(kPc));
        type("typedField", "DELETE");
        click("confirmButton");
        QTRY_VERIFY(again.isReady());
        QVERIFY(!device(kPc));
        QVERIFY(f->service->state().device(kPc).isEmpty());
        // The selection becomes empty rather than moving to another device, although Lan's phone
        // is still there.
        QVERIFY(!f->session->store().state().selectedDeviceId);
        QCOMPARE(lockReasons.last(), QStringLiteral("Confirm removing Minh's PC"));
    }

    // "linkCode" asks whether to add or replace; replacing asks, passes the
    // lock and shows the switch code, or why there is none.
    void switchCode_data()
    {
        // Status 0 stands for no refusal. The text for a 404 is replaced by the app's own
        // explanation, while the text for a 429 is shown as the service sent it.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("code") << 0 << "" << "SWAP 0001";
        QTest::newRow("service without switching")
            << 404 << "Không có đường dẫn này" << "The server does not support switching yet: please update the server.";
        QTest::newRow("other refusal") << 429 << "Each child can switch once every 30 days" << "Each child can switch once every 30 days";
    }
    void switchCode()
    {
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        if (status)
            player->refuse("replace", status, message);
        const ChildDevice phone = *device("dev-phone-lan");
        auto task = actions->run("linkCode", phone);
        click("swapEntry");
        QTRY_VERIFY(f->find<QWidget>("confirmDialog"));
        QVERIFY(f->find<QLabel>("dialogBody")->text().startsWith("Is your child replacing \"Lan's phone\""));
        click("confirmButton");
        if (status) {
            QTRY_VERIFY(f->find<QWidget>("replaceFailedDialog"));
            QCOMPARE(f->find<QLabel>("dialogBody")->text(), shown);
        } else {
            QTRY_VERIFY(f->find<QLabel>("switchCode"));
            QCOMPARE(f->find<QLabel>("switchCode")->text(), shown);
        }
        // Both outcomes are left by the same button, and the old phone must still be listed:
        // getting a code does not remove it.
        click("closeButton");
        QTRY_VERIFY(task.isReady());
        QVERIFY(device("dev-phone-lan"));
    }

    // Takes a picture of each dialog while its action still waits. cleanup() is called by hand in
    // between so that the next dialog is not found or drawn together with the one before.
    void screenshots()
    {
        auto sheet = actions->run("linkCode", *device("dev-phone-lan"));
        QTRY_VERIFY(f->find<QWidget>("swapEntry"));
        f->shoot("device_menu_add_or_replace");
        cleanup();
        auto move = actions->promptMoveDevice(*device("dev-phone-lan"));
        QTRY_VERIFY(f->find<QWidget>("moveDeviceDialog"));
        f->shoot("device_menu_move");
        cleanup();
        auto remove = actions->promptRemoveDevice(*device("dev-phone-lan"));
        type("typedField", "xóa");
        f->shoot("device_menu_remove");
        cleanup();
        auto rename = actions->promptRenameChild("Lan");
        QTRY_VERIFY(f->find<QWidget>("textEntry.field"));
        f->shoot("device_menu_rename_child");
        cleanup();
    }

    void uninstallCodeOpensTheRemovalScreen()
    {
        auto task = actions->run("uninstallCode", *device("dev-phone-lan"));
        // Ready without any waiting: this action does not wait for the screen it opens, unlike the
        // dialogs above.
        QVERIFY(task.isReady());
        QTRY_VERIFY(f->find<QWidget>("childPasswordScreen"));
    }

    // The home screen reaches these actions by their menu keys.
    void homeDestinations()
    {
        registerDeviceMenu();
        const ChildDevice phone = *device("dev-phone-lan"); // Minh's PC was removed above
        // The destination gets a pointer to the local copy, which lives until the end of this test
        // and so outlasts the dialogs opened with it.
        homeDestination("renameDevice")({*f->session, f->root.get(), &phone});
        QTRY_VERIFY(f->find<QLineEdit>("textEntry.field"));
        QCOMPARE(f->find<QLineEdit>("textEntry.field")->text(), QStringLiteral("Lan's phone"));
        click("cancelButton");
        homeDestination("linkCode")({*f->session, f->root.get(), &phone});
        click("addEntry");
        QTRY_VERIFY(f->find<QWidget>("addDeviceScreen"));
        // The child of the device the menu was opened for is already chosen on the add screen.
        QVERIFY(f->find<QAbstractButton>("childRow:Lan")->property("checked").toBool());
        cleanup();
        for (auto *s : f->root->findChildren<Screen *>("addDeviceScreen"))
            s->close();
        // Adding needs no device, so the pointer is null here.
        homeDestination("add")({*f->session, f->root.get(), nullptr});
        QTRY_VERIFY(f->find<QWidget>("addDeviceScreen"));
        for (auto *s : f->root->findChildren<Screen *>("addDeviceScreen"))
            s->close();
        // The destinations are registered outside this test object, so they are taken out again
        // once the test is done with them.
        for (const char *key : {"add", "linkCode", "renameChild", "renameDevice", "move", "remove"})
            setHomeDestination(key, nullptr);
    }

    void addForTheSameChild()
    {
        QString opened;
        // With this callback set, the test receives the child's name directly. It refers to a
        // local variable while the actions object lives on, so it is cleared before the test
        // returns.
        actions->openAddDevice = [&](const QString &child) { opened = child; };
        auto task = actions->run("linkCode", *device("dev-phone-lan"));
        click("addEntry");
        QTRY_VERIFY(task.isReady());
        QCOMPARE(opened, QStringLiteral("Lan"));
        actions->openAddDevice = {};
    }
};

QTEST_MAIN(TestDeviceMenu)
#include "tst_device_menu.moc"
