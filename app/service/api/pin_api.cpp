/*
 * Reads, stores and deletes the PIN record through the shared route calls.
 */
#include "app/service/api/pin_api.h"

#include "app/service/api/route_call.h"

QCoro::Task<std::optional<ParentPinRecord>> PinApi::fetch() const
{
    const auto reply = co_await callRoute(mClient, ServiceRoute::pinFetch);
    // An absent reply reaches fromReply as JSON null; a RecordError thrown there becomes badReply.
    co_return readReply(ServiceRoute::pinFetch, [&] { return ParentPinRecord::fromReply(reply.value_or(QJsonValue())); });
}

QCoro::Task<> PinApi::put(ParentPinRecord record) const
{
    co_await callRoute(mClient, ServiceRoute::pinPut, QString(), record.toJson());
}

QCoro::Task<> PinApi::remove() const
{
    co_await callRoute(mClient, ServiceRoute::pinRemove);
}
