#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// One TV of the linked Samsung account, as the service lists it.
struct TvRecord {
    QString id;
    QString label = QStringLiteral("TV");
    std::optional<QString> model;
    std::optional<QString> deviceId; // the device record made for it, if any

    // "id" is required (RecordTypeError otherwise); "label" reads "TV" when absent.
    static TvRecord fromJson(const QJsonObject &json);
    bool operator==(const TvRecord &) const = default;
};
