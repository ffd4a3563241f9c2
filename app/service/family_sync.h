#pragma once

#include "app/service/family_member.h"

#include <QList>
#include <QObject>

#include <QCoroTask>

class FamilyRealtimeChannel;
class FamilyStore;
class ServiceClient;

// Keeps the family store current: the REST loads of the family, its
// invitations and members, and the realtime channel's events applied to
// the store. Every load runs on the event loop and ends quietly when the
// sync goes away meanwhile.
class FamilySync : public QObject {
    Q_OBJECT
public:
    // All three must outlive the sync.
    FamilySync(ServiceClient &client, FamilyStore &store, FamilyRealtimeChannel &channel, QObject *parent = nullptr);
    ~FamilySync() override;

    // GET "/v1/family": role, permissions, own family, memberships, map
    // tiles, smart-TV flags, locations, devices and requests, read in this
    // order; a failure keeps what was read before it and sets loadError.
    // Then always: loading ends, the own socket is opened, the shared ones
    // reconciled and the invitations load started. When loads overlap,
    // only the newest one's reply is applied. Never throws.
    QCoro::Task<> loadFamily();

    // loadFamily for a pushed change: while one runs, further requests
    // collapse into a single load queued behind it.
    void requestFamilyLoad();

    // GET "/v1/family/invitations": replaces the invitations. Failures are
    // logged and otherwise ignored.
    QCoro::Task<> loadInvitations();

    // loadInvitations after a family load or a pushed change, collapsed as
    // requestFamilyLoad collapses family loads.
    void requestInvitationsLoad();

    // Reconnects when the own socket has been silent for more than 40 s,
    // otherwise reloads the family.
    QCoro::Task<> refresh();

    // GET "/v1/family/members": replaces the pending invitations
    // ("pending") and shared memberships ("shared") and yields the members
    // for the members screen. Failures reach the caller.
    QCoro::Task<QList<FamilyMember>> loadMembers();

    // After a change of family membership: drops the own and shared
    // sockets, clears the selected device and the load error, sets loading
    // and reloads.
    QCoro::Task<> resetFamilyConnection();

    // Stops applying anything: loads under way end without writing.
    void stop();

    // Family loads started, for the tests.
    int loadsStarted() const { return m_loadGeneration; }

private:
    ServiceClient &m_client;
    FamilyStore &m_store;
    FamilyRealtimeChannel &m_channel;
    // A load that runs at most once at a time, with at most one more queued.
    struct Coalesced {
        bool running = false;
        bool queued = false;
    };
    using Load = QCoro::Task<> (FamilySync::*)();

    int m_loadGeneration = 0;
    Coalesced m_pushedFamilyLoads;
    Coalesced m_pushedInvitationLoads;
    bool m_stopped = false;

    void requestCoalesced(Coalesced &loads, Load load);
    QCoro::Task<> runCoalesced(Coalesced &loads, Load load);
};
