#pragma once

#include <QList>
#include <QString>

// Version texts of the programs in the update manifest.

// Trimmed, cut before the first blank, "+" or "-", then ^\d+(\.\d+)*$ split
// at the dots; anything else (or a part too long for 64 bits) gives an
// empty list. "2.1.0-beta" and "2.1.0+45" both give 2, 1, 0.
QList<qint64> parseVersionParts(const QString &version);

// At least one part greater than 0.
bool isValidVersion(const QString &version);

// Negative, zero or positive as a is older than, equal to or newer than b;
// a missing part counts as 0. A text without parts is older than one with
// parts (all of them 0 included).
int compareVersions(const QString &a, const QString &b);
