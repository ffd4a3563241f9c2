/*
 * Builds and rebuilds the signed-in app that the family screen tests drive. The constructor
 * registers the dashboard and the home entries; reset then tears down screens, session and players
 * and builds them again on a freshly seeded service state. Tests act through click and read back
 * what the app sent through requestsTo. The order inside reset matters, because the home screen is
 * built on the session and the players on the service.
 */
#include "tests/family/family_screens_fixture.h"

#include "app/devices/device_dashboard.h"
#include "app/family/family_groups_controller.h"
#include "app/home/family_home_entries.h"
#include "app/kit/navigator.h"
#include "app/kit/preferences_store.h"
#include "tests/support/run_task.h"

#include <QJsonArray>
#include <QPointer>

namespace {

void seedFamily(ServiceFamilyState &state)
{
    // The PC's child program offers the chat; a co-manager and a family
    // shared with the parent.
    QJsonArray devices = state.devices();
    // Qt's JSON getters return copies, so the changed feature list is written back level by level:
    // features into status, status into pc, pc into devices, devices into the state.
    QJsonObject pc = devices.at(0).toObject();
    QJsonObject status = pc.value("status").toObject();
    QJsonArray features = status.value("features").toArray();
    features.append("chat");
    status.insert("features", features);
    pc.insert("status", status);
    devices.replace(0, pc);
    devices.append(QJsonObject{{"id", "dev-pc-an"}, {"name", "An's laptop"}, {"childName", "An"}, {"platform", "windows"},
                               {"familyId", "fam-tran"}, {"sharedBy", "Bao"}, {"status", QJsonObject{}}});
    state.family.insert("devices", devices);
    state.family.insert("shared", QJsonArray{QJsonObject{{"familyId", "fam-tran"}, {"role", "full"}, {"ownerName", "Bao"},
                                                         {"ownerEmail", "bao@example.com"}}});
    state.members = QJsonObject{
        {"members", QJsonArray{QJsonObject{{"uid", "parent-1"}, {"name", "Parent"}, {"email", "parent@example.com"}, {"role", "owner"}, {"me", true}},
                               QJsonObject{{"uid", "parent-2"}, {"name", "Hoa"}, {"email", "hoa@example.com"}, {"role", "full"},
                                           {"perms", QJsonArray{"chat", "lock", "call"}}},
                               QJsonObject{{"uid", "parent-3"}, {"email", "grandpa@example.com"}, {"role", "view"},
                                           {"perms", QJsonArray{"lock"}},
                                           {"scope", QJsonObject{{"children", QJsonArray{"lan"}}, {"devices", QJsonArray{}}}}}}},
        {"pending", QJsonArray{QJsonObject{{"id", "inv-1"}, {"role", "view"}, {"email", "aunt@example.com"}}}},
        {"shared", QJsonArray{QJsonObject{{"familyId", "fam-tran"}, {"role", "full"}, {"ownerName", "Bao"}}}},
        {"accounts", QJsonArray{"known@example.com"}},
    };
}

} // namespace

FamilyScreensFixture::FamilyScreensFixture()
{
    // An invalid fixture stays without session and home, so a test has to check isValid before
    // using them.
    if (!isValid())
        return;
    registerDeviceDashboard({}, [] { return nullptr; });
    registerFamilyHomeEntries();
    openPreferences()->setBool(QStringLiteral("tlm.helpSeen"), true);
    reset();
}

FamilyScreensFixture::~FamilyScreensFixture()
{
    home = nullptr;
    players.reset();
}

void FamilyScreensFixture::reset()
{
    // Whatever is open goes, then the session with it.
    root->navigator()->popToFirst();
    if (home) {
        // The guarded pointer turns null once the old screen is really deleted, which has to come
        // before the session it was built on is replaced.
        QPointer<HomeScreen> old(home);
        home->close();
        home = nullptr;
        QTRY_VERIFY(!old);
    }
    players.reset();
    service->routes().clear();
    service->state() = ServiceFamilyState::seeded();
    seedFamily(service->state());
    // Cleared before the new session is made, so the log can still hold what that session requests
    // while loading.
    service->clearRequests();
    players = std::make_unique<FamilyServicePlayers>(*service);
    session = makeSession(1.0);
    store = &session->store();
    connectSession(*session);
    store->selectDevice(QStringLiteral("dev-pc-minh"));
    home = new HomeScreen(*session);
    root->navigator()->push(home);
    QTRY_VERIFY(home->isVisible());
    QTRY_VERIFY(familyGroupsOf(*session).loaded);
}

FamilyGroupsController &FamilyScreensFixture::groups() const
{
    // Looked up on each call because reset replaces the session; a reference kept across reset
    // would belong to the old one.
    return familyGroupsOf(*session);
}

bool FamilyScreensFixture::click(const QString &name) const
{
    auto *button = find<QAbstractButton>(name);
    // True says only that the button was found; the processEvents call below runs pending events
    // but waits for no reply.
    if (!button)
        return false;
    button->click();
    QCoreApplication::processEvents();
    return true;
}

QList<FamilyRequest> FamilyScreensFixture::requestsTo(const QByteArray &method, const QString &path) const
{
    QList<FamilyRequest> out;
    for (const FamilyRequest &r : service->requests()) {
        if (r.method == method && r.path == path)
            out << r;
    }
    return out;
}
