/*
 * Runs the members screen and the invite sheet against the fixture's service double, and checks
 * both what the widgets show and which requests go out. A test usually edits the double's JSON
 * state, opens the screen, acts on it, and then looks at the widgets, the store or the recorded
 * requests. Edits made before openMembers() arrive with the page's own load, while later ones need
 * a push or a reload to show. Replies arrive through the event loop, so results are polled for,
 * and fixed waits stand where nothing is expected to happen. One fixture serves the whole run and
 * is reset before each test.
 */
#include "app/family/family_members_screen.h"
#include "app/family/invite_sheet.h"
#include "app/family/member_access_sheets.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/navigator.h"
#include "app/kit/preferences_store.h"
#include "app/service/family_store.h"
#include "app/service/family_sync.h"
#include "tests/family/family_screens_fixture.h"
#include "tests/support/run_task.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

FamilyMember member(MemberRole role, bool me = false)
{
    FamilyMember m;
    m.uid = QStringLiteral("u");
    m.role = role;
    m.me = me;
    return m;
}

QStringList values(const QList<MemberMenuItem> &items)
{
    QStringList out;
    for (const MemberMenuItem &i : items)
        out << i.value;
    return out;
}

} // namespace

class TestFamilyMembers : public QObject {
    Q_OBJECT
private:
    // Made in initTestCase() and dropped in cleanupTestCase(); in between, init() only resets it,
    // so tests must not replace it.
    std::unique_ptr<FamilyScreensFixture> f;
    // These stand in for the device's own lock check: the count tells whether the screen got as
    // far as asking, and localLockPasses is the answer it receives.
    int localLockAsked = 0;
    bool localLockPasses = true;
    QString localLockReason;

    // Returns null when the page does not fill in time, so a caller has to check the result before
    // using the screen.
    FamilyMembersScreen *openMembers()
    {
        // The callback finishes without suspending, so the answer is the value localLockPasses
        // holds at the moment the screen asks.
        auto *screen = new FamilyMembersScreen(*f->session, [this](QWidget *, QString reason) -> QCoro::Task<bool> {
            ++localLockAsked;
            localLockReason = reason;
            co_return localLockPasses;
        });
        openAdaptiveScreen(screen, f->home);
        // The card of parent-1 is the sign that the member list has arrived; tests may look for
        // the other cards once it is there.
        if (!QTest::qWaitFor([&] { return f->find("member:parent-1") != nullptr; }, 20000))
            return nullptr;
        return screen;
    }
    QWidget *card(const QString &name) const { return f->find(name); }
    QString cardText(const QString &cardName, const QString &label) const
    {
        QWidget *c = card(cardName);
        auto *l = c ? c->findChild<QLabel *>(label) : nullptr;
        return l ? l->text() : QStringLiteral("<none>");
    }
    // Hoa, a full co-manager, is the signed-in parent.
    void signInAsCoManager(const QString &role = QStringLiteral("full"))
    {
        QJsonObject family = f->service->state().family;
        family.insert("role", role);
        f->service->state().family = family;
        QJsonArray members = f->service->state().members.value("members").toArray();
        // Goes by position: entry 0 is the owner and entry 1 is Hoa, so the double's member order
        // matters here.
        QJsonObject owner = members.at(0).toObject();
        owner.remove("me");
        QJsonObject hoa = members.at(1).toObject();
        hoa.insert("me", true);
        // toObject() gave copies, so the changed entries have to be put back into the array, and
        // the array back into the state.
        members.replace(0, owner);
        members.replace(1, hoa);
        f->service->state().members.insert("members", members);
        // Loads the family again so that the session takes over the changed role before a screen
        // is opened.
        tlmtest::runTask(f->session->family().loadFamily());
    }
    // Requests add up during a test, so callers compare the growing size and read the newest one
    // with last().
    QList<FamilyRequest> memberPuts(const QString &uid) const { return f->requestsTo("PUT", "/v1/family/members/" + uid); }

private Q_SLOTS:
    void initTestCase()
    {
        f = std::make_unique<FamilyScreensFixture>();
        // If this fails, Qt Test runs none of the test functions, and the TLS error text tells
        // why.
        QVERIFY2(f->isValid(), qPrintable(f->tls.errorText()));
    }
    // Qt Test calls this before each data row as well, so a row does not see the state, the routes
    // or the lock count left by the one before.
    void init()
    {
        f->reset();
        localLockAsked = 0;
        localLockPasses = true;
    }
    void cleanupTestCase() { f.reset(); }

    // Roles travel as int and are cast back in menuEntries(). The entries are compared as a list,
    // so their order counts as well as their presence.
    void menuEntries_data()
    {
        QTest::addColumn<int>("signedIn");
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("own");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("owner, full member") << int(MemberRole::owner) << int(MemberRole::full) << false
                                            << QStringList{"name", "scope", "perms", "view", "remove"};
        // The role entry offers the role the member does not have: a full member gets "view", a
        // view member gets "full". "perms" is offered for the full member only.
        QTest::newRow("owner, view member") << int(MemberRole::owner) << int(MemberRole::view) << false
                                            << QStringList{"name", "scope", "full", "remove"};
        QTest::newRow("owner, own entry") << int(MemberRole::owner) << int(MemberRole::owner) << true << QStringList{"name"};
        QTest::newRow("co-manager, own entry") << int(MemberRole::full) << int(MemberRole::full) << true << QStringList{"name"};
        QTest::newRow("view co-manager, the owner") << int(MemberRole::view) << int(MemberRole::owner) << false << QStringList{"name"};
    }
    void menuEntries()
    {
        QFETCH(int, signedIn);
        QFETCH(int, role);
        QFETCH(bool, own);
        QFETCH(QStringList, entries);
        QCOMPARE(values(memberActionItems(MemberRole(signedIn), member(MemberRole(role), own))), entries);
        // Ties the warning mark to removal: it must be set when the last entry is "remove" and
        // clear when the last entry is "name".
        QVERIFY(memberActionItems(MemberRole(signedIn), member(MemberRole(role), own)).last().warning == (entries.last() == "remove"));
    }

    void permissionLine()
    {
        // The words come in a fixed order, not in that of the keys: "power" is given first but
        // "Shut down / restart" is named last.
        QCOMPARE(memberPermissionLine({"power", "lock", "chat", "rules"}),
                 QStringLiteral("Only: Lock / unlock, give more time, Change rules, Messages, Shut down / restart"));
    }

    void ownerSeesTheFamily()
    {
        FamilyMembersScreen *screen = openMembers();
        QVERIFY(screen);
        // The model is already filled here; the tester checks it as it stands and goes on watching
        // it until the test ends.
        QAbstractItemModelTester tester(&screen->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(f->find("membersInvite"));
        QCOMPARE(cardText("member:parent-1", "memberTitle"), QStringLiteral("Parent (you)"));
        // An unnamed member: the e-mail, no e-mail line beside the badge.
        QCOMPARE(cardText("member:parent-3", "memberTitle"), QStringLiteral("grandpa@example.com"));
        QVERIFY(!card("member:parent-3")->findChild<QLabel *>("memberEmail"));
        // A view member's stored features are not shown; a full member's are.
        QVERIFY(!card("member:parent-3")->findChild<QLabel *>("memberPerms"));
        QCOMPARE(cardText("member:parent-2", "memberPerms"), QStringLiteral("Only: Lock / unlock, give more time, Messages, Calls, camera, talk through speaker"));
        QVERIFY(f->find("invitation:inv-1"));
        QCOMPARE(cardText("shared:fam-tran", "sharedDevices"), QStringLiteral("An · An's laptop"));
        // The owner gets no button for leaving; coManagerSeesLess() checks the opposite case.
        QVERIFY(!f->find("membersLeaveFamily"));
        f->shoot("members-owner");
    }

    // A pending invitation names the devices its scope covers, each as
    // child · device; one without a scope names none.
    void pendingInvitationNamesItsDevices_data()
    {
        // A QJsonValue column can hold Undefined, which keeps "no scope key at all" apart from a
        // scope whose two lists are empty.
        QTest::addColumn<QJsonValue>("scope");
        QTest::addColumn<QString>("names"); // empty: no line
        // A child stands for all of its devices: "minh" gives two entries, while a device id, as
        // in the next row, gives just that one.
        QTest::newRow("a child") << QJsonValue(QJsonObject{{"children", QJsonArray{"minh"}}, {"devices", QJsonArray{}}})
                                 << "Minh · Minh's PC, Minh · Living room TV";
        QTest::newRow("one device") << QJsonValue(QJsonObject{{"children", QJsonArray{}}, {"devices", QJsonArray{"dev-phone-lan"}}})
                                    << "Lan · Lan's phone";
        QTest::newRow("nothing chosen") << QJsonValue(QJsonObject{{"children", QJsonArray{}}, {"devices", QJsonArray{}}}) << "";
        QTest::newRow("no scope") << QJsonValue(QJsonValue::Undefined) << "";
    }
    void pendingInvitationNamesItsDevices()
    {
        QFETCH(QJsonValue, scope);
        QFETCH(QString, names);
        QJsonObject invitation{{"id", "inv-2"}, {"role", "view"}, {"email", "uncle@example.com"}};
        if (!scope.isUndefined())
            invitation.insert("scope", scope);
        // Replaces the whole pending list, so inv-2 is the only invitation the page gets.
        f->service->state().members.insert("pending", QJsonArray{invitation});
        QVERIFY(openMembers());
        QTRY_VERIFY(card("invitation:inv-2"));
        auto *line = card("invitation:inv-2")->findChild<QLabel *>("namesLine");
        if (names.isEmpty()) {
            // With nothing to name, a hidden label is as good as none, so both are accepted.
            QVERIFY(!line || !line->isVisible());
            return;
        }
        QVERIFY(line && line->isVisible());
        QCOMPARE(line->text(), names);
        // Child and device names are typed by users; plain text keeps QLabel from reading markup
        // in them.
        QCOMPARE(line->textFormat(), Qt::PlainText);
    }

    void unnamedMemberShowsTheFallbackWord()
    {
        QJsonArray members = f->service->state().members.value("members").toArray();
        // Neither a name nor an e-mail is given, so both usual titles drop out and the fixed words
        // are left.
        members.append(QJsonObject{{"uid", "parent-4"}, {"role", "full"}});
        f->service->state().members.insert("members", members);
        QVERIFY(openMembers());
        QCOMPARE(cardText("member:parent-4", "memberTitle"), QStringLiteral("A family member"));
    }

    // The lines that say what an entry is: a pending invitation waits for
    // a reply, a named account without an address keeps it hidden; the
    // invite sheet opened from the page explains the invitation and heads
    // the role cards.
    void entriesAndInviteSheetSayWhatTheyAre()
    {
        QJsonArray members = f->service->state().members.value("members").toArray();
        // Named but without an e-mail, which is the case for the hidden-address line. parent-3
        // below is the reverse, an e-mail without a name, and must not get that line.
        members.append(QJsonObject{{"uid", "parent-6"}, {"name", "Aunt Mai"}, {"role", "view"}});
        f->service->state().members.insert("members", members);
        QVERIFY(openMembers());
        QCOMPARE(cardText("invitation:inv-1", "invitationStatus"), QStringLiteral("Waiting for reply"));
        QCOMPARE(cardText("member:parent-6", "memberHiddenEmail"), QStringLiteral("Account with hidden email"));
        QVERIFY(!card("member:parent-3")->findChild<QLabel *>("memberHiddenEmail"));
        QVERIFY(!card("member:parent-1")->findChild<QLabel *>("invitationStatus"));
        QVERIFY(f->click("membersInvite"));
        QTRY_VERIFY(f->find("inviteSheet"));
        QTRY_VERIFY(f->find<QLabel>("inviteExplainer"));
        QVERIFY(f->find<QLabel>("inviteExplainer")->text().startsWith("Invite a parent, grandparent or relative"));
        QCOMPARE(f->find<QLabel>("inviteAccessHeading")->text(), QStringLiteral("Invitee's access"));
        QCOMPARE(f->find<QLabel>("inviteNameVisible")->text(), QStringLiteral("Visible to your child"));
        QCOMPARE(f->find<QPushButton>("inviteWithoutEmail")->toolTip(), QStringLiteral("Or use an invite code (send it by chat, SMS...)"));
        f->shoot("members-invite-sheet");
    }

    // A view-only co-manager's role line says who can give full access.
    void viewOnlyRoleLineNamesTheWayOut_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("notice");
        QTest::newRow("full") << "full" << false;
        QTest::newRow("view") << "view" << true;
    }
    void viewOnlyRoleLineNamesTheWayOut()
    {
        QFETCH(QString, role);
        QFETCH(bool, notice);
        signInAsCoManager(role);
        QVERIFY(openMembers());
        QTRY_VERIFY(f->find("membersRoleLine"));
        auto *line = f->find("membersRoleLine")->findChild<QLabel *>("roleLineViewOnly");
        // Presence itself is compared with the row's flag. A mismatch ends the test here, so line
        // is not null when its text is read below.
        QCOMPARE(line != nullptr, notice);
        if (notice)
            QCOMPARE(line->text(), QStringLiteral("You have view-only access. Ask the family owner to switch you to full access if you need to make changes."));
    }

    void coManagerSeesLess()
    {
        signInAsCoManager();
        QVERIFY(openMembers());
        QVERIFY(!f->find("membersInvite"));
        QVERIFY(!f->find("invitation:inv-1"));
        // Other people's cards carry no menu at all for a co-manager, rather than an empty one.
        QVERIFY(!card("member:parent-1")->findChild<QToolButton *>("memberMenu"));
        QVERIFY(!card("member:parent-3")->findChild<QToolButton *>("memberMenu"));
        QToolButton *own = card("member:parent-2")->findChild<QToolButton *>("memberMenu");
        QVERIFY(own);
        QStringList entries;
        for (QAction *a : own->menu()->actions())
            entries << a->data().toString();
        // Each action keeps its entry's value in data(). Renaming oneself is the only choice left,
        // as in the "co-manager, own entry" row of menuEntries_data().
        QCOMPARE(entries, QStringList{"name"});
        QVERIFY(f->find("membersLeaveFamily"));
        f->shoot("members-comanager");
    }

    void menuChoicesSendWhatTheyMean()
    {
        FamilyMembersScreen *screen = openMembers();
        QVERIFY(screen);
        // Taken from a real load, so that hoa holds the stored name the first typed text is
        // measured against. It is a copy and stays the same while the requests below go out.
        const FamilyMember hoa = [&] {
            for (const FamilyMember &m : tlmtest::runTask(f->session->family().loadMembers()))
                if (m.uid == "parent-2")
                    return m;
            return FamilyMember{};
        }();
        // The same name after trimming sends nothing; blanks send "".
        for (const QString &typed : {QStringLiteral("  Hoa "), QStringLiteral("   ")}) {
            screen->onMemberMenuChoice(hoa, "name");
            QLineEdit *input = nullptr;
            // The input belongs to a sheet that opens later, so the lookup is repeated until it
            // succeeds and the pointer is kept for the next line.
            QTRY_VERIFY((input = f->find<QLineEdit>("memberNameInput")));
            input->setText(typed);
            QVERIFY(f->click("saveButton"));
            // The first round should send nothing, and there is no event to wait for; the pause
            // gives an unwanted request time to turn up.
            QTest::qWait(200);
        }
        // One request after two rounds: "  Hoa " trims to the stored name and is dropped, "   "
        // trims to an empty name and is sent.
        QTRY_COMPARE(memberPuts("parent-2").size(), 1);
        QCOMPARE(memberPuts("parent-2").first().json().toObject(), (QJsonObject{{"name", ""}}));
        // The whole family sends a null scope; every feature null perms.
        screen->onMemberMenuChoice(hoa, "scope");
        QTRY_VERIFY(f->find("scopeEverythingRow"));
        QVERIFY(f->click("scopeEverythingRow"));
        QVERIFY(f->click("sheetSave"));
        QTRY_COMPARE(memberPuts("parent-2").size(), 2);
        // The whole object is compared, so a request that also carried the name or the role would
        // fail; each choice sends only its own key.
        QCOMPARE(memberPuts("parent-2").last().json().toObject(), (QJsonObject{{"scope", QJsonValue::Null}}));
        screen->onMemberMenuChoice(hoa, "perms");
        QTRY_VERIFY(f->find("featuresAllRow"));
        QVERIFY(f->click("featuresAllRow"));
        QVERIFY(f->click("sheetSave"));
        QTRY_COMPARE(memberPuts("parent-2").size(), 3);
        QCOMPARE(memberPuts("parent-2").last().json().toObject(), (QJsonObject{{"perms", QJsonValue::Null}}));
        // Unlike the choices above, changing the role opens no sheet: the request follows
        // directly.
        screen->onMemberMenuChoice(hoa, "view");
        QTRY_COMPARE(memberPuts("parent-2").size(), 4);
        QCOMPARE(memberPuts("parent-2").last().json().toObject(), (QJsonObject{{"role", "view"}}));
    }

    // Removal passes two gates in order, the dialog and then the local lock, and only then sends
    // the request. Each part below stops one gate further on.
    void removeAsksTwiceAndRefusalsReload()
    {
        FamilyMembersScreen *screen = openMembers();
        QVERIFY(screen);
        FamilyMember grandpa;
        grandpa.uid = "parent-3";
        grandpa.email = "grandpa@example.com";
        grandpa.role = MemberRole::view;
        // No: nothing asked further, nothing sent.
        screen->onMemberMenuChoice(grandpa, "remove");
        QTRY_VERIFY(f->find("confirmDialog"));
        QVERIFY(f->click("cancelButton"));
        QTest::qWait(100);
        // The lock must not be asked after a "no" in the dialog.
        QCOMPARE(localLockAsked, 0);
        // Yes, then the local lock refuses: nothing sent.
        localLockPasses = false;
        screen->onMemberMenuChoice(grandpa, "remove");
        QTRY_VERIFY(f->find("confirmDialog"));
        QVERIFY(f->click("confirmButton"));
        QTRY_COMPARE(localLockAsked, 1);
        QCOMPARE(localLockReason, QStringLiteral("Confirm removing co-manager"));
        // Nothing signals a request that was not sent, so the test waits a little before looking
        // for one.
        QTest::qWait(100);
        QVERIFY(f->requestsTo("DELETE", "/v1/family/members/parent-3").isEmpty());
        // Both pass: DELETE, and the list reloads without the member.
        localLockPasses = true;
        // The same call as before, now with the lock passing, shows that the earlier refusal left
        // nothing behind that blocks a new try.
        screen->onMemberMenuChoice(grandpa, "remove");
        QTRY_VERIFY(f->find("confirmDialog"));
        QVERIFY(f->click("confirmButton"));
        QTRY_COMPARE(f->requestsTo("DELETE", "/v1/family/members/parent-3").size(), 1);
        QTRY_VERIFY(!f->find("member:parent-3"));

        // A refusal: the service's text, then the list as the double holds it.
        f->service->route("PUT", "/v1/family/members/parent-2", FamilyReply::error(403, "Only the owner may do that."));
        QJsonArray members = f->service->state().members.value("members").toArray();
        QJsonObject hoa = members.at(1).toObject();
        // The name changes in the double without a push, so the page can learn "Hoa N." only by
        // loading again after the refusal.
        hoa.insert("name", "Hoa N.");
        members.replace(1, hoa);
        f->service->state().members.insert("members", members);
        FamilyMember stale;
        stale.uid = "parent-2";
        stale.role = MemberRole::full;
        screen->onMemberMenuChoice(stale, "view");
        QTRY_COMPARE(f->snackText(), QStringLiteral("Only the owner may do that."));
        QTRY_COMPARE(cardText("member:parent-2", "memberTitle"), QStringLiteral("Hoa N."));
    }

    void pushedChangesRefreshThePage()
    {
        QVERIFY(openMembers());
        QJsonArray members = f->service->state().members.value("members").toArray();
        members.append(QJsonObject{{"uid", "parent-5"}, {"name", "Uncle Tam"}, {"role", "view"}});
        f->service->state().members.insert("members", members);
        // Editing the double's state tells the app nothing by itself; this message is what makes
        // the open page load again.
        f->service->realtime().push(QJsonObject{{"t", "scope"}});
        QTRY_VERIFY(f->find("member:parent-5"));
    }

    void leavingASharedFamily()
    {
        FamilyMembersScreen *screen = openMembers();
        QVERIFY(screen);
        // Waits for the shared family's connection first; otherwise the count of 0 expected after
        // leaving could be true before anything was closed.
        QTRY_COMPARE(f->service->realtime().connectedCount(QStringLiteral("fam-tran")), 1);
        // The shared device must be in the store now, so that its absence later proves something.
        QVERIFY(f->store->state().device("dev-pc-an"));
        FamilyMembership tran;
        tran.familyId = "fam-tran";
        tran.ownerName = "Bao";
        screen->leaveSharedFamily(tran);
        QTRY_VERIFY(f->find("confirmDialog"));
        QVERIFY(f->click("confirmButton"));
        QTRY_COMPARE(f->requestsTo("DELETE", "/v1/family/shared/fam-tran").size(), 1);
        // Leaving has effects in three places: the connection closes, the family's device goes
        // from the store, and its card goes from the page. Each is polled for on its own, so their
        // order is left open.
        QTRY_COMPARE(f->service->realtime().connectedCount(QStringLiteral("fam-tran")), 0);
        QTRY_VERIFY(!f->store->state().device("dev-pc-an"));
        QTRY_VERIFY(!f->find("shared:fam-tran"));
    }

    void leavingThisFamily()
    {
        signInAsCoManager();
        FamilyMembersScreen *screen = openMembers();
        QVERIFY(screen);
        // The screen may be deleted once it closes; a QPointer then turns null, where the plain
        // pointer would dangle.
        QPointer<FamilyMembersScreen> alive(screen);
        QPointer<QWebSocket> before = f->session->channel().ownSocket();
        bool sawLoading = false;
        // The loading state may be over before a poll sees it, so each store change is watched and
        // a single sighting is remembered.
        connect(f->store, &FamilyStore::changed, this, [&] { sawLoading = sawLoading || f->store->state().loading; });
        QVERIFY(f->click("membersLeaveFamily"));
        QTRY_VERIFY(f->find("confirmDialog"));
        QVERIFY(f->click("confirmButton"));
        QTRY_COMPARE(f->requestsTo("DELETE", "/v1/family/members/parent-2").size(), 1);
        QTRY_VERIFY(!alive || !alive->isVisible());
        QVERIFY(sawLoading);
        // A new socket must exist and differ from the old one. As before turns null when the old
        // socket is deleted, a new one at the same address is not mistaken for it.
        QTRY_VERIFY(f->session->channel().ownSocket() && f->session->channel().ownSocket() != before);
    }

    void inviteAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("valid");
        QTest::newRow("a blank inside") << "an na@example.com" << false;
        QTest::newRow("no point after @") << "anna@example" << false;
        QTest::newRow("a second @") << "anna@home@example.com" << false;
        QTest::newRow("fine, with blanks around") << "  anna@example.com " << true;
    }
    void inviteAddresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, valid);
        // The function is given the trimmed text, but the sheet below gets the raw one, so the row
        // with blanks around shows that the sheet trims for itself.
        QCOMPARE(isInviteEmail(address.trimmed()), valid);
        auto *sheet = new InviteSheet(memberScopeCandidates(*f->store));
        openAdaptiveScreen(sheet, f->home);
        QTRY_VERIFY(sheet->isVisible());
        QPointer<InviteSheet> alive(sheet);
        sheet->findChild<QLineEdit *>("inviteEmail")->setText(address);
        sheet->inviteByEmail();
        if (valid) {
            // An accepted address ends the sheet, which may already be deleted by now, so a null
            // pointer counts as success.
            QTRY_VERIFY(!alive || alive->isFinished());
            return;
        }
        QLabel *error = sheet->findChild<QLabel *>("inviteEmailError");
        QVERIFY(error->isVisible());
        if (QTest::currentDataTag() == QLatin1String("a second @"))
            f->shoot("invite-sheet-error");
        // One deleted character leaves the address wrong, as "anna@example" becomes "anna@exampl",
        // yet the error must go: editing hides it, not a valid address.
        QTest::keyClick(sheet->findChild<QLineEdit *>("inviteEmail"), Qt::Key_Backspace);
        QVERIFY(!error->isVisible());
        sheet->close();
    }

    void inviteRequests()
    {
        // A view invitation carries no perms even after features were picked
        // under full; a blank name and a missing e-mail leave their keys out.
        auto *sheet = new InviteSheet(memberScopeCandidates(*f->store));
        // Stays invalid until the sheet finishes, which is how the wait below tells that a request
        // was handed over.
        QVariant result;
        connect(sheet, &Screen::finished, this, [&](const QVariant &r) { result = r; });
        openAdaptiveScreen(sheet, f->home);
        QTRY_VERIFY(sheet->isVisible());
        QVERIFY(f->click("featuresSomeRow"));
        QTRY_VERIFY(f->find<QCheckBox>("feature:lock"));
        f->find<QCheckBox>("feature:lock")->click();
        QVERIFY(f->click("inviteRoleViewRow"));
        // Gives the sheet a moment to apply the new role before the rest is filled in.
        QTest::qWait(50);
        sheet->findChild<QLineEdit *>("inviteName")->setText("   ");
        sheet->inviteWithoutEmail();
        QTRY_VERIFY(result.isValid());
        const InviteRequest r = result.value<InviteRequest>();
        QVERIFY(r.role == MemberRole::view);
        QCOMPARE(r.perms, std::nullopt);
        QCOMPARE(r.name, std::nullopt);
        QCOMPARE(r.email, std::nullopt);
        // Only the role is left: the untouched scope is not written as a key either, just like the
        // features, the name and the e-mail.
        QCOMPARE(inviteRequestToJson(r), (QJsonObject{{"role", "view"}}));

        // An empty scope is refused by both buttons; no devices, no chooser.
        auto *second = new InviteSheet(memberScopeCandidates(*f->store));
        openAdaptiveScreen(second, f->home);
        QTRY_VERIFY(second->isVisible());
        // Switches to chosen devices without ticking one, which makes the scope empty.
        QVERIFY(f->click("scopeChosenRow"));
        QTest::qWait(50);
        // The address is a good one, so the scope is the only reason left for a refusal.
        second->findChild<QLineEdit *>("inviteEmail")->setText("anna@example.com");
        second->inviteByEmail();
        QTRY_VERIFY(f->find("scopeError"));
        second->inviteWithoutEmail();
        // Covers both attempts, since either one going through would have finished the sheet.
        QVERIFY(!second->isFinished());
        second->close();
        auto *bare = new InviteSheet({});
        openAdaptiveScreen(bare, f->home);
        QTRY_VERIFY(bare->isVisible());
        QVERIFY(!bare->findChild<QWidget *>("inviteScope"));
        bare->close();
    }

    void inviteOutcomes_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("expected");
        QTest::newRow("has an account") << "known@example.com"
                                        << "Invitation sent to known@example.com. They'll see it in the app and can accept or decline.";
        QTest::newRow("no account yet") << "new@example.com"
                                        << "Invitation sent to new@example.com. No account uses this email yet: they'll see the invitation after installing the app and signing in with it.";
    }
    void inviteOutcomes()
    {
        QFETCH(QString, email);
        QFETCH(QString, expected);
        FamilyMembersScreen *screen = openMembers();
        QVERIFY(screen);
        // Counted after the page has loaded, so a higher number later means that the invitation
        // caused another load.
        const int loads = int(f->requestsTo("GET", "/v1/family/members").size());
        screen->inviteCoManager();
        QTRY_VERIFY(f->find<InviteSheet>("inviteSheet"));
        f->find<InviteSheet>("inviteSheet")->findChild<QLineEdit *>("inviteEmail")->setText(email);
        QVERIFY(f->click("inviteByEmail"));
        QTRY_COMPARE(f->snackText(), expected);
        QTRY_VERIFY(f->requestsTo("GET", "/v1/family/members").size() > loads);
        QCOMPARE(f->requestsTo("POST", "/v1/family/invites").last().json().toObject().value("email").toString(), email);
    }

    void inviteWithoutEmailShowsTheCode()
    {
        FamilyMembersScreen *screen = openMembers();
        QVERIFY(screen);
        // Lets loads still under way finish, so that they do not fall between the two counts and
        // the comparison below.
        QTest::qWait(200);
        const int loads = int(f->requestsTo("GET", "/v1/family/members").size());
        const int pushes = f->store->state().familyChangeCount;
        screen->inviteCoManager();
        QTRY_VERIFY(f->find<InviteSheet>("inviteSheet"));
        QVERIFY(f->click("inviteWithoutEmail"));
        QTRY_VERIFY(f->find("inviteCodeSheet"));
        QVERIFY(!f->find<QLabel>("inviteCode")->text().isEmpty());
        QTest::qWait(300);
        // Only the double's "members" push reloads the page, not the invite.
        QCOMPARE(int(f->requestsTo("GET", "/v1/family/members").size()) - loads, f->store->state().familyChangeCount - pushes);
        // The key must be missing, not present with an empty string.
        QVERIFY(!f->requestsTo("POST", "/v1/family/invites").last().json().toObject().contains("email"));
        // A reply without a valid expiry: an error, never a code.
        f->find<Screen>("inviteCodeSheet")->close();
        // "soon" cannot be read as a time, while the code itself looks fine, so the expiry alone
        // decides the outcome.
        f->service->route("POST", "/v1/family/invites", FamilyReply::json(QJsonObject{{"code", "ABCD2345"}, {"expiresAt", "soon"}}));
        // The first code sheet has to be gone, or the last check would find it and fail for the
        // wrong reason.
        QTRY_VERIFY(!f->find("inviteCodeSheet"));
        screen->inviteCoManager();
        QTRY_VERIFY(f->find<InviteSheet>("inviteSheet"));
        QVERIFY(f->click("inviteWithoutEmail"));
        QTRY_VERIFY(!f->snackText().isEmpty());
        // The error is showing by now; the pause leaves time for a code sheet that might still
        // follow it.
        QTest::qWait(100);
        QVERIFY(!f->find("inviteCodeSheet"));
    }

    void familyLoadWithoutDevicesKeepsTheList()
    {
        // The starting count; the same 4 after the broken reply shows that the list was kept and
        // not emptied.
        QCOMPARE(f->store->state().devices.size(), 4);
        QJsonObject family = f->service->state().family;
        family.remove("devices");
        f->service->route("GET", "/v1/family", FamilyReply::json(family));
        tlmtest::runTask(f->session->family().loadFamily());
        // A reply without the devices key counts as a failed load, not as a family with no
        // devices.
        QVERIFY(f->store->state().loadError);
        QCOMPARE(f->store->state().devices.size(), 4);
        QVERIFY(f->store->state().deviceLocations.isEmpty());
        // The home screen still shows the devices.
        QVERIFY(f->find("statusCard"));
        // Starts again from the complete family, so this time the requests are the only thing
        // missing.
        family = f->service->state().family;
        family.remove("pendingRequests");
        f->service->route("GET", "/v1/family", FamilyReply::json(family));
        tlmtest::runTask(f->session->family().loadFamily());
        QVERIFY(f->store->state().loadError);
        // The request known from before survives in the same way as the devices did.
        QCOMPARE(f->store->state().requests.size(), 1);
    }

    void refreshReconnectsOnlyAfterFortySeconds_data()
    {
        // The two rows lie 1 ms apart on either side of the limit: 40000 ms of silence still keeps
        // the connection, 40001 ms replaces it.
        QTest::addColumn<qint64>("silentMs");
        QTest::addColumn<bool>("reconnects");
        QTest::newRow("exactly 40 s: REST") << qint64(40000) << false;
        QTest::newRow("more than 40 s: reconnect") << qint64(40001) << true;
    }
    void refreshReconnectsOnlyAfterFortySeconds()
    {
        QFETCH(qint64, silentMs);
        QFETCH(bool, reconnects);
        // The channel's clock stands still, that long after the last frame.
        RealtimeTimings &timings = f->session->channel().timings();
        const auto clock = timings.clock;
        const QDateTime last = f->session->channel().lastOwnMessageAt();
        // With a running clock the silence would grow during the test and the 40000 ms row could
        // tip over; a fixed time makes it exactly silentMs.
        timings.clock = [last, silentMs] { return last.addMSecs(silentMs); };
        QPointer<QWebSocket> before = f->session->channel().ownSocket();
        QVERIFY(before);
        const int loads = f->familyLoads();
        tlmtest::runTask(f->session->family().refresh());
        // Put back at once, so that the reconnection awaited below and the later tests run on the
        // usual clock.
        timings.clock = clock;
        // The family is loaded again in both rows; only the treatment of the socket differs.
        QVERIFY(f->familyLoads() > loads);
        // While reconnecting there may be no socket for a moment, and comparing then would take
        // its absence for a new connection.
        QTRY_VERIFY(f->session->channel().ownSocket());
        QCOMPARE(f->session->channel().ownSocket() != before.data(), reconnects);
    }
};

QTEST_MAIN(TestFamilyMembers)
#include "tst_family_members.moc"
