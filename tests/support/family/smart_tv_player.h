#pragma once

#include "tests/support/family/family_service_double.h"

#include <QJsonArray>
#include <QPair>
#include <QStringList>

#include <optional>

// Samsung TV linking and power on the family-service double.
// POST /v1/tv/st/start hands out the TV maker's consent address; the
// browser hand-off (consentInBrowser) plays the parent allowing access
// there: the served family's "smartThings" becomes linked. GET and POST
// /v1/tv/st/tvs list the account's TVs and make a device record of one;
// POST /v1/devices/<tv>/command takes power commands, or refuses them.
class SmartTvPlayer {
public:
    SmartTvPlayer(FamilyServiceDouble &service, QJsonArray tvs);

    // The browser the app hands the address to: it "opens" the page and,
    // when `allow`, grants access. Returns false for an address this double
    // did not hand out.
    bool consentInBrowser(const QString &url, bool allow = true);
    QStringList openedUrls;

    // The next start requests answer with this refusal.
    void refuseStart(int status, const QString &message) { mStartRefusal = qMakePair(status, message); }
    // Power commands to `deviceId` answer with `status` and {"error"} after `delayMs`.
    void refusePower(int status, const QString &message, int delayMs = 0);
    void clear();
    // The "type" of each power command received.
    QStringList powerCommands;

private:
    FamilyServiceDouble &mService;
    QJsonArray mTvs;
    std::optional<QPair<int, QString>> mStartRefusal;
    std::optional<QPair<int, QString>> mPowerRefusal;
    int mPowerDelay = 0;
    QString mConsentUrl;
};
