/*
 * Keeps the sections in one list, built on first use, that both public functions share.
 */
#include "app/kit/dashboard_sections.h"

namespace {

QList<DashboardSection> &registry()
{
    static QList<DashboardSection> sections;
    return sections;
}

} // namespace

void registerDashboardSection(DashboardSection section)
{
    for (DashboardSection &entry : registry()) {
        if (entry.key == section.key) {
            // A key registered again replaces its section in place, so the order stays.
            entry = std::move(section);
            return;
        }
    }
    registry().append(std::move(section));
}

const QList<DashboardSection> &dashboardSections()
{
    return registry();
}
