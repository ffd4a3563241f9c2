#include "app/service/ios_app_rules.h"

#include "app/service/policy_saves.h"

#include <QJsonArray>
#include <QStringList>

namespace {

const QStringList &restrictionKeys()
{
    static const QStringList keys{QStringLiteral("allowOnly"), QStringLiteral("denyInstall"), QStringLiteral("noPrivate")};
    return keys;
}

const QStringList &ruleKeys()
{
    static const QStringList keys{QStringLiteral("locked"), QStringLiteral("limitMin"), QStringLiteral("windows")};
    return keys;
}

QJsonObject objectAt(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    return v.isObject() ? v.toObject() : QJsonObject();
}

bool isTrue(const QJsonObject &o, const QString &key)
{
    return o.value(key) == QJsonValue(true);
}

} // namespace

bool iosAppRulesActive(const ChildDevice &device)
{
    const QJsonObject ios = device.policy.ios.value_or(QJsonObject());
    for (const QString &key : restrictionKeys())
        if (isTrue(ios, key))
            return true;
    const QJsonObject groups = objectAt(ios, QStringLiteral("groups"));
    for (auto it = groups.begin(); it != groups.end(); ++it) {
        if (!it.value().isObject())
            continue;
        const QJsonObject rule = it.value().toObject();
        if (isTrue(rule, QStringLiteral("locked")) || rule.contains(QLatin1String("limitMin"))
            || !rule.value(QLatin1String("windows")).toArray().isEmpty())
            return true;
    }
    return false;
}

QJsonObject iosAppRulesToggled(const QJsonObject &ios, const QList<IosGroup> &reported, bool on)
{
    const QJsonObject groups = objectAt(ios, QStringLiteral("groups"));
    QJsonObject next = ios;
    if (on) {
        const QJsonValue savedValue = ios.value(QLatin1String("saved"));
        next.remove(QStringLiteral("saved"));
        const QJsonObject saved = savedValue.toObject();
        const QJsonObject savedGroups = objectAt(saved, QStringLiteral("groups"));
        bool anySaved = false;
        for (const QString &key : restrictionKeys())
            anySaved |= isTrue(saved, key);
        for (auto it = savedGroups.begin(); it != savedGroups.end(); ++it)
            anySaved |= it.value().isObject() && !it.value().toObject().isEmpty();
        QJsonObject restored = groups;
        if (!savedValue.isObject() || !anySaved) {
            for (const IosGroup &g : reported) {
                QJsonObject rule = objectAt(restored, g.id);
                rule.insert(QStringLiteral("locked"), true);
                restored.insert(g.id, rule);
            }
        } else {
            for (const QString &key : restrictionKeys())
                next.insert(key, isTrue(saved, key));
            for (auto it = savedGroups.begin(); it != savedGroups.end(); ++it) {
                if (!it.value().isObject())
                    continue;
                QJsonObject rule = objectAt(restored, it.key());
                const QJsonObject kept = it.value().toObject();
                for (auto k = kept.begin(); k != kept.end(); ++k)
                    rule.insert(k.key(), k.value());
                restored.insert(it.key(), rule);
            }
        }
        next.insert(QStringLiteral("groups"), restored);
        return next;
    }
    QJsonObject saved;
    for (const QString &key : restrictionKeys())
        if (isTrue(ios, key))
            saved.insert(key, true);
    QJsonObject savedGroups;
    QJsonObject cleared;
    for (auto it = groups.begin(); it != groups.end(); ++it) {
        QJsonObject rule = it.value().toObject();
        if (it.value().isObject()) {
            QJsonObject kept;
            for (const QString &key : ruleKeys())
                if (rule.contains(key))
                    kept.insert(key, rule.value(key));
            savedGroups.insert(it.key(), kept);
        }
        for (const QString &key : ruleKeys())
            rule.remove(key);
        cleared.insert(it.key(), rule);
    }
    saved.insert(QStringLiteral("groups"), savedGroups);
    for (const QString &key : restrictionKeys())
        next.insert(key, false);
    next.insert(QStringLiteral("groups"), cleared);
    next.insert(QStringLiteral("saved"), saved);
    return next;
}

QCoro::Task<> saveDevicePolicyMap(SignedInSession &session, ChildDevice device, QJsonObject ios)
{
    DevicePolicy next = device.policy;
    next.ios = std::move(ios);
    return putDevicePolicy(session, std::move(device), std::move(next));
}

QCoro::Task<> toggleIosAppRules(SignedInSession &session, ChildDevice device, bool on)
{
    QJsonObject ios = iosAppRulesToggled(device.policy.ios.value_or(QJsonObject()), device.status.iosGroups, on);
    return saveDevicePolicyMap(session, std::move(device), std::move(ios));
}
