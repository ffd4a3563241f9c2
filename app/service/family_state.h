#pragma once

#include "app/service/child_device.h"
#include "app/service/child_request.h"
#include "app/service/family_invitation.h"
#include "app/service/family_membership.h"
#include "app/service/location_fix.h"
#include "app/service/member_role.h"
#include "app/service/pairing_code.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <optional>
#include <set>

// What the signed-in user's family looks like right now: a plain value the
// family store hands out read-only and replaces part by part through its
// named mutations. Records in the lists are immutable; a change replaces
// the record.
struct FamilyState {
    MemberRole role = MemberRole::owner;
    std::optional<std::set<QString>> permissions; // the own family's "perms"
    std::optional<QString> ownFamilyId;
    QList<FamilyMembership> memberships;          // families shared with the user
    QList<ChildDevice> devices;                   // own and shared; at most one per id
    QList<ChildRequest> requests;                 // newest pushed first; at most one per id
    QList<FamilyInvitation> invitations;          // addressed to the user
    int familyChangeCount = 0;                    // "members"/"scope" pushes seen
    QList<FamilyInvitation> pendingInvitations;   // members load
    QList<FamilyMembership> sharedMemberships;    // members load
    std::optional<QString> selectedDeviceId;
    bool loading = true;
    std::optional<QString> loadError;
    QHash<QString, LocationFix> deviceLocations;
    std::optional<QString> mapTiles;
    bool tvLinked = false;
    bool tvLost = false;
    bool tvAvailable = false;
    QHash<QString, int> unreadChatCounts;
    std::optional<QString> openChatDeviceId; // the chat on screen; not counted as unread
    QSet<QString> removedDeviceIds;          // removed this session; never re-added
    QHash<QString, QString> liveSessionFamilies; // session id -> shared family id
    QMap<QString, PairingCode> pairingCodes;     // link codes issued this session

    // The first device with this id, or null.
    const ChildDevice *device(const QString &id) const;
    qsizetype deviceIndex(const QString &id) const;
    // The family ids of the memberships.
    QSet<QString> sharedFamilyIds() const;
};
