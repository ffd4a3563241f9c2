#pragma once

#include <QJsonValue>

#include <utility>

// The smart-TV flags of the family reply's and the push's "smartThings"
// object. Each flag is true only for the JSON value true; a value that is
// not an object gives false everywhere.
bool parseTvAvailable(const QJsonValue &value);
// (linked, lost)
std::pair<bool, bool> parseTvLinkState(const QJsonValue &value);
