#pragma once

#include "app/service/family_state.h"
#include "app/service/record_json.h"

#include <QList>

class FlatJsonObject;

// Reads the family reply into `state` field by field: role, permissions,
// own family, memberships, map tiles, smart-TV flags, locations, devices
// and requests. A field is assigned only once it has been read in full, so
// a failure (RecordError) leaves it and every later field as they were.
void readFamilyReply(FamilyState &state, const FlatJsonObject &reply);

// Of that, the devices and their last positions: "devices" is a list of
// objects with an "id" text, or an object keyed by device id. The devices
// `state.removedDeviceIds` names are left out. The old positions go first:
// a reply without its device list leaves none.
void readFamilyDevices(FamilyState &state, const FlatJsonObject &reply);

// The items of the list member `key` (none when absent), each read by
// `parse`; a type error when an item is no object.
template <typename Record, typename Object, typename Parse>
QList<Record> parseObjectList(const Object &reply, recordjson::Key key, Parse parse)
{
    QList<Record> out;
    for (const auto item : recordjson::listOrEmpty(reply, key)) {
        if (!item.isObject())
            recordjson::throwType(key, "a list of objects");
        out.append(parse(item.toObject()));
    }
    return out;
}
