#pragma once

#include "app/service/access_scope.h"
#include "app/service/child_device.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

// A child's key in a scope: the child name without surrounding blanks, in
// lower case (children have no id of their own).
QString childKeyOf(const QString &childName);

// The devices grouped by their trimmed child name, in order of first
// appearance; each group keeps the devices' order.
struct ChildDeviceGroup {
    QString childName; // trimmed
    QList<ChildDevice> devices;
};
QList<ChildDeviceGroup> groupDevicesByChild(const QList<ChildDevice> &devices);

// Everything of the family (none) or only chosen children and devices. A
// ticked child adds its key and all its devices; unticking it leaves the
// devices. Every change hands a new scope to onChanged.
class AccessScopeChooser : public QWidget
{
    Q_OBJECT
public:
    AccessScopeChooser(QList<ChildDevice> devices, std::optional<AccessScope> scope,
                       std::function<void(std::optional<AccessScope>)> onChanged, bool showError,
                       QWidget *parent = nullptr);
};
