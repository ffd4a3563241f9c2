/*
 * Builds made-up usage reports for the demo family's devices and hands them to the usage player,
 * one per device and day. The figures follow from how many days back a report lies, so every run
 * gives the same pattern. The PC's report for today is then replaced by one cut to the current
 * hour and scaled to the minutes in its status, which has to happen after the fourteen days are
 * set. The iPhone also gets its figures written into its status in the service's state.
 */
#include "tools/standin/demo_usage.h"

#include "tests/support/family/family_service_double.h"
#include "tests/support/family/usage_player.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

const QString kIphone = QStringLiteral("dev-iphone-lan");
const QString kPc = QStringLiteral("dev-pc-minh");

// An app runs for `hours` hours in a row from `firstHour`, with the same minutes in each of them.
struct DemoApp {
    const char *key;
    int firstHour;
    int hours;
    int minutesPerHour;
};

// The PC's day `back` days ago: apps spread over their hours, sites with
// visit times, a few system hosts.
QJsonObject pcDay(const QDate &date, int back)
{
    // Runs from 2 to 8 and repeats every seven days: 2 today, 7 yesterday, 5 the day before, then
    // 3, 8, 6 and 4.
    const int scale = 2 + (back * 5) % 7; // days differ, some more than others
    const bool busy = back == 2; // the day over the limit
    // With scale 2 today's full pattern comes to 72 minutes, 24 of them chrome.exe (12 in each of
    // two hours). The busy day has scale 5 and longer runs, and comes to 179.
    const QList<DemoApp> apps{{"chrome.exe", 15, busy ? 4 : 2, 8 + scale * 2},
                              {"C:\\Program Files\\Minecraft\\minecraft.exe", 18, busy ? 3 : 1, 15 + scale * 2},
                              {"code.exe", 9, 1, 12},
                              {"winword.exe", 14, 1, 6 + scale},
                              {"C:\\Windows\\explorer.exe", 9, 4, 1},
                              {"spotify.exe", 16, 1, 5}};
    QJsonObject appMinutes;
    QJsonObject appHours;
    QJsonArray hourMin;
    QList<int> perHour(24, 0);
    int total = 0;
    for (const DemoApp &app : apps) {
        QJsonObject hours;
        int sum = 0;
        for (int h = app.firstHour; h < app.firstHour + app.hours && h < 24; ++h) {
            const int m = std::min(59, app.minutesPerHour);
            hours.insert(QString::number(h), m);
            // Apps can share an hour, so their sum is held to the 60 minutes an hour has.
            perHour[h] = std::min(60, perHour[h] + m);
            sum += m;
        }
        appMinutes.insert(QLatin1String(app.key), sum);
        appHours.insert(QLatin1String(app.key), hours);
    }
    // The day's total is taken from the capped hours, not from the apps, so it always equals the
    // sum of hourMin.
    for (int m : perHour) {
        hourMin.append(m);
        total += m;
    }
    // Times are minutes since midnight: 15 * 60 + 2 is 902, or 15:02.
    const QList<QPair<const char *, QList<int>>> visits{
        {"www.youtube.com", {15 * 60 + 2, 15 * 60 + 9, 15 * 60 + 14, 16 * 60 + 40, 19 * 60 + 5}},
        {"m.youtube.com", {15 * 60 + 20}},
        {"vi.wikipedia.org", {9 * 60 + 58, 10 * 60 + 1, 10 * 60 + 6}},
        {"www.tiktok.com", {20 * 60 + 10, 20 * 60 + 12, 20 * 60 + 30}},
        {"docs.google.com", {14 * 60 + 5, 14 * 60 + 25}},
        {"vnexpress.net", {7 * 60 + 45}},
        {"api.minecraftservices.com", {18 * 60 + 1, 18 * 60 + 30, 19 * 60}},
        {"i.ytimg.com", {15 * 60 + 3}},
        {"settings-win.data.microsoft.com", {9 * 60}}};
    QJsonObject domains;
    QJsonObject visitTimes;
    for (const auto &[host, times] : visits) {
        QJsonArray list;
        for (int t : times)
            list.append(t);
        visitTimes.insert(QLatin1String(host), list);
        domains.insert(QLatin1String(host), int(times.size()) * 5);
    }
    domains.insert(QStringLiteral("cdn.discordapp.com"), 12); // no times
    // "browsed" holds site names rather than hosts: youtube.com stands for both the www and the m
    // host, while hosts such as i.ytimg.com have visits but no entry here.
    return QJsonObject{{"day", date.toString(Qt::ISODate)},
                       {"totalMin", total},
                       {"apps", appMinutes},
                       {"appHours", appHours},
                       {"hourMin", hourMin},
                       {"domains", domains},
                       {"visits", visitTimes},
                       {"browsed", QJsonArray{"youtube.com", "wikipedia.org", "tiktok.com", "google.com", "vnexpress.net"}}};
}

QJsonObject phoneDay(const QDate &date, int back)
{
    // Evaluated left to right, ((back * 3) % 5) * 6: 0, 18, 6, 24 and 12, then again from 0. It
    // goes into both the total and the first app, so the apps still add up to the total (40 + 20 +
    // 10 = 70 without it).
    const int extra = (back * 3) % 5 * 6;
    return QJsonObject{{"day", date.toString(Qt::ISODate)},
                       {"totalMin", 70 + extra},
                       {"apps", QJsonObject{{"com.google.android.youtube", 40 + extra},
                                            {"com.zing.zalo", 20},
                                            {"com.mojang.minecraftpe", 10}}}};
}

// Today's counted minutes and groups on the family's iPhone, as its child
// program reports them in the status.
void reportIphoneMinutes(FamilyServiceDouble &service, const QDate &today)
{
    QJsonObject iphone = service.state().device(kIphone);
    if (iphone.isEmpty())
        return;
    QJsonObject status = iphone.value(QLatin1String("status")).toObject();
    QJsonArray features = status.value(QLatin1String("features")).toArray();
    // Seeding again must not list the feature twice.
    if (!features.contains(QStringLiteral("usage")))
        features.append(QStringLiteral("usage"));
    status.insert(QStringLiteral("features"), features);
    // The groups add up to the total of 75, the same total as in the iPhone's day reports.
    status.insert(QStringLiteral("iosUsage"),
                  QJsonObject{{"day", today.toString(Qt::ISODate)}, {"total", 75},
                              {"groups", QJsonObject{{"grp-games", 45}, {"grp-social", 0}, {"grp-old", 30}}}});
    iphone.insert(QStringLiteral("status"), status);
    service.state().setDevice(iphone);
}

// A day's report cut to the hours before `hour` ends and scaled to `total` minutes.
QJsonObject dayUpTo(const QJsonObject &day, int hour, int total)
{
    QJsonArray hourMin = day.value(QLatin1String("hourMin")).toArray();
    int sum = 0;
    for (int h = 0; h < hourMin.size(); ++h) {
        // Later hours are cleared before the sum is taken, so the scale rests on the kept hours
        // only.
        if (h > hour)
            hourMin.replace(h, 0);
        sum += hourMin.at(h).toInt();
    }
    const double scale = sum > 0 ? double(total) / sum : 0.0;
    int left = total;
    for (int h = 0; h <= hour && h < hourMin.size(); ++h) {
        // Rounding down and the cap keep `left` from going below zero. At hour 15 today's pattern
        // holds 36 minutes; for a total of 90 the scale is 2.5, the hours become 32, 2, 2, 2, 20
        // and 30, and 2 minutes are left over.
        const int m = std::min(60, int(hourMin.at(h).toInt() * scale));
        hourMin.replace(h, m);
        left -= m;
    }
    // What rounding left over goes to the latest hours that have room.
    for (int h = std::min(hour, int(hourMin.size()) - 1); h >= 0 && left > 0; --h) {
        // In that example hour 15 has room for 30 and takes the 2. With nothing counted so far the
        // scale is 0, and this loop alone places the whole total, from the current hour backwards.
        const int room = 60 - hourMin.at(h).toInt();
        const int add = std::min(room, left);
        hourMin.replace(h, hourMin.at(h).toInt() + add);
        left -= add;
    }
    QJsonObject apps;
    QJsonObject appHours;
    const QJsonObject allHours = day.value(QLatin1String("appHours")).toObject();
    for (auto it = allHours.begin(); it != allHours.end(); ++it) {
        QJsonObject kept;
        int minutes = 0;
        const QJsonObject hours = it.value().toObject();
        for (auto h = hours.begin(); h != hours.end(); ++h) {
            if (h.key().toInt() > hour)
                continue;
            // Rounded down with nothing handed back, so the apps can add up to a little less than
            // the total: 88 against 90 in the example.
            const int m = int(h.value().toInt() * scale);
            kept.insert(h.key(), m);
            minutes += m;
        }
        if (minutes > 0) {
            apps.insert(it.key(), minutes);
            appHours.insert(it.key(), kept);
        }
    }
    QJsonObject cut = day;
    cut.insert(QStringLiteral("hourMin"), hourMin);
    // Minutes that found no room are taken off: 200 minutes at hour 1 fit only 120, and 120 is
    // reported.
    cut.insert(QStringLiteral("totalMin"), total - left);
    cut.insert(QStringLiteral("apps"), apps);
    cut.insert(QStringLiteral("appHours"), appHours);
    return cut;
}

} // namespace

void reportPcToday(FamilyServiceDouble &service, UsagePlayer &usage, const QDateTime &now)
{
    const QJsonObject status = service.state().device(kPc).value(QLatin1String("status")).toObject();
    if (status.isEmpty())
        return;
    const int todayMin = status.value(QLatin1String("todayMin")).toInt();
    // Starts from the full pattern each time, not from the last cut report, so repeated calls
    // don't scale twice.
    usage.setDay(kPc, dayUpTo(pcDay(now.date(), 0), now.time().hour(), todayMin));
}

void seedDemoUsage(FamilyServiceDouble &service, UsagePlayer &usage, QDate today)
{
    reportIphoneMinutes(service, today);
    QJsonArray usageDays;
    for (int back = 0; back < 14; ++back) {
        const QDate date = today.addDays(-back);
        usage.setDay(QStringLiteral("dev-pc-minh"), pcDay(date, back));
        usage.setDay(QStringLiteral("dev-phone-lan"), phoneDay(date, back));
        if (back % 3 == 0) // the iPhone sends groups only every few days
            usage.setDay(kIphone, QJsonObject{{"day", date.toString(Qt::ISODate)}, {"totalMin", 75},
                                              {"apps", QJsonObject{{"games", 45}, {"social", 30}}}});
        usageDays.append(date.toString(Qt::ISODate));
    }
    // Replaces each device's whole activity, its list of screenshot hours included.
    for (const QString &id : {QStringLiteral("dev-pc-minh"), QStringLiteral("dev-phone-lan"), kIphone})
        usage.setActivity(id, QJsonObject{{"shots", QJsonArray()}, {"usage", usageDays}});
    // The cut goes by the clock, so a seeding for another date keeps its full pattern.
    if (today == QDate::currentDate())
        reportPcToday(service, usage);
}
