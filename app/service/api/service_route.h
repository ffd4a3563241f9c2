#pragma once

#include "app/service/api/http_method.h"

#include <QString>

// Every REST request of the family service the application sends. The
// method and path of each are in one table (service_route.cpp).
enum class ServiceRoute {
    family,              // GET /v1/family
    familyInvitations,   // GET /v1/family/invitations
    familyMembers,       // GET /v1/family/members
    familyMember,        // PUT /v1/family/members/{id}
    familyJoin,          // POST /v1/family/join
    invitationAccept,    // POST /v1/family/invitations/{id}/accept
    invitationDecline,   // POST /v1/family/invitations/{id}/decline
    groups,              // GET /v1/groups
    requestAnswer,       // POST /v1/requests/{id}
    deviceCommand,       // POST /v1/devices/{id}/command
    deviceName,          // POST /v1/devices/{id}/name
    deviceChildName,     // POST /v1/devices/{id}/child-name
    deviceMove,          // POST /v1/devices/{id}/move
    deviceReplace,       // POST /v1/devices/{id}/replace
    deviceUninstallCode, // POST /v1/devices/{id}/uninstall-code
    deviceUpdate,        // POST /v1/devices/{id}/update
    deviceRing,          // POST /v1/devices/{id}/ring
    devicePeek,          // POST /v1/devices/{id}/peek
    deviceLocate,        // POST /v1/devices/{id}/locate
    deviceLocations,     // GET /v1/devices/{id}/locations
    deviceUsage,         // GET /v1/devices/{id}/usage
    deviceDays,          // GET /v1/devices/{id}/days
    deviceRemove,        // DELETE /v1/devices/{id}
    devicePolicy,        // PUT /v1/devices/{id}/policy
    deviceRemoteSessions, // GET /v1/devices/{id}/remote-sessions
    pairing,             // POST /v1/pairing
    tvList,              // GET /v1/tv/st/tvs
    tvLink,              // POST /v1/tv/st/tvs
    tvStart,             // POST /v1/tv/st/start
    accountRemove,       // DELETE /v1/account
    pinFetch,            // GET /v1/me/pin
    pinPut,              // PUT /v1/me/pin
    pinRemove,           // DELETE /v1/me/pin
    deviceScreenshots,   // GET /v1/devices/{id}/screenshots
    deviceScreenshotsRemove, // DELETE /v1/devices/{id}/screenshots
    // Co-managers, family groups and the chats.
    familyMemberRemove,  // DELETE /v1/family/members/{id}
    familyInvite,        // POST /v1/family/invites
    familyInviteCancel,  // DELETE /v1/family/invites/{id}
    familySharedLeave,   // DELETE /v1/family/shared/{id}
    groupCreate,         // POST /v1/groups
    groupUpdate,         // PUT /v1/groups/{id}
    groupDelete,         // DELETE /v1/groups/{id}
    groupChat,           // GET /v1/groups/{id}/chat
    groupChatSend,       // POST /v1/groups/{id}/chat
    deviceChat,          // GET /v1/devices/{id}/chat
    deviceChatSend,      // POST /v1/devices/{id}/chat
    groupCallStart,      // POST /v1/groups/{id}/call
    groupCallJoin,       // POST /v1/groups/{id}/call/{callId}/join
    groupCallDecline,    // POST /v1/groups/{id}/call/{callId}/decline
};

HttpMethod routeMethod(ServiceRoute route);
// The route's path with "{id}" replaced by the id and "{callId}" by the
// call's id, percent-encoded so that an id cannot reach another path.
QString routePath(ServiceRoute route, const QString &id = QString(), const QString &callId = QString());
