/*
 * Wraps the screenshots view in a page without margins, passes device changes on to that view, and
 * registers a factory that builds the page for the home screen.
 */
#include "app/home/screenshots_tab_page.h"

#include "app/reports/screenshots_tab.h"
#include "app/service/child_device.h"

#include <QVBoxLayout>

ScreenshotsTabPage::ScreenshotsTabPage(SignedInSession &session, const ChildDevice &device, QWidget *parent)
    : QWidget(parent), m_tab(new ScreenshotsTab(session, device.id, this))
{
    setObjectName(QStringLiteral("screenshotsTabPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tab);
}

void ScreenshotsTabPage::showDevice(const QString &deviceId)
{
    m_tab->showDevice(deviceId);
}

void registerScreenshotsTab()
{
    // The lambda captures nothing: session, device and parent arrive when a page is built.
    setHomeTabContent(HomeTab::screenshots, [](SignedInSession &session, const ChildDevice &device, QWidget *parent) {
        return new ScreenshotsTabPage(session, device, parent);
    });
}
