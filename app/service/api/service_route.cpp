/*
 * Maps each ServiceRoute to its HTTP method and path through one constant table. A route's numeric
 * value is its row index, so a lookup needs no search, and compile-time checks guard that link
 * between the enumeration and the table. routeMethod and routePath both read the same row;
 * routePath then fills in the ids. Adding a route means changing the enumeration and the table
 * together, at the same position.
 */
#include "app/service/api/service_route.h"

#include <QUrl>

#include <array>

namespace {

// One row of the table. The method belongs to the row, so two requests on one path need two
// routes: deviceScreenshots is a get and deviceScreenshotsRemove a del on the same path.
struct RouteEntry {
    ServiceRoute route;
    HttpMethod method;
    // A template in which "{id}" and "{callId}" are the placeholders routePath replaces; they must
    // be spelled exactly so, or they stay in the path.
    const char *path;
};

using enum HttpMethod;

// The array's size is deduced from its rows, so a new row needs no count changed. Example: pairing
// has the value 25 and finds its row at index 25, counted from 0.
constexpr std::array kRoutes{
    RouteEntry{ServiceRoute::family, get, "/v1/family"},
    RouteEntry{ServiceRoute::familyInvitations, get, "/v1/family/invitations"},
    RouteEntry{ServiceRoute::familyMembers, get, "/v1/family/members"},
    RouteEntry{ServiceRoute::familyMember, put, "/v1/family/members/{id}"},
    RouteEntry{ServiceRoute::familyJoin, post, "/v1/family/join"},
    RouteEntry{ServiceRoute::invitationAccept, post, "/v1/family/invitations/{id}/accept"},
    RouteEntry{ServiceRoute::invitationDecline, post, "/v1/family/invitations/{id}/decline"},
    RouteEntry{ServiceRoute::groups, get, "/v1/groups"},
    RouteEntry{ServiceRoute::requestAnswer, post, "/v1/requests/{id}"},
    RouteEntry{ServiceRoute::deviceCommand, post, "/v1/devices/{id}/command"},
    RouteEntry{ServiceRoute::deviceName, post, "/v1/devices/{id}/name"},
    RouteEntry{ServiceRoute::deviceChildName, post, "/v1/devices/{id}/child-name"},
    RouteEntry{ServiceRoute::deviceMove, post, "/v1/devices/{id}/move"},
    RouteEntry{ServiceRoute::deviceReplace, post, "/v1/devices/{id}/replace"},
    RouteEntry{ServiceRoute::deviceUninstallCode, post, "/v1/devices/{id}/uninstall-code"},
    RouteEntry{ServiceRoute::deviceUpdate, post, "/v1/devices/{id}/update"},
    RouteEntry{ServiceRoute::deviceRing, post, "/v1/devices/{id}/ring"},
    RouteEntry{ServiceRoute::devicePeek, post, "/v1/devices/{id}/peek"},
    RouteEntry{ServiceRoute::deviceLocate, post, "/v1/devices/{id}/locate"},
    RouteEntry{ServiceRoute::deviceLocations, get, "/v1/devices/{id}/locations"},
    RouteEntry{ServiceRoute::deviceUsage, get, "/v1/devices/{id}/usage"},
    RouteEntry{ServiceRoute::deviceDays, get, "/v1/devices/{id}/days"},
    RouteEntry{ServiceRoute::deviceRemove, del, "/v1/devices/{id}"},
    RouteEntry{ServiceRoute::devicePolicy, put, "/v1/devices/{id}/policy"},
    RouteEntry{ServiceRoute::deviceRemoteSessions, get, "/v1/devices/{id}/remote-sessions"},
    RouteEntry{ServiceRoute::pairing, post, "/v1/pairing"},
    RouteEntry{ServiceRoute::tvList, get, "/v1/tv/st/tvs"},
    RouteEntry{ServiceRoute::tvLink, post, "/v1/tv/st/tvs"},
    RouteEntry{ServiceRoute::tvStart, post, "/v1/tv/st/start"},
    RouteEntry{ServiceRoute::accountRemove, del, "/v1/account"},
    RouteEntry{ServiceRoute::pinFetch, get, "/v1/me/pin"},
    RouteEntry{ServiceRoute::pinPut, put, "/v1/me/pin"},
    RouteEntry{ServiceRoute::pinRemove, del, "/v1/me/pin"},
    RouteEntry{ServiceRoute::deviceScreenshots, get, "/v1/devices/{id}/screenshots"},
    RouteEntry{ServiceRoute::deviceScreenshotsRemove, del, "/v1/devices/{id}/screenshots"},
    RouteEntry{ServiceRoute::familyMemberRemove, del, "/v1/family/members/{id}"},
    RouteEntry{ServiceRoute::familyInvite, post, "/v1/family/invites"},
    RouteEntry{ServiceRoute::familyInviteCancel, del, "/v1/family/invites/{id}"},
    RouteEntry{ServiceRoute::familySharedLeave, del, "/v1/family/shared/{id}"},
    RouteEntry{ServiceRoute::groupCreate, post, "/v1/groups"},
    RouteEntry{ServiceRoute::groupUpdate, put, "/v1/groups/{id}"},
    RouteEntry{ServiceRoute::groupDelete, del, "/v1/groups/{id}"},
    RouteEntry{ServiceRoute::groupChat, get, "/v1/groups/{id}/chat"},
    RouteEntry{ServiceRoute::groupChatSend, post, "/v1/groups/{id}/chat"},
    RouteEntry{ServiceRoute::deviceChat, get, "/v1/devices/{id}/chat"},
    RouteEntry{ServiceRoute::deviceChatSend, post, "/v1/devices/{id}/chat"},
    RouteEntry{ServiceRoute::groupCallStart, post, "/v1/groups/{id}/call"},
    RouteEntry{ServiceRoute::groupCallJoin, post, "/v1/groups/{id}/call/{callId}/join"},
    RouteEntry{ServiceRoute::groupCallDecline, post, "/v1/groups/{id}/call/{callId}/decline"},
};

// The table is in the enumeration's order, so a route is its index.
constexpr bool tableInOrder()
{
    for (std::size_t i = 0; i < kRoutes.size(); ++i) {
        // Two swapped rows fail here: with familyInvitations (1) placed first, index 0 would hold
        // the value 1.
        if (std::size_t(kRoutes[i].route) != i)
            return false;
    }
    return true;
}
// Without this, a misplaced row would compile and send a request with another route's method and
// path.
static_assert(tableInOrder(), "kRoutes must list ServiceRoute in declaration order");
// The order check looks only at rows that exist, so a table cut short would pass it; this compares
// the row count with the last route. It names groupCallDecline as that last route, so a route
// added after it must take its place here.
static_assert(std::size_t(ServiceRoute::groupCallDecline) + 1 == kRoutes.size(), "every ServiceRoute needs a row");

const RouteEntry &entry(ServiceRoute route)
{
    // The index is not checked at run time; it relies on the two assertions above and on the route
    // being a declared enumerator.
    return kRoutes[std::size_t(route)];
}

} // namespace

HttpMethod routeMethod(ServiceRoute route)
{
    return entry(route).method;
}

QString routePath(ServiceRoute route, const QString &id, const QString &callId)
{
    // Checks on replies call this with the route alone, so their messages show an empty segment,
    // as in "/v1/devices//usage".
    QString path = QString::fromLatin1(entry(route).path);
    // An id of "a/b" becomes "a%2Fb" and stays one segment. Braces are encoded as well, so an id
    // holding the text "{callId}" is not expanded by the next replacement.
    path.replace(QLatin1String("{id}"), QString::fromLatin1(QUrl::toPercentEncoding(id)));
    path.replace(QLatin1String("{callId}"), QString::fromLatin1(QUrl::toPercentEncoding(callId)));
    return path;
}
