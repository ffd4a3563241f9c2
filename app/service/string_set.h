#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>
#include <set>

// A set of texts read from a JSON list, each item turned into text; none
// when the value is not a list. Used for permission sets.
std::optional<std::set<QString>> parseStringSet(const QJsonValue &value);
