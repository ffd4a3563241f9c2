#pragma once

#include "tests/support/family/tv_link_player.h"

// Samsung TV linking and power on the family-service double, for the TV
// screens' tests: the family starts with the TV maker's account not linked
// (TvLinkPlayer links it), and POST /v1/devices/<tv>/command takes power
// commands, or refuses them.
class SmartTvPlayer : public TvLinkPlayer {
public:
    SmartTvPlayer(FamilyServiceDouble &service, QJsonArray tvs);

    // Power commands to `deviceId` answer with `status` and {"error"} after `delayMs`.
    void refusePower(int status, const QString &message, int delayMs = 0);
    void clear();
    // The "type" of each power command received.
    QStringList powerCommands;

private:
    std::optional<QPair<int, QString>> mPowerRefusal;
    int mPowerDelay = 0;
};
