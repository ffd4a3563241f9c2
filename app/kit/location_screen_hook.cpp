#include "app/kit/location_screen_hook.h"

#include "app/kit/navigator.h"
#include "app/service/child_device.h"

namespace {
LocationScreenOpener &registered()
{
    static LocationScreenOpener opener;
    return opener;
}
} // namespace

void setLocationScreenOpener(LocationScreenOpener opener)
{
    registered() = std::move(opener);
}

bool hasLocationScreen()
{
    return bool(registered());
}

void openLocationScreen(SignedInSession &session, const ChildDevice &device, QWidget *context)
{
    // The map of a device belongs to it: it closes when the device goes.
    Navigator::DeviceScope scope(device.id);
    if (registered())
        registered()(session, device, context);
}
