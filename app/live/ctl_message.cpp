#include "app/live/ctl_message.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString valueText(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble()) {
        const double d = v.toDouble();
        return d == qint64(d) ? QString::number(qint64(d)) : QString::number(d);
    }
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

} // namespace

std::optional<CtlMessage> parseCtlMessage(const QString &text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    const QString t = o.value(QLatin1String("t")).toString();
    if (t == QLatin1String("screens")) {
        CtlScreens m;
        for (const QJsonValue &item : o.value(QLatin1String("list")).toArray()) {
            if (!item.isObject())
                continue;
            const QJsonObject s = item.toObject();
            m.screens.append({valueText(s.value(QLatin1String("id"))), valueText(s.value(QLatin1String("name")))});
        }
        const QJsonValue current = o.value(QLatin1String("current"));
        if (current.isString())
            m.current = current.toString();
        return m;
    }
    if (t == QLatin1String("perm")) {
        CtlPermissions m;
        if (o.value(QLatin1String("screen")) == QJsonValue(false))
            m.missing.insert(QStringLiteral("screen"));
        if (o.value(QLatin1String("ax")) == QJsonValue(false))
            m.missing.insert(QStringLiteral("ax"));
        return m;
    }
    if (t == QLatin1String("permReset"))
        return CtlPermissionReset{o.value(QLatin1String("ok")) == QJsonValue(true)};
    if (t == QLatin1String("desk")) {
        const QJsonValue name = o.value(QLatin1String("name"));
        return CtlDesktop{name.isString() ? std::optional<QString>(name.toString()) : std::nullopt};
    }
    if (t == QLatin1String("clip")) {
        const QJsonValue v = o.value(QLatin1String("text"));
        if (!v.isString() || v.toString().isEmpty() || v.toString().size() > kMaxClipboardText)
            return std::nullopt;
        return CtlClipboard{v.toString()};
    }
    return std::nullopt;
}
