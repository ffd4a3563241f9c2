/*
 * Tests who may manage or use a child's device, how a lite child program is recognised, which
 * device counts as current, when the banner frame rebuilds, and what closing a session stops. The
 * tests put their data straight into a FamilyStore held in memory and then ask the rule functions
 * or watch the store's changes. Only the session test takes its store from a SignedInSession.
 */
#include "app/service/family_store.h"
#include "app/service/service_client.h"
#include "app/service/signed_in_session.h"
#include "app/kit/access_rules.h"
#include "app/kit/current_device.h"
#include "app/rules/quick_block_banner_frame.h"
#include "tests/service/store_edits.h"

#include <QApplication>
#include <QLabel>

#include <QTest>

namespace {

// Without a familyId the device belongs to no named family, which is enough for the tests that
// look only at ids.
ChildDevice device(const QString &id, std::optional<QString> familyId = std::nullopt, bool viewOnly = false)
{
    ChildDevice d;
    d.id = id;
    d.familyId = std::move(familyId);
    d.viewOnly = viewOnly;
    return d;
}

} // namespace

class TestAccess : public QObject
{
    Q_OBJECT

private:
    // The callback finishes at once with no value. Its lambda captures nothing, so the coroutine
    // does not depend on the lambda staying alive.
    ServiceClient m_client{[]() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; }};

private Q_SLOTS:
    void rules_data()
    {
        // The role travels as an int, so the enum needs no metatype of its own; rules() casts it
        // back.
        QTest::addColumn<int>("role");
        QTest::addColumn<QStringList>("ownScope");      // "*" for none (all features)
        QTest::addColumn<QString>("deviceFamily");      // "" for the own family
        QTest::addColumn<bool>("viewOnly");
        QTest::addColumn<QStringList>("membershipPerms"); // of family "f2"; "*" for none
        QTest::addColumn<QString>("feature");
        QTest::addColumn<bool>("manage");
        QTest::addColumn<bool>("use");
        const QStringList all{QStringLiteral("*")};
        QTest::newRow("own, full, no scope: everything") << int(MemberRole::full) << all << "" << false << all
                                                         << "remote" << true << true;
        QTest::newRow("own, view role: nothing") << int(MemberRole::view) << all << "" << false << all << "lock"
                                                 << false << false;
        // A scope limits use, not management: "remote" is missing from {"lock"}, so manage stays
        // true while use is false.
        QTest::newRow("own, scope lacks feature") << int(MemberRole::full) << QStringList{"lock"} << "" << false
                                                  << all << "remote" << true << false;
        QTest::newRow("own, scope has feature") << int(MemberRole::full) << QStringList{"lock"} << "" << false << all
                                                << "lock" << true << true;
        // Read-only sharing wins over everything else in the row: the member is an owner and the
        // permissions contain "lock", yet both answers are false.
        QTest::newRow("shared read-only even when perms admit")
            << int(MemberRole::owner) << all << "f2" << true << QStringList{"lock"} << "lock" << false << false;
        QTest::newRow("shared, perms lack feature") << int(MemberRole::view) << all << "f2" << false
                                                    << QStringList{"chat"} << "lock" << true << false;
        // The view role applies to the member's own family only. It blocks an own device above,
        // but not this one from "f2".
        QTest::newRow("shared, view role does not matter") << int(MemberRole::view) << all << "f2" << false
                                                           << QStringList{"lock"} << "lock" << true << true;
        // No membership matches "f9". The member's own scope and the permissions of "f2" both hold
        // only "chat", yet "remote" is allowed, so neither is applied here.
        QTest::newRow("shared family without membership: all")
            << int(MemberRole::full) << QStringList{"chat"} << "f9" << false << QStringList{"chat"} << "remote"
            << true << true;
    }
    void rules()
    {
        QFETCH(int, role);
        QFETCH(QStringList, ownScope);
        QFETCH(QString, deviceFamily);
        QFETCH(bool, viewOnly);
        QFETCH(QStringList, membershipPerms);
        QFETCH(QString, feature);
        QFETCH(bool, manage);
        QFETCH(bool, use);
        // Keeps "no scope" apart from "empty scope": "*" becomes an empty optional, which admits
        // all features, while a list becomes the exact set of those admitted.
        auto toScope = [](const QStringList &list) -> std::optional<std::set<QString>> {
            if (list == QStringList{QStringLiteral("*")})
                return std::nullopt;
            return std::set<QString>(list.cbegin(), list.cend());
        };
        FamilyStore store;
        FamilyMembership membership;
        membership.familyId = QStringLiteral("f2");
        membership.permissions = toScope(membershipPerms);
        // Every row has the membership of "f2" in the store, so a row's deviceFamily alone decides
        // whether it applies.
        editFamily(store, [&](FamilyState &f) {
            f.role = MemberRole(role);
            f.permissions = toScope(ownScope);
            f.ownFamilyId = QStringLiteral("f1");
            f.memberships = {membership};
        });
        const ChildDevice d = device(QStringLiteral("d1"),
                                     deviceFamily.isEmpty() ? QStringLiteral("f1") : deviceFamily, viewOnly);
        QCOMPARE(canManageDevice(store, d), manage);
        QCOMPARE(canUseDeviceFeature(store, d, feature), use);
        // Editing from home needs an own device and the "devices" feature. A scope of {"lock"}
        // therefore allows the lock but not the editing, and a shared device never qualifies.
        QCOMPARE(canEditDeviceFromHome(store, d), deviceFamily.isEmpty() && canUseDeviceFeature(store, d, "devices"));
    }

    void liteChildProgram()
    {
        DeviceStatus status;
        status.features = {QStringLiteral("quickBlock")};
        status.agentVersion = QStringLiteral("3.1.0-lite");
        QVERIFY(isLiteChildApp(status));
        QVERIFY(!deviceSupportsFeature(status, QStringLiteral("remote")));
        QVERIFY(deviceSupportsFeature(status, QStringLiteral("quickBlock")));
        // With the same features list but no "-lite" ending, "remote" counts as supported although
        // it isn't listed: the list restricts lite programs only.
        status.agentVersion = QStringLiteral("3.1.0");
        QVERIFY(deviceSupportsFeature(status, QStringLiteral("remote")));
        // The bare word is not the ending "-lite", and a device that reports no version is not
        // taken for lite either.
        status.agentVersion = QStringLiteral("lite");
        QVERIFY(!isLiteChildApp(status));
        status.agentVersion.reset();
        QVERIFY(!isLiteChildApp(status));
        QCOMPARE(featureDeniedText(), QStringLiteral("The family owner hasn't given you access to this feature."));
    }

    void currentDeviceFallsBackToTheFirst()
    {
        FamilyStore store;
        // Null when there are no devices, so callers must check before they use the result.
        QCOMPARE(currentDevice(store), nullptr);
        store.replaceDevices({device(QStringLiteral("a")), device(QStringLiteral("b"))});
        QCOMPARE(currentDevice(store)->id, QStringLiteral("a"));
        store.selectDevice(QStringLiteral("b"));
        QCOMPARE(currentDevice(store)->id, QStringLiteral("b"));
        // An id that is not in the list is no error; the first device stands in, as it does when
        // nothing is selected.
        store.selectDevice(QStringLiteral("removed"));
        QCOMPARE(currentDevice(store)->id, QStringLiteral("a"));
    }

    void bannerFrameRebuildsOnEveryNotification()
    {
        FamilyStore store;
        store.replaceDevices({device(QStringLiteral("d1"))});
        QStringList seen;
        // The two flags reach the builder as games and internet and are noted as 1 and 0. The
        // builder returns null once the device is gone, and otherwise a label owned by the parent
        // it was given.
        QuickBlockBannerFrame frame(store, QStringLiteral("d1"), true, false,
                                    [&seen](FamilyStore &s, const QString &id, bool games, bool internet,
                                            QWidget *parent) -> QWidget * {
                                        const bool present = std::any_of(s.state().devices.cbegin(), s.state().devices.cend(),
                                                                         [&](const ChildDevice &d) { return d.id == id; });
                                        seen.append(QStringLiteral("%1:%2:%3").arg(present).arg(games).arg(internet));
                                        return present ? new QLabel(QStringLiteral("banner"), parent) : nullptr;
                                    });
        frame.ensureBuilt();
        QVERIFY(frame.findChild<QLabel *>());
        // Nothing about the device changes here, yet the notification alone causes the second
        // build.
        store.tick();
        store.replaceDevices({});
        // One entry each for ensureBuilt, tick and the emptied list; the leading 0 marks the build
        // that no longer found "d1".
        QCOMPARE(seen, (QStringList{"1:1:0", "1:1:0", "0:1:0"}));
        // No events are processed in between, so a label merely queued for deletion but still the
        // frame's child would be found here.
        QVERIFY(!frame.findChild<QLabel *>());
    }

    void sessionTeardownTwiceIsSafe()
    {
        SignedInSession session(m_client);
        // The reference is used after close(), so the session must keep its store alive until it
        // is destroyed itself.
        FamilyStore &store = session.store();
        int calls = 0;
        QObject::connect(&store, &FamilyStore::changed, &store, [&calls] { ++calls; });
        store.tick();
        QCOMPARE(calls, 1);
        session.close();
        session.close();
        QVERIFY(session.isClosed());
        // The connection is still in place, but a closed session's store no longer announces
        // changes, so the count stays at 1.
        store.tick();
        QCOMPARE(calls, 1);
    }
};

QTEST_MAIN(TestAccess)
#include "tst_access.moc"
