#include "app/devices/device_edit_requests.h"

#include "app/devices/device_path.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"
#include "app/service/record_json.h"
#include "app/service/reply_format_error.h"
#include "app/service/service_client.h"

#include <QHash>
#include <QJsonArray>
#include <QPointer>

#include <algorithm>
#include <set>

using namespace recordjson;

namespace {

// Applies the changes to the store's copy of the device, when it is still
// there.
void changeDevice(FamilyStore &store, const QString &id, const ChildDeviceChanges &changes)
{
    if (const ChildDevice *held = store.state().device(id))
        store.upsertDevice(copyChildDeviceWith(*held, changes));
}

// The reply's "device".<member> when it is a text.
std::optional<QString> deviceMember(const std::optional<QJsonValue> &reply, const char *member)
{
    if (!reply || !reply->isObject())
        return std::nullopt;
    const QJsonValue d = reply->toObject().value(QLatin1String("device"));
    if (!d.isObject())
        return std::nullopt;
    const QJsonValue v = d.toObject().value(QLatin1String(member));
    return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
}

QJsonObject oneMember(const char *key, const QString &value)
{
    QJsonObject o;
    o.insert(QLatin1String(key), value);
    return o;
}

ChildDeviceChanges changesOfName(const QString &name)
{
    ChildDeviceChanges c;
    c.name = name;
    return c;
}

ChildDeviceChanges changesOfChildName(const QString &childName)
{
    ChildDeviceChanges c;
    c.childName = childName;
    return c;
}

} // namespace

bool isSharedFromOtherFamily(const FamilyStore &store, const ChildDevice &device)
{
    return device.familyId && store.state().ownFamilyId && *device.familyId != *store.state().ownFamilyId;
}

QCoro::Task<> renameDevice(SignedInSession &session, ChildDevice device, QString name)
{
    QPointer<SignedInSession> guard(&session);
    const QString sent = name.trimmed();
    const auto reply = co_await session.client().serviceCall(QString::fromLatin1("POST"), devicePath(device.id, QString::fromLatin1("/name")),
                                                         oneMember("name", sent));
    if (!guard)
        co_return;
    const QString newName = deviceMember(reply, "name").value_or(sent);
    changeDevice(guard->store(), device.id, changesOfName(newName));
}

QCoro::Task<> renameChild(SignedInSession &session, QString oldChildName, QString newName)
{
    const FamilyStore &store = session.store();
    QList<ChildDevice> own;
    for (const ChildDevice &d : std::as_const(store.state().devices)) {
        if (d.childName == oldChildName && !isSharedFromOtherFamily(store, d))
            own.append(d);
    }
    if (own.isEmpty())
        co_return;
    QPointer<SignedInSession> guard(&session);
    const QString sent = newName.trimmed();
    const auto reply = co_await session.client().serviceCall(QString::fromLatin1("POST"), devicePath(own.first().id, QString::fromLatin1("/child-name")),
                                                         oneMember("name", sent));
    if (!guard)
        co_return;
    QHash<QString, QString> byId;
    if (reply && reply->isObject()) {
        const QJsonValue list = reply->toObject().value(QLatin1String("devices"));
        if (list.isArray()) {
            for (const QJsonValue &item : list.toArray()) {
                if (!item.isObject())
                    continue;
                const QJsonObject o = item.toObject();
                const QJsonValue id = o.value(QLatin1String("id"));
                const QJsonValue child = o.value(QLatin1String("childName"));
                if (id.isString() && child.isString())
                    byId.insert(id.toString(), child.toString());
            }
        }
    }
    for (const ChildDevice &d : std::as_const(own))
        changeDevice(guard->store(), d.id, changesOfChildName(byId.value(d.id, sent)));
}

QCoro::Task<> moveDevice(SignedInSession &session, ChildDevice device, QString childName)
{
    QPointer<SignedInSession> guard(&session);
    const auto reply = co_await session.client().serviceCall(QString::fromLatin1("POST"), devicePath(device.id, QString::fromLatin1("/move")),
                                                         oneMember("childName", childName));
    if (!guard)
        co_return;
    const QString newChild = deviceMember(reply, "childName").value_or(childName);
    changeDevice(guard->store(), device.id, changesOfChildName(newChild));
}

QCoro::Task<> deleteDevice(SignedInSession &session, ChildDevice device)
{
    FamilyStore &store = session.store();
    const QString id = device.id;
    const qsizetype oldIndex = store.state().deviceIndex(id);
    const ChildDevice remembered = oldIndex >= 0 ? store.state().devices.at(oldIndex) : device;
    const std::optional<LocationFix> oldFix = store.state().deviceLocations.contains(id)
        ? std::optional<LocationFix>(store.state().deviceLocations.value(id))
        : std::nullopt;
    const bool wasSelected = store.state().selectedDeviceId == id;
    store.removeDevice(id);

    QPointer<SignedInSession> guard(&session);
    try {
        co_await session.client().serviceCall(QString::fromLatin1("DELETE"), devicePath(id));
    } catch (...) {
        if (guard)
            guard->store().restoreDevice(remembered, oldIndex, oldFix, wasSelected);
        throw;
    }
}

QCoro::Task<QString> requestSwitchCode(const ServiceClient &client, QString deviceId)
{
    const auto reply = co_await client.serviceCall(QString::fromLatin1("POST"), devicePath(deviceId, QString::fromLatin1("/replace")));
    if (!reply || !reply->isObject() || !reply->toObject().value(QLatin1String("code")).isString())
        throw ReplyFormatError(QString::fromLatin1("switch reply has no \"code\" text"));
    co_return reply->toObject().value(QLatin1String("code")).toString();
}

QStringList moveTargetChildren(const FamilyStore &store, const ChildDevice &device)
{
    const QString own = device.childName.trimmed();
    std::set<QString> names;
    for (const ChildDevice &d : store.state().devices) {
        if (isSharedFromOtherFamily(store, d))
            continue;
        const QString name = d.childName.trimmed();
        if (name.isEmpty() || name.compare(own, Qt::CaseInsensitive) == 0)
            continue;
        names.insert(name);
    }
    return QStringList(names.begin(), names.end());
}
