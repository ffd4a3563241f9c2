#pragma once

#include <QString>

// Folds a typed confirmation word for comparison: Vietnamese letters with
// diacritics and the Cyrillic and Greek look-alikes of Latin capitals
// become their plain Latin letter, everything is upper-cased, and only
// A-Z and 0-9 are kept.
QString foldForTypedMatch(const QString &text);

// True when the folded text is "XOA", "XOAS", "XOA1" or "DELETE", in any
// interface language.
bool matchesDeleteWord(const QString &text);
