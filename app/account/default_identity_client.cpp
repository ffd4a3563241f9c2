#include "app/account/default_identity_client.h"

#include "app/service/config.h"
#include "platform/identity/identity_options.h"
#include "platform/identity/rest_identity_client.h"

#include <QCoreApplication>
#include <QPointer>

namespace {
QPointer<IdentityClient> gClient;
} // namespace

IdentityOptions configuredIdentityOptions()
{
    IdentityOptions options;
    options.apiKey = config::identityApiKey();
    options.identityBaseUrl = config::identityBaseUrl();
    options.secureTokenBaseUrl = config::secureTokenBaseUrl();
    return options;
}

IdentityClient &defaultIdentityClient()
{
    if (!gClient)
        gClient = new RestIdentityClient(configuredIdentityOptions(), QCoreApplication::instance());
    return *gClient;
}

void setDefaultIdentityClient(IdentityClient *client)
{
    gClient = client;
}
