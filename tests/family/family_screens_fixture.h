#pragma once

#include "app/home/home_screen.h"
#include "tests/devices/devices_fixture.h"
#include "tests/support/family/family_service_players.h"

#include <QAbstractButton>
#include <QTest>

#include <memory>

class FamilyGroupsController;

// The app as it is assembled for a signed-in parent: the family double
// with all its players, the root window, the home screen with the family's
// destinations and the device dashboard registered. The Windows PC offers
// the chat; the family has a co-manager and a shared family.
class FamilyScreensFixture : public DevicesFixture {
public:
    FamilyScreensFixture();
    ~FamilyScreensFixture();

    // The double back to the seeded family and groups; the session loaded
    // anew and the home screen shown on top.
    void reset();
    FamilyGroupsController &groups() const;

    // The visible widget of that name, clicked.
    bool click(const QString &name) const;
    // Requests of this method whose path is `path`.
    QList<FamilyRequest> requestsTo(const QByteArray &method, const QString &path) const;

    std::unique_ptr<FamilyServicePlayers> players;
    HomeScreen *home = nullptr;
};
