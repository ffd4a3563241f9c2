/*
 * Answers without awaiting anything: no support, an empty list of kinds, and a prompt that reports
 * false.
 */
#include "platform/localauth/unsupported_local_authenticator.h"

QCoro::Task<bool> UnsupportedLocalAuthenticator::isDeviceSupported()
{
    co_return false;
}

QCoro::Task<QList<LocalAuthKind>> UnsupportedLocalAuthenticator::availableKinds()
{
    co_return QList<LocalAuthKind>{};
}

QCoro::Task<bool> UnsupportedLocalAuthenticator::authenticate(QString, LocalAuthOptions)
{
    co_return false;
}
