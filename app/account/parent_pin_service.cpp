#include "app/account/parent_pin_service.h"

#include "app/service/service_client.h"

namespace {

const QString kPinPath = QStringLiteral("/v1/me/pin");

} // namespace

ParentPinService::ParentPinService(std::shared_ptr<const ServiceClient> client) : mClient(std::move(client)) {}

QCoro::Task<std::optional<ParentPinRecord>> ParentPinService::fetchParentPin() const
{
    const std::shared_ptr<const ServiceClient> client = mClient;
    const std::optional<QJsonValue> reply = co_await client->serviceCall(QStringLiteral("GET"), kPinPath);
    co_return ParentPinRecord::fromReply(reply.value_or(QJsonValue()));
}

QCoro::Task<void> ParentPinService::putParentPin(ParentPinRecord record) const
{
    const std::shared_ptr<const ServiceClient> client = mClient;
    co_await client->serviceCall(QStringLiteral("PUT"), kPinPath, QJsonValue(record.toJson()));
}

QCoro::Task<void> ParentPinService::removeAccountPin() const
{
    const std::shared_ptr<const ServiceClient> client = mClient;
    co_await client->serviceCall(QStringLiteral("DELETE"), kPinPath);
}
