#include "app/kit/location_screen_hook.h"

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
    if (registered())
        registered()(session, device, context);
}
