#pragma once

#include "platform/localauth/local_auth_kind.h"
#include "platform/localauth/local_auth_options.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

// The system's own user authentication (the computer's face, fingerprint or
// device PIN prompt). Every operation may throw; callers turn any failure
// into "not authenticated".
class LocalAuthenticator {
public:
    virtual ~LocalAuthenticator() = default;

    // Whether this computer offers system authentication at all.
    virtual QCoro::Task<bool> isDeviceSupported() = 0;
    // The kinds that are set up and usable now.
    virtual QCoro::Task<QList<LocalAuthKind>> availableKinds() = 0;
    // Shows the prompt with reason; true when the user authenticated.
    virtual QCoro::Task<bool> authenticate(QString reason, LocalAuthOptions options) = 0;
};
