/*
 * Advances the demo family's stored devices on independent timers and tells the connected apps
 * about each change. Every tick reads a device as a JSON copy, edits it, stores it back and pushes
 * a realtime event; status changes go through pushStatus, after statusUnderPolicy has applied the
 * device's policy. Pairing is the exception to the timers: a posted pairing request starts a
 * single delayed link. The helpers at the top define what "on" and "in use" mean, and the ticks
 * rely on their defaults for missing fields.
 */
#include "tools/standin/family_life.h"

#include "tests/support/family/status_under_policy.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QUuid>

namespace {

// A missing key or a value that is not a string gives an empty string, so callers can compare
// without checking first.
QString text(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toString();
}

bool isTv(const QJsonObject &device)
{
    return text(device, "platform") == QLatin1String("samsungTv");
}

// On: reachable, and a TV switched on; a phone whose screen is off counts.
bool isOn(const QJsonObject &device)
{
    const QJsonObject status = device.value(QLatin1String("status")).toObject();
    if (isTv(device))
        return text(status, "power") == QLatin1String("on");
    return status.value(QLatin1String("connected")).toBool(true);
}

// Missing fields lean towards use: without "inUse" the device counts as used, without "locked" as
// unlocked. A locked device is still on and keeps reporting, but gains no minutes.
bool isInUse(const QJsonObject &device)
{
    const QJsonObject status = device.value(QLatin1String("status")).toObject();
    return isOn(device) && status.value(QLatin1String("inUse")).toBool(true) && !status.value(QLatin1String("locked")).toBool();
}

// The app key a minute of use goes to, as a child program counts it: the
// first running app's id, else today's top one.
QString appInUse(const QJsonObject &status)
{
    const QJsonArray running = status.value(QLatin1String("runningApps")).toArray();
    if (!running.isEmpty()) {
        const QJsonObject app = running.first().toObject();
        const QString id = app.value(QLatin1String("id")).toString();
        return id.isEmpty() ? app.value(QLatin1String("name")).toString() : id;
    }
    const QJsonObject top = status.value(QLatin1String("todayTopApps")).toObject();
    QString best;
    // QJsonObject iterates its keys in sorted order and the comparison is strict, so on a tie the
    // first key stays: with "chrome" 20 and "word" 20 the minute goes to "chrome". An empty object
    // gives an empty key, which the caller must skip.
    for (auto it = top.begin(); it != top.end(); ++it) {
        if (best.isEmpty() || it.value().toInt() > top.value(best).toInt())
            best = it.key();
    }
    return best;
}

// Plain pointers to string literals, so the table needs no construction at startup.
struct ChildAsk {
    const char *kind;
    int minutes;
    const char *message;
};

const ChildAsk kAsks[] = {
    {"time", 30, "Can I have 30 more minutes? I'm almost done with my game."},
    {"internet", 20, "I need the Internet for my school project."},
    {"time", 15, "Just 15 more minutes, please!"},
    {"time", 45, "We're watching a film together, can I finish it?"},
};

} // namespace

FamilyLife::FamilyLife(FamilyServiceDouble &service, ChildRequestPlayer &requests, PairingPlayer &pairing,
                       Intervals intervals, QObject *parent)
    : QObject(parent), mService(service), mRequests(requests), mPairing(pairing), mLinkMs(intervals.linkMs)
{
    connect(&mService, &FamilyServiceDouble::requestReceived, this, [this](const FamilyRequest &r) {
        if (mLinkMs > 0 && r.method == "POST" && r.path == QLatin1String("/v1/pairing"))
            linkLater();
    });
    // The tick is connected even when its interval is 0; such a timer is just never started.
    const auto start = [this](QTimer &timer, int ms, void (FamilyLife::*tick)()) {
        connect(&timer, &QTimer::timeout, this, tick);
        if (ms > 0)
            timer.start(ms);
    };
    start(mUsage, intervals.usageMs, &FamilyLife::onUsageTick);
    start(mBattery, intervals.batteryMs, &FamilyLife::onBatteryTick);
    start(mRequest, intervals.requestMs, &FamilyLife::onRequestTick);
}

void FamilyLife::linkLater()
{
    // The request is answered after this signal: the code is read when the child enters it.
    QTimer::singleShot(mLinkMs, this, [this] {
        const QList<PairingPlayer::Issued> issued = mPairing.issued();
        // No code, or one that ran out during the delay, links nothing. Both sides of the
        // comparison are moments in time, so the time zone does not matter.
        if (issued.isEmpty() || issued.last().expiresAt < QDateTime::currentDateTimeUtc())
            return;
        const PairingPlayer::Issued &code = issued.last();
        // Twelve hex digits of a random UUID keep the ids of phones linked in the same run apart.
        const QString id = QStringLiteral("dev-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        mPairing.linkNewDevice(id, QStringLiteral("%1's new phone").arg(code.childName.trimmed()), code.childName, QStringLiteral("android"));
        // The status is read back after linking, so whatever the pairing player put there is kept
        // and only these two fields are set.
        QJsonObject status = mService.state().device(id).value(QLatin1String("status")).toObject();
        status.insert(QStringLiteral("connected"), true);
        status.insert(QStringLiteral("todayMin"), 0);
        pushStatus(id, statusUnderPolicy(code.policy, status, QDateTime::currentDateTime(), mFollowSchedules));
    });
}

void FamilyLife::pushStatus(const QString &deviceId, const QJsonObject &status)
{
    // The state is updated before the event goes out, so an app that answers the event by fetching
    // the device finds the same status. The device is read afresh here, and its other fields stay
    // as stored; a caller's changes outside "status" are not saved.
    QJsonObject device = mService.state().device(deviceId);
    device.insert(QStringLiteral("status"), status);
    mService.state().setDevice(device);
    mService.realtime().push(QJsonObject{{"t", "status"}, {"deviceId", deviceId}, {"status", status}});
}

void FamilyLife::onUsageTick()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QString nowText = now.toUTC().toString(Qt::ISODateWithMs);
    for (const QJsonValue &v : mService.state().devices()) {
        QJsonObject device = v.toObject();
        const QString id = text(device, "id");
        QJsonObject status = device.value(QLatin1String("status")).toObject();
        const bool idle = !isOn(device) || !status.value(QLatin1String("inUse")).toBool(true);
        // The order of the tests matters: the counter grows only for an idle device that is not a
        // TV, so a TV in standby stays off until something else turns it on. With kWakeAfterTicks
        // at 30 and a tick a minute, a computer shut down at 10:00 is back at about 10:30.
        if (idle && !isTv(device) && ++mOffTicks[id] >= kWakeAfterTicks) {
            // The child switches the computer on again, or the phone's screen.
            status.insert(QStringLiteral("connected"), true);
            status.insert(QStringLiteral("inUse"), true);
            // isOn and isInUse below look at `device`, not at `status`; without this copy the
            // woken device would still be skipped.
            device.insert(QStringLiteral("status"), status);
        }
        if (!isOn(device))
            continue;
        // Using the device clears its count, so only consecutive idle ticks lead to waking. A
        // phone with its screen off is on but not in use: it gets past the test above and keeps
        // its count.
        if (status.value(QLatin1String("inUse")).toBool(true))
            mOffTicks.remove(id);
        // Must be read before lastSeen is overwritten below. The reset comes before the minute is
        // added, so the first used minute of a new day gives 1, and a device that was off
        // overnight is reset at its first report.
        const QDateTime lastSeen = QDateTime::fromString(text(status, "lastSeen"), Qt::ISODate);
        if (lastSeen.isValid() && policyDay(lastSeen) != policyDay(now)) {
            status.insert(QStringLiteral("todayMin"), 0);
            status.insert(QStringLiteral("todayTopApps"), QJsonObject{});
        }
        if (isInUse(device)) {
            status.insert(QStringLiteral("todayMin"), status.value(QLatin1String("todayMin")).toInt() + 1);
            const QString app = appInUse(status);
            if (!app.isEmpty()) {
                QJsonObject top = status.value(QLatin1String("todayTopApps")).toObject();
                top.insert(app, top.value(app).toInt() + 1);
                status.insert(QStringLiteral("todayTopApps"), top);
            }
        }
        status.insert(QStringLiteral("lastSeen"), nowText);
        // The policy is applied last, to the new total, so the minute that reaches the daily limit
        // can lock the device in the same report.
        pushStatus(id, statusUnderPolicy(device.value(QLatin1String("policy")).toObject(), status, now, mFollowSchedules));
    }
}

void FamilyLife::onBatteryTick()
{
    for (const QJsonValue &v : mService.state().devices()) {
        QJsonObject device = v.toObject();
        QJsonObject location = device.value(QLatin1String("location")).toObject();
        // Devices whose location carries no numeric battery level are left alone.
        if (!location.value(QLatin1String("battery")).isDouble())
            continue;
        int battery = location.value(QLatin1String("battery")).toInt();
        bool charging = location.value(QLatin1String("charging")).toBool();
        // A full cycle: 16 while on drops to 15 and starts charging, then 18, 21 and so on up to
        // 99, and 100 ends it. Charging goes on even when the device is off; one that is off and
        // not charging changes nothing and sends no event.
        if (charging) {
            battery = std::min(100, battery + 3);
            charging = battery < 100;
        } else if (isOn(device)) {
            battery = std::max(0, battery - 1);
            charging = battery <= 15;
        } else {
            continue;
        }
        location.insert(QStringLiteral("battery"), battery);
        location.insert(QStringLiteral("charging"), charging);
        device.insert(QStringLiteral("location"), location);
        mService.state().setDevice(device);
        mService.realtime().push(QJsonObject{{"t", "location"}, {"deviceId", text(device, "id")}, {"location", location}});
    }
}

void FamilyLife::onRequestTick()
{
    // Checked before the turn advances, so a full queue delays the next ask instead of skipping
    // it.
    if (mService.state().pendingRequests().size() >= kMaxPending)
        return;
    QList<QString> askers;
    for (const QJsonValue &v : mService.state().devices()) {
        const QJsonObject device = v.toObject();
        if (!isTv(device) && isOn(device))
            askers.append(text(device, "id"));
    }
    if (askers.isEmpty())
        return;
    // One counter walks both lists, each wrapping at its own length: with three devices, count 5
    // takes the second ask and the third device. The list of askers is rebuilt at each tick, so a
    // device going on or off shifts whose turn it is.
    const ChildAsk &ask = kAsks[mRequestCount % std::size(kAsks)];
    const QString deviceId = askers.at(mRequestCount % askers.size());
    ++mRequestCount;
    mRequests.send(deviceId, QLatin1String(ask.kind), ask.minutes, QString::fromUtf8(ask.message));
}
