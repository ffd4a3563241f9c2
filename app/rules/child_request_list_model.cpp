#include "app/rules/child_request_list_model.h"

#include "app/kit/formatting.h"
#include "app/l10n/current_catalogue.h"
#include "app/rules/child_request_answer.h"
#include "app/rules/child_requests_tab.h"
#include "app/service/family_store.h"

ChildRequestListModel::ChildRequestListModel(QObject *parent)
    : KeyedListModel<ChildRequestRow>([](const ChildRequestRow &r) { return r.request.id; }, parent)
{
}

QString childRequestTitle(const ChildRequestRow &row)
{
    const QString duration = formatShortDuration(row.request.minutes);
    return row.request.kind == QLatin1String("internet") ? internetRequestTitle(row.childName, duration)
                                                         : currentCatalogue().requestAskingMore(row.childName, duration);
}

QVariant ChildRequestListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ChildRequestRow &row = at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return childRequestTitle(row);
    case IdRole:
        return row.request.id;
    case KindRole:
        return row.request.kind;
    case MinutesRole:
        return row.request.minutes;
    case MessageRole:
        return row.request.message;
    case ChildNameRole:
        return row.childName;
    case DeviceNameRole:
        return row.deviceName;
    case EditableRole:
        return row.editable;
    case AnsweringRole:
        return row.answering;
    default:
        return KeyedListModel<ChildRequestRow>::data(index, role);
    }
}

QHash<int, QByteArray> ChildRequestListModel::roleNames() const
{
    return roleNamesWith({{IdRole, "id"},
                          {KindRole, "kind"},
                          {MinutesRole, "minutes"},
                          {MessageRole, "message"},
                          {ChildNameRole, "childName"},
                          {DeviceNameRole, "deviceName"},
                          {EditableRole, "editable"},
                          {AnsweringRole, "answering"}});
}

void ChildRequestListModel::follow(const FamilyStore &store, const QSet<QString> &answering)
{
    QList<ChildRequestRow> rows;
    const FamilyState &state = store.state();
    rows.reserve(state.requests.size());
    for (const ChildRequest &request : state.requests) {
        ChildRequestRow row;
        row.request = request;
        const ChildDevice *device = state.device(request.deviceId);
        row.childName = device ? device->childName : currentCatalogue().commonChild();
        row.deviceName = device ? device->name : QString();
        row.editable = canEdit(store, device);
        row.answering = answering.contains(request.id);
        rows.append(row);
    }
    setItems(rows);
}
