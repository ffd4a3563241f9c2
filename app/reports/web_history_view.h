#pragma once

#include "app/service/device_policy.h"
#include "app/service/usage_day.h"
#include "app/service/usage_sites.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

// What the web history of one day is built from.
struct WebHistoryInputs {
    std::optional<UsageDay> day;
    DevicePolicy policy;
    QDate selectedDay;
    QString deviceName;
    bool byHour = true;
    bool showAllDomains = false;
    std::function<void(bool)> onShowAllDomains;
    std::function<void(const SiteUsage &)> onOpenSite;
};

// The sites of the day: only those opened in a browser unless the chip
// shows all, as one list or by hour, in an item view either way. Names:
// "webHistory", "webHistory.chip", "webHistory.noBrowsed",
// "webHistory.noData", "webHistory.list" (the WebHistoryList).
QWidget *webHistoryView(const WebHistoryInputs &inputs, QWidget *parent);

class WebHistoryList;

// One list of the sites, largest total first.
WebHistoryList *siteListView(const QList<SiteUsage> &sites, const DevicePolicy &policy, const QSet<QString> &blocked,
                             const std::function<void(const SiteUsage &)> &onOpen, QWidget *parent);
// The sites by hour in the hourly chart, its sections the rows of a
// WebHistoryList.
QWidget *sitesByHourView(const QList<SiteUsage> &sites, const DevicePolicy &policy, const QSet<QString> &blocked,
                         const std::function<void(const SiteUsage &)> &onOpen, QWidget *parent);
