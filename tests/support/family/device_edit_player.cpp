/*
 * Serves the requests that rename, move, replace or delete a device, working directly on the
 * service's family state. Each handler is wrapped by refusedOr, which first looks for a refusal
 * set by the test, then for the device, and only then runs the handler. Later reads of the family
 * therefore see the edits at once, while a refused request leaves it untouched.
 */
#include "tests/support/family/device_edit_player.h"

#include <QJsonArray>

DeviceEditPlayer::DeviceEditPlayer(FamilyServiceDouble &service)
    : mService(service)
{
    routeDevices();
}

// The operation must match a key used in routeDevices, such as "name" or "child-name"; another
// text has no effect. A second call for the same operation replaces the first, and the refusal
// holds for all later requests rather than just the next.
void DeviceEditPlayer::refuse(const QString &operation, int status, const QString &message)
{
    mRefusals.insert(operation, qMakePair(status, message));
}

FamilyReply DeviceEditPlayer::changeDevice(const QString &id, const QString &field, const QString &value)
{
    QJsonObject device = mService.state().device(id);
    if (device.isEmpty())
        return FamilyReply::error(404, QStringLiteral("device not found"));
    // The value is stored as it came, so a body without the expected key sets the field to an
    // empty string.
    device.insert(field, value);
    mService.state().setDevice(device);
    return FamilyReply::json(QJsonObject{{"device", device}});
}

void DeviceEditPlayer::routeDevices()
{
    const QString base = QStringLiteral("/v1/devices/*");
    // Every route acts on the device named by the path's third segment.
    auto refusedOr = [this](const QString &op, std::function<FamilyReply(const QString &, const FamilyRequest &)> answer) {
        return [this, op, answer](const FamilyRequest &request) {
            // Looked up per request, so refuse() also works after the routes are registered. It
            // comes before the device check: a refused operation gives the test's status even for
            // an unknown id.
            const auto refusal = mRefusals.constFind(op);
            if (refusal != mRefusals.constEnd())
                return FamilyReply::error(refusal->first, refusal->second);
            const QString id = request.segment(2);
            if (mService.state().device(id).isEmpty())
                return FamilyReply::error(404, QStringLiteral("device not found"));
            return answer(id, request);
        };
    };
    mService.route("POST", base + QStringLiteral("/name"), refusedOr(QStringLiteral("name"), [this](const QString &id, const FamilyRequest &r) {
        return changeDevice(id, QStringLiteral("name"), r.json().toObject().value(QLatin1String("name")).toString());
    }));
    mService.route("POST", base + QStringLiteral("/move"), refusedOr(QStringLiteral("move"), [this](const QString &id, const FamilyRequest &r) {
        return changeDevice(id, QStringLiteral("childName"), r.json().toObject().value(QLatin1String("childName")).toString());
    }));
    mService.route("POST", base + QStringLiteral("/child-name"),
                   refusedOr(QStringLiteral("child-name"), [this](const QString &id, const FamilyRequest &r) {
                       // The child is known only by name, so the old name is taken from the device
                       // in the path and each device bearing it is renamed. If d1 and d2 belong to
                       // "A" and d3 to "B", posting "C" to d1 changes d1 and d2, and the reply
                       // lists those two.
                       const QString oldName = mService.state().device(id).value(QLatin1String("childName")).toString();
                       const QString newName = r.json().toObject().value(QLatin1String("name")).toString();
                       QJsonArray changed;
                       for (const QJsonValue &v : mService.state().devices()) {
                           QJsonObject d = v.toObject();
                           if (d.value(QLatin1String("childName")).toString() != oldName)
                               continue;
                           d.insert(QStringLiteral("childName"), newName);
                           mService.state().setDevice(d);
                           changed.append(QJsonObject{{"id", d.value(QLatin1String("id"))}, {"childName", newName}});
                       }
                       return FamilyReply::json(QJsonObject{{"devices", changed}});
                   }));
    mService.route("POST", base + QStringLiteral("/replace"), refusedOr(QStringLiteral("replace"), [this](const QString &, const FamilyRequest &) {
        // Counts up before use, giving SWAP0001, then SWAP0002. The family state does not change:
        // handing out a code replaces nothing yet.
        ++mSwitchCodes;
        return FamilyReply::json(QJsonObject{{"code", QStringLiteral("SWAP%1").arg(mSwitchCodes, 4, 10, QLatin1Char('0'))}});
    }));
    mService.route("DELETE", base, refusedOr(QStringLiteral("delete"), [this](const QString &id, const FamilyRequest &) {
        // Removed from the state before the event goes out, so a client that reloads the family on
        // hearing it no longer finds the device. A repeated delete gets 404 from the wrapper.
        mService.state().removeDevice(id);
        // The family's other sockets learn of it as well.
        mService.realtime().push(QJsonObject{{"t", "removed"}, {"deviceId", id}});
        return FamilyReply::empty();
    }));
}
