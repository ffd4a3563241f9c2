/*
 * Drives the sheets and dialogs that set what a family member may see and do, together with a few
 * helpers of the invite, files and location screens. Sheets are either built directly and read
 * through their `finished` signal, or opened on a Navigator by an `ask...` function whose task
 * gives the result once the sheet closes. The tests press widgets found by object name, then
 * compare the result, or the body of the PUT that the service double recorded. One RealtimeFixture
 * serves the whole class, and its request log is cleared before each test row.
 */
#include "app/l10n/current_catalogue.h"
#include "app/l10n/lookup_catalogue.h"
#include "app/service/family_store.h"
#include "app/kit/app_theme.h"
#include "app/kit/location_screen_start.h"
#include "app/kit/navigator.h"
#include "app/family/access_scope_chooser.h"
#include "app/family/invite_code_sheet.h"
#include "app/family/member_access_sheets.h"
#include "app/family/member_changes.h"
#include "app/family/member_labels.h"
#include "app/family/member_name_dialog.h"
#include "app/family/name_suggestion_chips.h"
#include "app/home/screen_start_hooks.h"
#include "app/kit/preferences_store.h"
#include "tests/service/realtime_fixture.h"
#include "tests/support/run_task.h"
#include "tests/support/screenshot.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

// Builds a device with just the fields these tests read; the platform and the rest keep the
// defaults of ChildDevice.
ChildDevice device(const QString &id, const QString &child, const QString &name = {})
{
    ChildDevice d;
    d.id = id;
    // Without a name the id stands in for it, so device("a", " Minh ") is also named "a".
    d.name = name.isEmpty() ? id : name;
    d.childName = child;
    return d;
}

// Minh has a PC and a TV, Lan a phone.
QList<ChildDevice> family()
{
    // The two devices of one child are not neighbours in the list, so the scope tests also show
    // that ticking the child finds both of them. Expected values below use these ids and the
    // children's names in lower case.
    return {device("pc", "Minh", "Minh's PC"), device("phone", "Lan", "Lan's phone"), device("tv", "Minh", "Living room TV")};
}

// Finds a descendant by object name and type and gives nullptr if there is none, which several
// tests use to check that a row, panel or error line does not exist. The default type covers push
// buttons and check boxes alike, so press() can use it for both.
template<typename W = QAbstractButton>
W *child(QWidget *root, const QString &name)
{
    return root->findChild<W *>(name);
}

// Clicks a button or row by name. A failing QVERIFY2 returns from this helper alone: the failure
// is recorded with the missing name, and the calling test carries on with its next line.
void press(QWidget *root, const QString &name)
{
    QAbstractButton *button = child(root, name);
    QVERIFY2(button, qPrintable(name));
    button->click();
    // Runs the events the click has posted, so that the caller looks up the next widget in the
    // state after the click.
    QCoreApplication::processEvents();
}

// Lists the checked boxes that can be seen, marking disabled ones with "(locked)", for example
// "dev:pc(locked)". The widget must be shown first, because isVisible() is false for the children
// of a hidden window and the list would come out empty.
QStringList ticked(QWidget *root)
{
    QStringList names;
    for (QCheckBox *box : root->findChildren<QCheckBox *>())
        if (box->isChecked() && box->isVisible())
            names.append(box->objectName() + (box->isEnabled() ? QString() : QStringLiteral("(locked)")));
    // Sorting makes the list independent of the order in which the widgets were created; expected
    // lists therefore put "dev:" names before "kid:" names.
    names.sort();
    return names;
}


} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in `_data` fills
// the table for the slot of the same name, which then runs once per row.
class TestMemberAccess : public QObject {
    Q_OBJECT
private:
    // Made in initTestCase() and kept until the test object goes. Sessions made from it are locals
    // of the test functions, so they end before it does.
    std::unique_ptr<RealtimeFixture> fx;

    // Gives the body of the latest PUT for this member: later matches overwrite earlier ones, so a
    // test may send twice and read each body in turn. With no such request the object stays empty,
    // which memberName() takes as "nothing was sent".
    QJsonObject lastMemberPut(const QString &uid) const
    {
        QJsonObject body;
        for (const FamilyRequest &r : fx->service->requests())
            if (r.method == "PUT" && r.path == QStringLiteral("/v1/family/members/") + uid)
                body = r.json().toObject();
        return body;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Comes before anything else so that paths taken from QStandardPaths point at test
        // locations and not at the user's own files.
        QStandardPaths::setTestModeEnabled(true);
        applyAppTheme(Brightness::light);
        // Screenshots in another language than the catalogue's first one.
        if (const QString language = qEnvironmentVariable("TLM_SCREENSHOT_LANG"); !language.isEmpty())
            publishCatalogue(lookupCatalogue(language));
        fx = std::make_unique<RealtimeFixture>();
        // A failure here ends the run, since Qt Test calls no test function after a failed
        // initTestCase().
        QVERIFY2(fx->isValid(), qPrintable(fx->tls.errorText()));
        // Registered a single time for the whole class, because init() does not set it up again.
        // Tests that change "parent-2" get this answer.
        fx->service->route("PUT", "/v1/family/members/parent-2", FamilyReply::json(QJsonObject{{"ok", true}}));
    }
    // Runs before every test row, so lastMemberPut() cannot pick up a request from an earlier row.
    void init() { fx->service->clearRequests(); }

    // An unset selection means that all features are allowed, while a set names the allowed ones.
    // The rows keep these two apart even where they allow the same features.
    void featureSheet_data()
    {
        QTest::addColumn<FeatureSelection>("initial");
        QTest::addColumn<QStringList>("presses"); // buttons pressed in order, then Save
        QTest::addColumn<bool>("closes");
        QTest::addColumn<FeatureSelection>("result");
        // Taken from the app's own key list, so the expected set follows that list when a feature
        // is added.
        const std::set<QString> all(memberFeatureKeys().begin(), memberFeatureKeys().end());
        // Saving untouched must give back the unset selection and not a set holding all the keys.
        QTest::newRow("no perms: all, saved as none") << FeatureSelection{} << QStringList{} << true << FeatureSelection{};
        // Switching from "all" to "some" starts with every feature ticked, so an immediate Save
        // yields the full set instead of the unset selection.
        QTest::newRow("some then save: all nine keys")
            << FeatureSelection{} << QStringList{"featuresSomeRow"} << true << FeatureSelection{all};
        // Goes from {lock} to an empty set, which Save refuses. The result column is not read in
        // this row, because featureSheet() returns early when the sheet stays open.
        QTest::newRow("untick the only feature: refused")
            << FeatureSelection{{"lock"}} << QStringList{"feature:lock"} << false << FeatureSelection{};
        // Passes through an empty set: {lock}, then {}, then {chat}. That is allowed, as the
        // selection is judged on Save and not on each tick.
        QTest::newRow("untick then tick another")
            << FeatureSelection{{"lock"}} << QStringList{"feature:lock", "feature:chat"} << true << FeatureSelection{{"chat"}};
        // Goes from {lock, rules} to {lock}; choosing the "all" row then discards the set, and the
        // result is unset.
        QTest::newRow("all after unticking: none")
            << FeatureSelection{{"lock", "rules"}} << QStringList{"feature:rules", "featuresAllRow"} << true << FeatureSelection{};
    }
    void featureSheet()
    {
        QFETCH(FeatureSelection, initial);
        QFETCH(QStringList, presses);
        QFETCH(bool, closes);
        QFETCH(FeatureSelection, result);
        MemberFeaturesSheet sheet(QStringLiteral("Hoa"), initial);
        // The spy has to exist before Save is pressed, since it records just the signals sent
        // after its creation. The signal's first argument carries the result.
        QSignalSpy finished(&sheet, &Screen::finished);
        sheet.resize(480, 800);
        sheet.show();
        QCOMPARE(child<QLabel>(&sheet, "sheetSubtitle")->text(), QStringLiteral("Hoa"));
        // No tick rows while every feature is allowed.
        QCOMPARE(child<QCheckBox>(&sheet, "feature:lock") != nullptr, initial.has_value());
        for (const QString &name : presses)
            press(&sheet, name);
        press(&sheet, "sheetSave");
        QCOMPARE(finished.size(), closes ? 1 : 0);
        // A refused Save leaves the sheet open with its error line, and the next tick removes that
        // line. The early return matters: the spy is empty here, so reading its first entry below
        // would be invalid.
        if (!closes) {
            QVERIFY(child<QLabel>(&sheet, "featuresError"));
            QVERIFY(tlmtest::saveScreenshot(&sheet, QStringLiteral("member-features-error")));
            press(&sheet, "feature:call");
            QVERIFY(!child<QLabel>(&sheet, "featuresError"));
            return;
        }
        QCOMPARE(finished.first().first().value<FeaturesSheetResult>().features, result);
    }

    // An unset scope means everything. A scope holds child keys and device ids, and an empty scope
    // is a third case: "chosen only" with nothing chosen yet.
    void scopeChooser_data()
    {
        QTest::addColumn<std::optional<AccessScope>>("initial");
        QTest::addColumn<QStringList>("presses");
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<std::optional<AccessScope>>("scope");
        QTest::newRow("everything: no panel") << std::optional<AccessScope>{} << QStringList{} << QStringList{}
                                              << std::optional<AccessScope>{};
        // The outer braces make an optional that has a value, and that value is an empty scope.
        // Without the inner AccessScope{} the row would expect "everything".
        QTest::newRow("chosen only from everything: empty scope")
            << std::optional<AccessScope>{} << QStringList{"scopeChosenRow"} << QStringList{}
            << std::optional<AccessScope>{AccessScope{}};
        // Ticking the child stores its key "minh" and the ids of both its devices. The device
        // boxes become ticked and disabled, so they cannot contradict the child's box.
        QTest::newRow("a child ticks and locks its devices")
            << std::optional<AccessScope>{AccessScope{}} << QStringList{"kid:Minh"}
            << QStringList{"dev:pc(locked)", "dev:tv(locked)", "kid:Minh"}
            << std::optional<AccessScope>{AccessScope{{"minh"}, {"pc", "tv"}}};
        // After the first press the scope is {minh} with {pc, tv}; the second press drops the
        // child but keeps {pc, tv}; unticking the TV leaves {pc}. The device boxes are enabled
        // again by then, or the third press would have no effect.
        QTest::newRow("unticking the child leaves its devices, changeable")
            << std::optional<AccessScope>{AccessScope{}} << QStringList{"kid:Minh", "kid:Minh", "dev:tv"}
            << QStringList{"dev:pc"} << std::optional<AccessScope>{AccessScope{{}, {"pc"}}};
        // Adds the phone's id and no child key: ticking a child's single device is not the same as
        // ticking the child.
        QTest::newRow("one device of another child")
            << std::optional<AccessScope>{AccessScope{{"minh"}, {"pc", "tv"}}} << QStringList{"dev:phone"}
            << QStringList{"dev:pc(locked)", "dev:phone", "dev:tv(locked)", "kid:Minh"}
            << std::optional<AccessScope>{AccessScope{{"minh"}, {"pc", "tv", "phone"}}};
    }
    void scopeChooser()
    {
        QFETCH(std::optional<AccessScope>, initial);
        QFETCH(QStringList, presses);
        QFETCH(QStringList, ticked);
        QFETCH(std::optional<AccessScope>, scope);
        MemberScopeSheet sheet(family(), initial, QStringLiteral("hoa@example.com"));
        sheet.resize(480, 800);
        // Needed before ticked(), which skips boxes that are not visible.
        sheet.show();
        for (const QString &name : presses)
            press(&sheet, name);
        // Read from the open sheet without Save, so an empty scope can be compared here although
        // Save would refuse it.
        QCOMPARE(sheet.scope(), scope);
        QCOMPARE(child<QWidget>(&sheet, "scopePanel") != nullptr, scope.has_value());
        // The local variable fetched above hides the helper of the same name; the leading ::
        // reaches the helper.
        QCOMPARE(::ticked(&sheet), ticked);
        // One picture is enough, so just this row saves it. Wrapping the tag in QByteArray
        // compares the characters and not the two pointers.
        if (QTest::currentDataTag() == QByteArray("one device of another child"))
            QVERIFY(tlmtest::saveScreenshot(&sheet, QStringLiteral("member-scope")));
    }

    // The empty scope and the unset scope allow opposite things, so Save treats them differently:
    // the first is refused with an error line, the second closes the sheet. Choosing "everything"
    // also clears the error of the refused attempt.
    void emptyScopeIsRefusedEverythingIsNot()
    {
        MemberScopeSheet sheet(family(), AccessScope{}, QString());
        QSignalSpy finished(&sheet, &Screen::finished);
        sheet.show();
        // An empty subtitle makes no label at all, rather than a blank one.
        QVERIFY(!child<QLabel>(&sheet, "sheetSubtitle"));
        press(&sheet, "sheetSave");
        QCOMPARE(finished.size(), 0);
        QVERIFY(child<QLabel>(&sheet, "scopeError"));
        press(&sheet, "scopeEverythingRow");
        QVERIFY(!child<QLabel>(&sheet, "scopeError"));
        press(&sheet, "sheetSave");
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().value<ScopeSheetResult>().scope, std::nullopt);
    }

    // The key used in scopes ignores outer blanks and letter case, while grouping for display
    // ignores just the blanks. So " Minh " and "Minh" form one group of two, "minh" stays a group
    // of its own, and yet " Minh " and "minh" have equal keys.
    void childKeysAndGroups()
    {
        const QList<ChildDevice> devices{device("a", " Minh "), device("b", "minh"), device("c", "Minh")};
        QCOMPARE(childKeyOf(devices[0].childName), childKeyOf(devices[1].childName));
        const QList<ChildDeviceGroup> groups = groupDevicesByChild(devices);
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups[0].childName, QStringLiteral("Minh"));
        QCOMPARE(groups[0].devices.size(), 2);
        QCOMPARE(groups[1].childName, QStringLiteral("minh"));
    }

    // What the parent chose on the sheets is what reaches the service.
    void chosenAccessReachesTheService_data()
    {
        QTest::addColumn<QStringList>("presses");
        QTest::addColumn<QJsonValue>("sent");
        // Full access travels as an explicit JSON null, not as a missing field or an empty object.
        QTest::newRow("everything") << QStringList{"scopeEverythingRow"} << QJsonValue(QJsonValue::Null);
        // Ticking the child contributes its key "lan" and its device "phone", and the second press
        // adds "tv". Both the child and its devices are sent.
        QTest::newRow("a child and one device")
            << QStringList{"scopeChosenRow", "kid:Lan", "dev:tv"}
            << QJsonValue(QJsonObject{{"children", QJsonArray{"lan"}}, {"devices", QJsonArray{"phone", "tv"}}});
    }
    void chosenAccessReachesTheService()
    {
        QFETCH(QStringList, presses);
        QFETCH(QJsonValue, sent);
        auto session = fx->makeSession(1.0);
        Navigator navigator;
        navigator.resize(900, 800);
        navigator.show();
        // The sheet opens with one child already chosen, so the rows also show that the old choice
        // does not leak into the new one. The task ends when the sheet closes.
        auto asked = askMemberScope(&navigator, family(), AccessScope{{"minh"}, {"pc", "tv"}}, QStringLiteral("Hoa"));
        QTRY_VERIFY(navigator.findChild<MemberScopeSheet *>());
        auto *sheet = navigator.findChild<MemberScopeSheet *>();
        // "Chosen only" begins empty when it is reached from "everything". Without this press the
        // ids of the starting scope would still be in the request.
        if (presses.first() == QLatin1String("scopeChosenRow"))
            press(sheet, "scopeEverythingRow"); // start over from everything
        for (const QString &name : presses)
            press(sheet, name);
        press(sheet, "sheetSave");
        // Called after Save has closed the sheet, or it would wait for an answer nobody gives. The
        // task is moved in, so it can be awaited just this once.
        const std::optional<ScopeSheetResult> result = tlmtest::runTask(std::move(asked));
        QVERIFY(result);
        tlmtest::runTask(setMemberScope(*session, QStringLiteral("parent-2"), result->scope));
        // Compares the whole body, so an extra field fails the test too. The added parentheses
        // keep the macro from splitting its arguments at commas inside the braces.
        QCOMPARE(lastMemberPut("parent-2"), (QJsonObject{{"scope", sent}}));
    }

    // The set is sent as a sorted array, so {shots, lock} arrives as ["lock", "shots"]. An unset
    // selection is sent as null, which lifts the restriction. Both requests go to the same path,
    // and each is read before the next one could replace it.
    void chosenFeaturesReachTheService()
    {
        auto session = fx->makeSession(1.0);
        tlmtest::runTask(setMemberPermissions(*session, QStringLiteral("parent-2"), std::set<QString>{"shots", "lock"}));
        QCOMPARE(lastMemberPut("parent-2"), (QJsonObject{{"perms", QJsonArray{"lock", "shots"}}}));
        tlmtest::runTask(setMemberPermissions(*session, QStringLiteral("parent-2"), std::nullopt));
        QCOMPARE(lastMemberPut("parent-2"), (QJsonObject{{"perms", QJsonValue::Null}}));
    }

    // Save with nothing ticked in a sheet too short for all rows: the
    // refusal's line is scrolled into view, and ticking rows lower down
    // does not take the sheet back to its top.
    void emptyFeaturesErrorComesIntoView()
    {
        Navigator navigator;
        // Low enough that the rows do not all fit. The later check that the scroll range is above
        // zero proves this, as the scrolling checks would otherwise mean nothing.
        navigator.resize(480, 560);
        navigator.show();
        QVERIFY(QTest::qWaitForWindowExposed(&navigator));
        auto asked = askMemberFeatures(&navigator, QStringLiteral("Hoa"), std::set<QString>{"lock"});
        MemberFeaturesSheet *sheet = nullptr;
        // The assignment sits inside the retried condition, so the pointer is looked up again on
        // each try until the sheet exists and is visible.
        QTRY_VERIFY((sheet = navigator.findChild<MemberFeaturesSheet *>()) && sheet->isVisible());
        auto *scroll = sheet->findChild<QScrollArea *>();
        QVERIFY(scroll);
        QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
        // Lower rows ticked and unticked where they stand.
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        const int bottom = scroll->verticalScrollBar()->value();
        // Pressed twice so that the row is ticked and unticked again: the selection is back to
        // {lock}, and unticking that one below really empties it.
        press(sheet, "feature:devices");
        press(sheet, "feature:devices");
        QCOMPARE(scroll->verticalScrollBar()->value(), bottom);
        // The only feature unticked, the sheet scrolled to its top, Save.
        press(sheet, "feature:lock");
        // Puts the view at a known place before Save, away from where the lower rows were pressed.
        scroll->verticalScrollBar()->setValue(0);
        // Remembered because bringing the error into view may move the sheet up or down but not
        // sideways.
        const int sideways = scroll->horizontalScrollBar()->value();
        press(sheet, "sheetSave");
        QWidget *error = nullptr;
        QTRY_VERIFY((error = sheet->findChild<QLabel *>(QStringLiteral("featuresError"))) && error->isVisible());
        // Maps the label into viewport coordinates and asks for all of its height to be inside.
        // QRect::bottom() is the last row of pixels, hence the strict comparison: a label 20 high
        // at y 540 in a viewport 560 high ends at 559 and fits, while at y 541 it does not.
        const auto inView = [scroll, error] {
            const QRect at(error->mapTo(scroll->viewport(), QPoint(0, 0)), error->size());
            return at.top() >= 0 && at.bottom() < scroll->viewport()->height();
        };
        // Retried, as the scrolling may follow the new label's layout. On failure the message
        // gives the label's position, the viewport's height and the scroll position.
        QTRY_VERIFY2(inView(), qPrintable(QStringLiteral("error at %1 in a viewport %2 high, scrolled %3 of %4")
                                               .arg(error->mapTo(scroll->viewport(), QPoint(0, 0)).y())
                                               .arg(scroll->viewport()->height())
                                               .arg(scroll->verticalScrollBar()->value())
                                               .arg(scroll->verticalScrollBar()->maximum())));
        QCOMPARE(scroll->horizontalScrollBar()->value(), sideways);
        QVERIFY(tlmtest::saveScreenshot(&navigator, QStringLiteral("member-features-error-in-view")));
        // Ticking a feature again takes the error away; Save closes.
        press(sheet, "feature:call");
        QVERIFY(!sheet->findChild<QLabel *>(QStringLiteral("featuresError")));
        press(sheet, "sheetSave");
        const std::optional<FeaturesSheetResult> result = tlmtest::runTask(std::move(asked));
        QVERIFY(result);
        // The presses since opening add up to this: {lock}, devices on and off again, lock off,
        // Save refused, then call on.
        QCOMPARE(result->features, FeatureSelection(std::set<QString>{"call"}));
    }

    // Escape gives an empty optional from the task, which means "no answer". That differs from a
    // result whose features are unset, which would grant all features, so callers must test the
    // optional before they read it.
    void dismissedSheetYieldsNothing()
    {
        Navigator navigator;
        navigator.show();
        auto asked = askMemberFeatures(&navigator, QString(), std::nullopt);
        QTRY_VERIFY(navigator.findChild<MemberFeaturesSheet *>());
        QTest::keyClick(navigator.findChild<MemberFeaturesSheet *>(), Qt::Key_Escape);
        QVERIFY(!tlmtest::runTask(std::move(asked)));
    }

    // In the last column an unset value means that no request may be sent, while an empty string
    // means that a request with an empty name must be sent.
    void memberName_data()
    {
        QTest::addColumn<std::optional<QString>>("current");
        QTest::addColumn<QString>("typed");   // replaces the field; "chip:X" presses a suggestion
        QTest::addColumn<QString>("close");   // "save", "enter" or "cancel"
        QTest::addColumn<std::optional<QString>>("sent");
        QTest::newRow("no name: empty field, typed name sent")
            << std::optional<QString>{} << "Grandma" << "save" << std::optional<QString>{"Grandma"};
        QTest::newRow("unchanged name: nothing") << std::optional<QString>{"Dad"} << "Dad" << "save" << std::optional<QString>{};
        // Blanks at both ends are removed before comparing: "  Dad " becomes "Dad", equals the
        // current name, and nothing is sent. This row also closes the dialog with the Return key.
        QTest::newRow("only blanks around: nothing")
            << std::optional<QString>{"Dad"} << "  Dad " << "enter" << std::optional<QString>{};
        // Trimming leaves "", which differs from "Dad", so the request does go out and clears the
        // name.
        QTest::newRow("blanks only: an empty name")
            << std::optional<QString>{"Dad"} << "   " << "save" << std::optional<QString>{""};
        QTest::newRow("cancel: nothing") << std::optional<QString>{"Dad"} << "Mom" << "cancel" << std::optional<QString>{};
        // Reads the third suggestion from the catalogue in use, so the row holds in any screenshot
        // language. Data functions run after initTestCase(), which has chosen that language by
        // then.
        const QString suggested = nameSuggestions(currentCatalogue().familyDisplayNameSuggestions()).value(2);
        QTest::newRow("a suggestion") << std::optional<QString>{"Dad"} << QStringLiteral("chip:") + suggested << "save"
                                      << std::optional<QString>{suggested};
    }
    void memberName()
    {
        QFETCH(std::optional<QString>, current);
        QFETCH(QString, typed);
        QFETCH(QString, close);
        QFETCH(std::optional<QString>, sent);
        auto session = fx->makeSession(1.0);
        Navigator navigator;
        navigator.resize(900, 700);
        navigator.show();
        // The root navigator is shared by the whole program. It is set back to null below, before
        // this local navigator is destroyed.
        setRootNavigator(&navigator);
        auto renamed = renameMember(&navigator, *session, QStringLiteral("parent-2"), current);
        QTRY_VERIFY(navigator.findChild<MemberNameDialog *>());
        auto *dialog = navigator.findChild<MemberNameDialog *>();
        auto *input = child<QLineEdit>(dialog, "memberNameInput");
        QCOMPARE(input->text(), current.value_or(QString()));
        QCOMPARE(input->maxLength(), 80);
        // The prefix is five characters long, so mid(5) leaves the name: "chip:Mom" presses
        // "suggestion:Mom" and expects "Mom" in the field.
        if (typed.startsWith(QLatin1String("chip:"))) {
            press(dialog, QStringLiteral("suggestion:") + typed.mid(5));
            QCOMPARE(input->text(), typed.mid(5));
        } else {
            input->setText(typed);
        }
        if (QTest::currentDataTag() == QByteArray("a suggestion"))
            QVERIFY(tlmtest::saveScreenshot(&navigator, QStringLiteral("member-name-dialog")));
        if (close == QLatin1String("enter"))
            QTest::keyClick(input, Qt::Key_Return);
        else
            press(dialog, close == QLatin1String("save") ? "saveButton" : "cancelButton");
        // The task reports true exactly when a new name was to be sent. Waiting for it also makes
        // sure the request has been recorded before the log is read below.
        QCOMPARE(tlmtest::runTask(std::move(renamed)), sent.has_value());
        setRootNavigator(nullptr);
        if (sent)
            QCOMPARE(lastMemberPut("parent-2"), (QJsonObject{{"name", *sent}}));
        else
            QVERIFY(lastMemberPut("parent-2").isEmpty());
    }

    void scopeSummary_data()
    {
        QTest::addColumn<AccessScope>("scope");
        QTest::addColumn<QStringList>("names");
        // The scope names the child and also both its devices, yet the child's name appears once
        // and its devices are not listed separately.
        QTest::newRow("a child once") << AccessScope{{"minh"}, {"pc", "tv"}} << QStringList{"Minh"};
        // A device whose child is not in the scope is shown with the child's name in brackets.
        QTest::newRow("a device with its child") << AccessScope{{}, {"phone"}} << QStringList{"Lan's phone (Lan)"};
        // Neither the key nor the id belongs to the family, as can happen once a device is gone.
        // Such entries are skipped, and the line then shows a dash in place of names.
        QTest::newRow("nothing matches") << AccessScope{{"an"}, {"gone"}} << QStringList{};
    }
    void scopeSummary()
    {
        QFETCH(AccessScope, scope);
        QFETCH(QStringList, names);
        QCOMPARE(scopeSummaryNames(scope, family()), names);
        ScopeSummaryLine line(scope, family());
        QCOMPARE(child<QLabel>(&line, "scopeSummaryText")->text(),
                 currentCatalogue().familyManagesOnly(names.isEmpty() ? QStringLiteral("—") : names.join(", ")));
    }

    // Each role's badge reads the role's label and is drawn in the role's
    // colour (its text, seen in the rendered badge, not the colour asked for).
    void labels_data()
    {
        // The role is carried as an int and cast back to MemberRole in labels().
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("owner") << int(MemberRole::owner) << "Owner" << QColor(0xD9653B);
        QTest::newRow("full") << int(MemberRole::full) << "Full access" << QColor(0x0E6B5C);
        QTest::newRow("view") << int(MemberRole::view) << "View only" << QColor(0x6B6F80);
    }
    void labels()
    {
        QFETCH(int, role);
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        QVERIFY(NamesLine({}).isHidden());
        QCOMPARE(NamesLine({"Minh · Minh's PC", "Lan · Lan's phone"}).text(), QStringLiteral("Minh · Minh's PC, Lan · Lan's phone"));
        // The expected texts are English, so the badge is built under the English catalogue. The
        // former language is put back before the first check on the badge, because a failing check
        // returns at once and would leave English set for later tests.
        const QString language = currentLanguageCode();
        publishCatalogue(lookupCatalogue(u"en"));
        RoleBadge badge{MemberRole(role)};
        publishCatalogue(lookupCatalogue(language));
        QCOMPARE(badge.text(), text);
        // The badge is never shown, so its style has to be applied by hand before the size hint is
        // right, and it needs that size before it can be drawn into a picture.
        badge.ensurePolished();
        badge.resize(badge.sizeHint());
        const QImage picture = badge.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        int inColour = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                // Adds 1 for a pixel whose three channel differences sum to less than 40, which
                // allows for smoothed letter edges. For 0x0E6B5C, that is (14, 107, 92), a pixel
                // (20, 110, 100) differs by 6 + 3 + 8 = 17 and counts.
                inColour += std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green())
                                + std::abs(c.blue() - colour.blue()) < 40;
            }
        }
        QVERIFY2(inColour >= 10, qPrintable(QStringLiteral("%1 pixels in %2").arg(inColour).arg(colour.name())));
    }

    // Whole days are rounded down but never below 1: 36 hours are 1.5 days and give 1, 50 hours
    // give 2, and a moment five hours past still gives 1.
    void inviteValidity_data()
    {
        QTest::addColumn<int>("hoursAhead");
        QTest::addColumn<int>("days");
        QTest::newRow("36 hours") << 36 << 1;
        QTest::newRow("50 hours") << 50 << 2;
        QTest::newRow("already past") << -5 << 1;
        QTest::newRow("a week") << 7 * 24 << 7;
    }
    void inviteValidity()
    {
        QFETCH(int, hoursAhead);
        QFETCH(int, days);
        // One reading of the clock serves both arguments, so a whole number of days such as 7 * 24
        // hours cannot fall just short.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QCOMPARE(inviteValidityDays(now.addSecs(hoursAhead * 3600LL), now), days);
    }

    void inviteSheetCopiesTheWholeMessage()
    {
        Navigator navigator;
        navigator.resize(600, 700);
        navigator.show();
        // Fifty hours and not 48, so the time spent opening the sheet cannot push the rest below
        // two full days and change the expected text.
        auto *sheet = new InviteCodeSheet(QStringLiteral("ABCD2345"), MemberRole::full,
                                          QDateTime::currentDateTimeUtc().addSecs(50 * 3600));
        auto shown = showInviteCodeSheet(&navigator, sheet);
        QTRY_VERIFY(sheet->isVisible());
        QCOMPARE(child<QLabel>(sheet, "inviteCode")->text(), QStringLiteral("ABCD-2345"));
        QVERIFY(child<QLabel>(sheet, "inviteCode")->textInteractionFlags() & Qt::TextSelectableByMouse);
        QCOMPARE(child<QLabel>(sheet, "inviteValidity")->text(), currentCatalogue().familyInviteValidity(2));
        // The role's label stands inside a sentence in the heading and in the message, so it is
        // used there in lower case.
        const QString role = currentCatalogue().familyRoleFull().toLower();
        QCOMPARE(child<QLabel>(sheet, "inviteHeading")->text(), currentCatalogue().familyInviteCode(role));
        press(sheet, "inviteCopy");
        const QString copied = QGuiApplication::clipboard()->text();
        // The copied text is the whole invitation with the code in its grouped form, "ABCD-2345",
        // although the sheet was given "ABCD2345".
        QCOMPARE(copied, currentCatalogue().familyInviteShareText(role, QStringLiteral("ABCD-2345")));
        QVERIFY(copied.contains(QStringLiteral("ABCD-2345")));
        QVERIFY(tlmtest::saveScreenshot(&navigator, QStringLiteral("invite-code-sheet")));
        sheet->close();
        // Awaits the sheet's task after closing it, so that it has ended before the navigator goes
        // out of scope.
        tlmtest::runTask(std::move(shown));
    }

    // The setting starts as "/earlier" in each row, so "unchanged" can be told apart from
    // "cleared". An absent and an empty stored folder both leave it alone.
    void filesScreenTakesTheSavedFolder_data()
    {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<bool>("closedFirst");
        QTest::addColumn<std::optional<QString>>("setting");
        QTest::newRow("absent: unchanged") << std::optional<QString>{} << false << std::optional<QString>{"/earlier"};
        QTest::newRow("empty: unchanged") << std::optional<QString>{""} << false << std::optional<QString>{"/earlier"};
        QTest::newRow("a folder") << std::optional<QString>{"/home/p/Kids"} << false << std::optional<QString>{"/home/p/Kids"};
        QTest::newRow("screen closed first: unchanged")
            << std::optional<QString>{"/home/p/Kids"} << true << std::optional<QString>{"/earlier"};
    }
    void filesScreenTakesTheSavedFolder()
    {
        QFETCH(std::optional<QString>, stored);
        QFETCH(bool, closedFirst);
        QFETCH(std::optional<QString>, setting);
        // Both the opened preferences and their file are dropped, so a folder stored by an earlier
        // row is not found again.
        forgetOpenedPreferences();
        QFile::remove(preferencesFilePath());
        // An unset value leaves the key out of the preferences, whereas "" stores the key with an
        // empty value; the first two rows need that difference.
        if (stored)
            openPreferences()->setString(QLatin1String(kFilesSaveDirKey), *stored);
        setFilesSaveFolderSetting(QStringLiteral("/earlier"));
        auto *screen = new MemberFeaturesSheet(QString(), std::nullopt); // any screen
        // The screen is never pushed on a navigator, so the test has to own it.
        std::unique_ptr<Screen> owner(screen);
        bool started = false;
        if (closedFirst)
            screen->close();
        startFilesScreen(screen, [](bool) {}, [&] { started = true; });
        // Checked without waiting: the start callback has to have run by the time
        // startFilesScreen() returns, even for a screen that was closed first.
        QVERIFY(started);
        QCOMPARE(filesSaveFolderSetting(), setting);
    }

    // Looks the device up in the store by id and yields nothing for an unknown one. Both callbacks
    // run on either call, which gives two of each, so a missing device does not keep the screen
    // from following and loading.
    void locationScreenStartsWithTheStoredDevice()
    {
        auto session = fx->makeSession(1.0);
        // Fills the store directly; the session is not connected, so no load from the service can
        // replace this list.
        session->store().replaceDevices(family());
        int follows = 0;
        int loads = 0;
        QCOMPARE(startLocationScreen(session->store(), "phone", [&] { ++follows; }, [&] { ++loads; })->name, QStringLiteral("Lan's phone"));
        QCOMPARE(startLocationScreen(session->store(), "gone", [&] { ++follows; }, [&] { ++loads; }), std::nullopt);
        QCOMPARE(follows, 2);
        QCOMPARE(loads, 2);
    }
};

// Supplies main() with the application object that widgets need. The .moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestMemberAccess)
#include "tst_member_access.moc"
