#pragma once

#include "app/kit/keyed_list_model.h"
#include "app/service/child_request.h"

#include <QSet>

class FamilyStore;

// One request as its card shows it: the request, whose device it came
// from, whether the member may answer it and whether an answer is under
// way. A row changes only when one of these does.
struct ChildRequestRow {
    ChildRequest request;
    QString childName; // the catalogue's "child" when the device is not held
    QString deviceName;
    bool editable = false;
    bool answering = false;
    bool operator==(const ChildRequestRow &) const = default;
};

// The children's pending requests, newest first, keyed by request id.
class ChildRequestListModel : public KeyedListModel<ChildRequestRow>
{
    Q_OBJECT
public:
    enum Role { IdRole = KeyRole + 1, KindRole, MinutesRole, MessageRole, ChildNameRole, DeviceNameRole, EditableRole, AnsweringRole };

    explicit ChildRequestListModel(QObject *parent = nullptr);

    // Display: the request's title ("… asks for …").
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The store's requests with their devices; `answering` holds the ids
    // with an answer under way.
    void follow(const FamilyStore &store, const QSet<QString> &answering);
};

// The card title of a request: "{child} asks for …" for more time or for
// Internet.
QString childRequestTitle(const ChildRequestRow &row);
