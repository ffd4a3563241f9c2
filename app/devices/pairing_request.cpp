#include "app/devices/pairing_request.h"

#include "app/service/api/service_api.h"
#include "app/service/signed_in_session.h"

QCoro::Task<PairingCode> postPairingRequest(SignedInSession &session, QString childName, DevicePolicy policy)
{
    return session.api().pairing.issueCode(std::move(childName), std::move(policy));
}

QString formatCountdown(std::chrono::microseconds remaining)
{
    using namespace std::chrono;
    if (remaining.count() < 0)
        remaining = microseconds(0);
    const auto minutes = duration_cast<std::chrono::minutes>(remaining).count();
    const auto seconds = duration_cast<std::chrono::seconds>(remaining).count() - 60 * minutes;
    return QString::fromLatin1("%1:%2").arg(minutes, 2, 10, QLatin1Char('0')).arg(seconds, 2, 10, QLatin1Char('0'));
}
