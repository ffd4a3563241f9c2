/*
 * Presents the store's devices as a flat list model with one row marked as current. A single model
 * per store is found or made by deviceListModelOf, which copies devices and current id into it on
 * the relevant store changes; views then read them through data().
 */
#include "app/kit/device_list_model.h"

#include "app/kit/current_device.h"
#include "app/service/family_store.h"

QString deviceTitle(const ChildDevice &device)
{
    // A name of only spaces counts as none: " Mia " with "Tablet" gives "Mia · Tablet", while "  "
    // gives "Tablet".
    const QString child = device.childName.trimmed();
    return child.isEmpty() ? device.name : child + QStringLiteral(" · ") + device.name;
}

DeviceListModel::DeviceListModel(QObject *parent)
    : KeyedListModel<ChildDevice>([](const ChildDevice &d) { return d.id; }, parent)
{
}

QVariant DeviceListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ChildDevice &device = at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return deviceTitle(device);
    case IdRole:
        return device.id;
    case NameRole:
        return device.name;
    case ChildNameRole:
        return device.childName;
    case CurrentRole:
        // With no current id the comparison is false for each row, so none is marked.
        return m_currentId == device.id;
    default:
        return KeyedListModel<ChildDevice>::data(index, role);
    }
}

QHash<int, QByteArray> DeviceListModel::roleNames() const
{
    return roleNamesWith({{IdRole, "id"}, {NameRole, "name"}, {ChildNameRole, "childName"}, {CurrentRole, "current"}});
}

void DeviceListModel::setDevices(const QList<ChildDevice> &devices, const std::optional<QString> &currentId)
{
    const std::optional<QString> previous = m_currentId;
    // Set before the rows change, so that views reading CurrentRole during setItems already get
    // the new answer.
    m_currentId = currentId;
    setItems(devices);
    // Being current is not part of ChildDevice, so comparing items cannot reveal it. When the mark
    // moves from A to B, both rows must be announced.
    if (previous != m_currentId) {
        if (previous)
            rowChanged(rowOf(*previous), {CurrentRole});
        if (m_currentId)
            rowChanged(rowOf(*m_currentId), {CurrentRole});
    }
}

DeviceListModel &deviceListModelOf(FamilyStore &store)
{
    const QString name = QStringLiteral("deviceListModel");
    auto *model = store.findChild<DeviceListModel *>(name, Qt::FindDirectChildrenOnly);
    if (!model) {
        // The store is the parent, so the model is destroyed with it and findChild meets it again
        // on the next call.
        model = new DeviceListModel(&store);
        model->setObjectName(name);
        auto sync = [model, &store] {
            const ChildDevice *current = currentDevice(store);
            model->setDevices(store.state().devices, current ? std::optional<QString>(current->id) : std::nullopt);
        };
        QObject::connect(&store, &FamilyStore::changed, model, [sync](const FamilyChange &what) {
            // Other changes touch neither the rows nor the current device, so they are skipped.
            if (what.deviceList || what.selection || !what.devices.isEmpty())
                sync();
        });
        sync();
    }
    return *model;
}
