#include "app/home/home_tabs.h"

#include "app/home/usage_tab_page.h"
#include "app/l10n/current_catalogue.h"
#include "app/service/family_store.h"
#include "app/service/child_device.h"

#include <QHash>

namespace {

QHash<int, HomeTabContentFactory> &registry()
{
    static QHash<int, HomeTabContentFactory> factories;
    return factories;
}

} // namespace

void setHomeTabContent(HomeTab tab, HomeTabContentFactory factory)
{
    if (factory)
        registry().insert(int(tab), std::move(factory));
    else
        registry().remove(int(tab));
}

HomeTabContentFactory homeTabContent(HomeTab tab)
{
    if (tab == HomeTab::usage && !registry().contains(int(tab)))
        return weeklyUsageTabContent;
    return registry().value(int(tab));
}

QList<HomeTabEntry> visibleHomeTabs(const FamilyStore &store, const ChildDevice &device)
{
    const auto &s = currentCatalogue();
    QList<HomeTabEntry> tabs;
    if (homeTabContent(HomeTab::overview))
        tabs.append({HomeTab::overview, 0, QStringLiteral("▦"), s.reportOverview()});
    if (homeTabContent(HomeTab::usage))
        tabs.append({HomeTab::usage, 0, QStringLiteral("▥"), s.rulesScreenTime()});
    if (device.platform != DevicePlatform::ios && homeTabContent(HomeTab::screenshots))
        tabs.append({HomeTab::screenshots, 0, QStringLiteral("▣"), s.screenshotsShortTitle()});
    tabs.append({HomeTab::requests, int(store.state().requests.size()), QStringLiteral("✋"), s.requestsTitle()});
    return tabs;
}

int selectedHomeTabPosition(const QList<HomeTabEntry> &tabs, int selectedTab)
{
    for (int i = 0; i < tabs.size(); ++i) {
        if (int(tabs.at(i).tab) == selectedTab)
            return i;
    }
    return 0;
}
