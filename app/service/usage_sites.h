#pragma once

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

// One site of a day's web history: the hosts folded into it, the sum of
// their numbers and their distinct visit times (minutes since local
// midnight, ascending).
struct SiteUsage {
    QString name;
    int total = 0;
    QList<int> times;
    QStringList members; // in the order first met
    bool operator==(const SiteUsage &) const = default;
};

// The site keys of services that devices contact on their own (148).
const QSet<QString> &systemDomains();

// True for hosts that are infrastructure rather than a site a child opens:
// local names, a single label, IPv4 addresses, the family service's own
// host and its sub-domains, a site key whose first label holds "cdn", and
// the system domains.
bool isSystemDomain(const QString &host);
// The same with the family service's host given.
bool isSystemDomain(const QString &host, const QString &serviceHost);

// The sites of a day: the hosts of `numbers` then those only in `times`,
// system hosts left out, folded by registrableDomain; largest total first.
QList<SiteUsage> groupAppUsage(const QMap<QString, int> &numbers, const QMap<QString, QList<int>> &times);
QList<SiteUsage> groupAppUsage(const QMap<QString, int> &numbers, const QMap<QString, QList<int>> &times,
                               const QString &serviceHost);

// The Windows, Mac and own processes that a weekly report leaves out,
// judged by the last non-empty path part in lower case.
bool isOwnOrSystemProcess(const QString &name);

// The family service's host name (of its base address), lower case.
QString serviceHostName();
