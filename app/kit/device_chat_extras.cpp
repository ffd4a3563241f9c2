/*
 * Holds one maker in a function-local static and runs it for each chat screen.
 */
#include "app/kit/device_chat_extras.h"

namespace {

DeviceChatExtrasMaker &registered()
{
    static DeviceChatExtrasMaker maker;
    return maker;
}

} // namespace

void setDeviceChatExtras(DeviceChatExtrasMaker maker)
{
    registered() = std::move(maker);
}

DeviceChatExtras makeDeviceChatExtras(SignedInSession &session, const QString &deviceId, Screen *chat)
{
    // Calling an empty std::function would throw, so it is tested first.
    if (!registered())
        return {};
    return registered()(session, deviceId, chat);
}
