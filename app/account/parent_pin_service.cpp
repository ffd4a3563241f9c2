#include "app/account/parent_pin_service.h"

#include "app/service/api/pin_api.h"

ParentPinService::ParentPinService(std::shared_ptr<const ServiceClient> client) : mClient(std::move(client)) {}

QCoro::Task<std::optional<ParentPinRecord>> ParentPinService::fetchParentPin() const
{
    return PinApi(*mClient).fetch();
}

QCoro::Task<void> ParentPinService::putParentPin(ParentPinRecord record) const
{
    return PinApi(*mClient).put(std::move(record));
}

QCoro::Task<void> ParentPinService::removeAccountPin() const
{
    return PinApi(*mClient).remove();
}
