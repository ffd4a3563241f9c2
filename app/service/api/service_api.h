#pragma once

#include "app/service/api/account_api.h"
#include "app/service/api/chat_api.h"
#include "app/service/api/child_request_api.h"
#include "app/service/api/device_api.h"
#include "app/service/api/family_api.h"
#include "app/service/api/group_api.h"
#include "app/service/api/location_api.h"
#include "app/service/api/pairing_api.h"
#include "app/service/api/pin_api.h"
#include "app/service/api/policy_api.h"
#include "app/service/api/screenshot_api.h"
#include "app/service/api/smart_tv_api.h"
#include "app/service/api/usage_api.h"

// The typed API of the family service, one object per resource, all on
// the same client. The signed-in session owns one; screens reach it through
// session.api().
struct ServiceApi {
    explicit ServiceApi(const ServiceClient &client)
        : devices(client), policy(client), family(client), groups(client), pairing(client), smartTv(client),
          account(client), pin(client), requests(client), locations(client), usage(client), screenshots(client), chats(client)
    {
    }

    DeviceApi devices;
    PolicyApi policy;
    FamilyApi family;
    GroupApi groups;
    PairingApi pairing;
    SmartTvApi smartTv;
    AccountApi account;
    PinApi pin;
    ChildRequestApi requests;
    LocationApi locations;
    UsageApi usage;
    ScreenshotApi screenshots;
    ChatApi chats;
};
