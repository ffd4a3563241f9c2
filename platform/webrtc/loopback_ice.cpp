/*
 * Reaches the libnice agent through webrtcbin's ICE object and gives it an explicit address, which
 * replaces its own discovery of addresses, so this has to run before candidates are gathered.
 */
#include "platform/webrtc/loopback_ice_p.h"

#include <nice/agent.h>

namespace webrtc {

void addLoopbackAddress(GstElement *webrtcbin)
{
    GObject *ice = nullptr;
    g_object_get(webrtcbin, "ice-agent", &ice, nullptr);
    if (!ice)
        return;
    NiceAgent *agent = nullptr;
    g_object_get(ice, "agent", &agent, nullptr);
    if (agent) {
        NiceAddress address;
        nice_address_init(&address);
        nice_address_set_from_string(&address, "127.0.0.1");
        nice_agent_add_local_address(agent, &address);
        g_object_unref(agent);
    }
    g_object_unref(ice);
}

} // namespace webrtc
