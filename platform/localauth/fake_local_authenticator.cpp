/*
 * Plays a scripted authenticator from public fields: authenticate() notes its arguments, then
 * throws, answers at once or suspends on promptFinished, which finishPrompt() emits.
 */
#include "platform/localauth/fake_local_authenticator.h"

#include <qcoro/qcorosignal.h>

#include <stdexcept>

QCoro::Task<bool> FakeLocalAuthenticator::isDeviceSupported()
{
    if (failWith)
        throw std::runtime_error("authenticator failed");
    co_return supported;
}

QCoro::Task<QList<LocalAuthKind>> FakeLocalAuthenticator::availableKinds()
{
    if (failWith)
        throw std::runtime_error("authenticator failed");
    // A copy: GCC 12 moves out of a member named in co_return.
    const QList<LocalAuthKind> offered = kinds;
    co_return offered;
}

QCoro::Task<bool> FakeLocalAuthenticator::authenticate(QString reason, LocalAuthOptions options)
{
    // Recorded before failWith is checked, so a prompt that throws is counted too.
    ++promptCount;
    lastReason = reason;
    lastOptions = options;
    if (failWith)
        throw std::runtime_error("authenticator failed");
    if (!holdPrompts)
        co_return result;
    ++openPrompts;
    // One emission answers all the prompts held open at that moment, each with the same value.
    const std::optional<bool> answer = co_await qCoro(this, &FakeLocalAuthenticator::promptFinished);
    --openPrompts;
    co_return answer.value_or(false);
}

void FakeLocalAuthenticator::finishPrompt(bool success)
{
    Q_EMIT promptFinished(success);
}
