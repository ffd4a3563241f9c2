#pragma once

#include "app/service/device_policy.h"
#include "app/service/usage_sites.h"

#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

class SignedInSession;

// Every domain the policy's web filter blocks (with the built-in apps'
// sites).
QSet<QString> blockedDomainsOf(const DevicePolicy &policy);
// False when the site matches the allow list or the service's own site;
// else true when it is, or lies under, a blocked domain.
bool isDomainBlocked(const QString &site, const QSet<QString> &blocked, const DevicePolicy &policy);
// True for an empty domain, one on the allow list or the service's own.
bool isExemptDomain(const QString &domain, const DevicePolicy &policy);

// A site's visits as (start, end) runs: a time at most 10 minutes after
// the last run's end extends it.
using VisitSession = QPair<int, int>;
QList<VisitSession> visitSessions(const SiteUsage &site);

// The policy with the site on its block list (the list de-duplicated, the
// site appended when absent) and the web filter on.
DevicePolicy policyBlockingSite(const DevicePolicy &policy, const QString &site);
// Saves that change to the device's newest policy in the store at the
// moment of the call, so a change pushed meanwhile is kept. Fails with the
// save's ServiceFailure.
QCoro::Task<> blockSiteFromHistory(SignedInSession &session, QString deviceId, QString site);
