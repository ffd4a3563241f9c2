#include "app/reports/site_blocking.h"

#include "app/service/app_catalogue.h"
#include "app/service/family_store.h"
#include "app/service/policy_saves.h"
#include "app/service/signed_in_session.h"
#include "app/service/web_filter_rules.h"

QSet<QString> blockedDomainsOf(const DevicePolicy &policy)
{
    return effectiveBlockedDomains(policy, builtInAppCatalogue());
}

bool isExemptDomain(const QString &domain, const DevicePolicy &policy)
{
    if (domain.isEmpty())
        return true;
    for (const QString &allowed : policy.web.allowList) {
        if (domainMatches(domain, allowed))
            return true;
    }
    return domainMatches(domain, serviceWebDomain());
}

bool isDomainBlocked(const QString &site, const QSet<QString> &blocked, const DevicePolicy &policy)
{
    if (site.isEmpty() || isExemptDomain(site, policy))
        return false;
    for (const QString &domain : blocked) {
        if (domainMatches(site, domain))
            return true;
    }
    return false;
}

QList<VisitSession> visitSessions(const SiteUsage &site)
{
    QList<int> times = site.times;
    std::sort(times.begin(), times.end());
    QList<VisitSession> sessions;
    for (int t : times) {
        if (!sessions.isEmpty() && t <= sessions.last().second + 10)
            sessions.last().second = t;
        else
            sessions.append({t, t});
    }
    return sessions;
}

DevicePolicy policyBlockingSite(const DevicePolicy &policy, const QString &site)
{
    QStringList list;
    for (const QString &entry : policy.web.blockList) {
        if (!list.contains(entry))
            list.append(entry);
    }
    if (!list.contains(site))
        list.append(site);
    WebFilterChanges changes;
    changes.enabled = true;
    changes.blockList = list;
    DevicePolicyChanges policyChanges;
    policyChanges.web = copyWebFilterWith(policy.web, changes);
    return copyDevicePolicyWith(policy, policyChanges);
}

QCoro::Task<> blockSiteFromHistory(SignedInSession &session, QString deviceId, QString site)
{
    const ChildDevice *device = session.store().state().device(deviceId);
    if (!device)
        co_return;
    co_await putDevicePolicy(session, *device, policyBlockingSite(device->policy, site));
}
