#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

#include <optional>

// Which children and devices a co-manager may see. Both are sets kept in
// insertion order (no duplicates), which is also the order they are
// written in.
struct AccessScope {
    QStringList children; // child keys
    QStringList devices;  // device ids

    // None unless the value is an object. Each member must be a list of
    // texts or absent (RecordTypeError otherwise).
    static std::optional<AccessScope> fromJson(const QJsonValue &value);
    QJsonObject toJson() const;
    bool operator==(const AccessScope &) const = default;
};

std::optional<AccessScope> parseAccessScope(const QJsonValue &value);
QJsonObject accessScopeToJson(const AccessScope &scope);
