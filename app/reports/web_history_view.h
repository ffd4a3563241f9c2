#pragma once

#include "app/service/device_policy.h"
#include "app/service/usage_day.h"
#include "app/service/usage_sites.h"

#include <QDate>
#include <QFrame>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

// A site of the web history: block or web icon, name, subtitle and an
// optional trailing text, painted in one widget (a day can list hundreds);
// a tap opens its sheet. Named "site.<name>", with the properties
// "blocked", "subtitle" and "trailing".
class SiteRow : public QWidget {
    Q_OBJECT
public:
    SiteRow(const SiteUsage &site, bool blocked, const QString &subtitle, const QString &trailing,
            std::function<void(const SiteUsage &)> onOpen, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(120, sizeHint().height()); }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    SiteUsage m_site;
    bool m_blocked;
    QString m_subtitle;
    QString m_trailing;
    std::function<void(const SiteUsage &)> m_onOpen;
};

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
// shows all, as one list or by hour. Names: "webHistory",
// "webHistory.chip", "webHistory.noBrowsed", "webHistory.noData",
// "webHistory.list".
QWidget *webHistoryView(const WebHistoryInputs &inputs, QWidget *parent);

// One list of the sites, largest total first.
QWidget *siteListView(const QList<SiteUsage> &sites, const DevicePolicy &policy, const QSet<QString> &blocked,
                      const std::function<void(const SiteUsage &)> &onOpen, QWidget *parent);
// The sites by hour in the hourly chart.
QWidget *sitesByHourView(const QList<SiteUsage> &sites, const DevicePolicy &policy, const QSet<QString> &blocked,
                         const std::function<void(const SiteUsage &)> &onOpen, QWidget *parent);
