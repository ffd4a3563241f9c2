/*
 * Sends one device's rules, with the device id filling the route's path.
 */
#include "app/service/api/policy_api.h"

#include "app/service/api/route_call.h"

QCoro::Task<> PolicyApi::put(QString deviceId, DevicePolicy policy) const
{
    co_await callRoute(mClient, ServiceRoute::devicePolicy, deviceId, devicePolicyToJson(policy));
}
