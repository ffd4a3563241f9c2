#pragma once

#include "tests/support/family/family_service_double.h"

#include <QJsonArray>
#include <QPair>
#include <QStringList>

#include <optional>

// Linking smart TVs of the TV maker's account on the family-service
// double. POST /v1/tv/st/start hands out the maker's consent address; the
// browser hand-off (consentInBrowser) plays the parent allowing access
// there: the served family's "smartThings" becomes linked. GET and POST
// /v1/tv/st/tvs list the account's TVs (each with the "deviceId" of the
// family's device made of it, once there is one) and make a device record
// of one.
class TvLinkPlayer {
public:
    TvLinkPlayer(FamilyServiceDouble &service, QJsonArray tvs);

    // The browser the app hands the address to: it "opens" the page and,
    // when `allow`, grants access. Returns false for an address this double
    // did not hand out.
    bool consentInBrowser(const QString &url, bool allow = true);
    QStringList openedUrls;

    // The next start requests answer with this refusal.
    void refuseStart(int status, const QString &message) { mStartRefusal = qMakePair(status, message); }
    void clear();

protected:
    FamilyServiceDouble &mService;

private:
    QJsonArray listedTvs() const;

    QJsonArray mTvs;
    std::optional<QPair<int, QString>> mStartRefusal;
    QString mConsentUrl;
};
