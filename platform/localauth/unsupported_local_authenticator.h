#pragma once

#include "platform/localauth/local_authenticator.h"

// The authenticator of this platform: none is offered, every prompt fails.
class UnsupportedLocalAuthenticator : public LocalAuthenticator {
public:
    QCoro::Task<bool> isDeviceSupported() override;
    QCoro::Task<QList<LocalAuthKind>> availableKinds() override;
    QCoro::Task<bool> authenticate(QString reason, LocalAuthOptions options) override;
};
