/*
 * Holds the single call entry in a function-local static; setting it again replaces the former
 * one.
 */
#include "app/kit/device_call_entry.h"

namespace {
DeviceCallEntry &entry()
{
    static DeviceCallEntry e;
    return e;
}
} // namespace

void setDeviceCallEntry(DeviceCallEntry e)
{
    entry() = std::move(e);
}

const DeviceCallEntry &deviceCallEntry()
{
    return entry();
}

bool hasDeviceCallEntry()
{
    // An entry counts as registered by its open function alone; a label is not enough.
    return bool(entry().open);
}
