#pragma once

#include <QJsonArray>

#include <QCoroTask>

class AppStateStore;

// The family operations on the app state store.

// GET "/v1/family": writes role, permissions, ownFamilyId, memberships,
// mapTiles, the smart-TV flags, deviceLocations, devices (never one of
// removedDeviceIds) and requests, in this order, then clears loadError. A
// failure sets loadError to its text and keeps the fields already written.
// Then always: loading false, notify, connectFamilyRealtime,
// syncSharedFamilySockets, and loadFamilyInvitations started. Never throws.
QCoro::Task<> loadFamily(AppStateStore &store);

// GET "/v1/family/invitations": replaces invitations and notifies.
// Failures are logged and otherwise ignored.
QCoro::Task<> loadFamilyInvitations(AppStateStore &store);

// Reconnects when the own socket has been silent for more than 40 s,
// otherwise reloads the family.
QCoro::Task<> refreshFamily(AppStateStore &store);

// GET "/v1/family/members": replaces pendingInvitations ("pending") and
// sharedMemberships ("shared"), notifies, and yields the "members" list
// for the members screen. Failures reach the caller.
QCoro::Task<QJsonArray> loadFamilyMembers(AppStateStore &store);

// After a change of family membership: drops the own and shared sockets,
// clears the selected device, sets loading, notifies and reloads the family.
QCoro::Task<> resetFamilyConnection(AppStateStore &store);
