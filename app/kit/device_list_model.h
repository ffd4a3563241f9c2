#pragma once

#include "app/kit/keyed_list_model.h"
#include "app/service/child_device.h"

#include <optional>

class FamilyStore;

// "Child · device", or the device name when the child has none.
QString deviceTitle(const ChildDevice &device);

// The family's devices in the store's order, and which one the home
// screen shows (the selected one, else the first). Row widgets and views
// of the device rail, the side panel and the device switcher follow it.
class DeviceListModel : public KeyedListModel<ChildDevice>
{
    Q_OBJECT
public:
    enum Role { IdRole = KeyRole + 1, NameRole, ChildNameRole, CurrentRole };

    explicit DeviceListModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Takes the devices and the current device; only rows that differ
    // change.
    void setDevices(const QList<ChildDevice> &devices, const std::optional<QString> &currentId);
    std::optional<QString> currentId() const { return m_currentId; }
    int currentRow() const { return m_currentId ? rowOf(*m_currentId) : -1; }

private:
    std::optional<QString> m_currentId;
};

// The one device list of the store, made on first use and kept in step
// with it from then on. Callers that react to the store's changes take it
// before they connect, so that the list is up to date when they run.
DeviceListModel &deviceListModelOf(FamilyStore &store);
