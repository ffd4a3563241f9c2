#pragma once

#include <QSet>
#include <QString>

// What one mutation of the family store changed, so that a screen updates
// only what it shows.
struct FamilyChange {
    QSet<QString> devices{}; // ids whose record or status changed
    bool deviceList = false; // devices added, removed or reordered
    bool requests = false;
    bool invitations = false; // invitations, pending invitations
    bool members = false;     // memberships of shared families, members load
    bool family = false;      // role, permissions, memberships, loading/error
    bool locations = false;
    bool chats = false;     // unread counts, the open chat
    bool selection = false; // the selected device
    bool tv = false;        // smart-TV link flags
    bool pairing = false;   // link codes
    bool clock = false;     // nothing changed, but relative times moved on

    bool isEmpty() const
    {
        return devices.isEmpty() && !deviceList && !requests && !invitations && !members && !family && !locations
            && !chats && !selection && !tv && !pairing && !clock;
    }

    FamilyChange &operator|=(const FamilyChange &other)
    {
        devices.unite(other.devices);
        deviceList |= other.deviceList;
        requests |= other.requests;
        invitations |= other.invitations;
        members |= other.members;
        family |= other.family;
        locations |= other.locations;
        chats |= other.chats;
        selection |= other.selection;
        tv |= other.tv;
        pairing |= other.pairing;
        clock |= other.clock;
        return *this;
    }

    // Everything a screen may show: for a rebuild from scratch.
    static FamilyChange everything()
    {
        FamilyChange c;
        c.deviceList = c.requests = c.invitations = c.members = c.family = c.locations = c.chats = c.selection = c.tv =
            c.pairing = true;
        return c;
    }

    bool operator==(const FamilyChange &) const = default;
};
