#include "app/home/home_rail.h"

namespace {

HomeRailFactory &railFactory()
{
    static HomeRailFactory factory;
    return factory;
}

DevicePickerEntryFactory &pickerFactory()
{
    static DevicePickerEntryFactory factory;
    return factory;
}

} // namespace

void setHomeRail(HomeRailFactory factory)
{
    railFactory() = std::move(factory);
}

HomeRailFactory homeRail()
{
    return railFactory();
}

void setDevicePickerEntry(DevicePickerEntryFactory factory)
{
    pickerFactory() = std::move(factory);
}

DevicePickerEntryFactory devicePickerEntryFactory()
{
    return pickerFactory();
}
