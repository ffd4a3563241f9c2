/*
 * Hosts the weekly usage view as a home tab page and passes a newly shown device to that view and
 * to day reports in the same window.
 */
#include "app/home/usage_tab_page.h"

#include "app/reports/usage_day_screen.h"
#include "app/reports/weekly_usage_tab.h"
#include "app/service/child_device.h"

#include <QVBoxLayout>

UsageTabPage::UsageTabPage(SignedInSession &session, const ChildDevice &device, QWidget *parent)
    : QWidget(parent), m_tab(new WeeklyUsageTab(session, device.id, this))
{
    setObjectName(QStringLiteral("usageTabPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tab);
}

void UsageTabPage::showDevice(const QString &deviceId)
{
    m_tab->showDevice(deviceId);
}

QWidget *weeklyUsageTabContent(SignedInSession &session, const ChildDevice &device, QWidget *parent)
{
    return new UsageTabPage(session, device, parent);
}

void showDeviceInOpenDayReports(QWidget *home, const QString &deviceId)
{
    // The search starts at the top-level window, so it finds reports outside the home widget's own
    // subtree; finished ones keep their old device.
    for (UsageDayScreen *report : home->window()->findChildren<UsageDayScreen *>()) {
        if (!report->isFinished())
            report->setDevice(deviceId);
    }
}
