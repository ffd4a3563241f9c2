#include "app/service/parent_pin_record.h"

#include "app/service/record_error.h"


std::optional<ParentPinRecord> ParentPinRecord::fromReply(const QJsonValue &reply)
{
    if (!reply.isObject())
        throw RecordTypeError(QStringLiteral("PIN reply is not an object"));
    const QJsonValue pin = reply.toObject().value(QLatin1String("pin"));
    if (!pin.isObject())
        return std::nullopt;
    const QJsonObject object = pin.toObject();
    const QJsonValue hash = object.value(QLatin1String("hash"));
    const QJsonValue salt = object.value(QLatin1String("salt"));
    const QJsonValue at = object.value(QLatin1String("at"));
    if (!hash.isString() || !salt.isString())
        throw RecordTypeError(QStringLiteral("PIN record without hash or salt"));
    if (!at.isUndefined() && !at.isString())
        throw RecordTypeError(QStringLiteral("PIN record time is not a text"));
    QDateTime when = QDateTime::fromString(at.toString(), Qt::ISODateWithMs);
    if (!when.isValid())
        when = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    return ParentPinRecord{hash.toString(), salt.toString(), when.toLocalTime()};
}

QJsonObject ParentPinRecord::toJson() const
{
    return QJsonObject{
        {QStringLiteral("hash"), hash},
        {QStringLiteral("salt"), salt},
        {QStringLiteral("at"), at.toUTC().toString(Qt::ISODateWithMs)},
    };
}
