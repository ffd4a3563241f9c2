#pragma once

#include <QList>
#include <QString>

#include <functional>

class QWidget;
struct ChildDevice;

// Cards that other folders put on a device's dashboard, after its own
// cards, in the order registered, on the devices the section applies to.
// The dashboard builds a card again only when the device it was built from
// changes (or a new day begins).
struct DashboardSection {
    QString key;
    std::function<bool(const ChildDevice &device)> appliesTo;
    std::function<QWidget *(const ChildDevice &device, QWidget *parent)> make;
};
void registerDashboardSection(DashboardSection section);
const QList<DashboardSection> &dashboardSections();
