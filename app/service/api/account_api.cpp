/*
 * Requests the account's removal with a single route call and returns nothing.
 */
#include "app/service/api/account_api.h"

#include "app/service/api/route_call.h"

QCoro::Task<> AccountApi::removeAccount() const
{
    co_await callRoute(mClient, ServiceRoute::accountRemove);
}
