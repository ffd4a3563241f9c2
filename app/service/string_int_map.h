#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>

class FlatJsonArray;
class FlatJsonObject;
class FlatJsonValue;

// A map of text to whole minutes (or counts) as several records carry it:
// empty when the value is not an object; otherwise every member, whose
// value must be a number (else RecordTypeError), with its fraction dropped;
// entries with a negative value are left out.
QMap<QString, int> parseStringIntMap(const QJsonValue &value);
QMap<QString, int> parseStringIntMap(const FlatJsonValue &value);
QJsonObject stringIntMapToJson(const QMap<QString, int> &map);
