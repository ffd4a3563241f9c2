#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Which of the 13 interface languages is in force, and the parent's choice.

// The supported codes in the order the catalogue compares them.
const QStringList &supportedLanguages();

// A locale name ("en-US", "in_ID", "iw") in canonical form: language and
// region with deprecated subtags replaced ("in" -> "id", region "BU" -> "MM").
struct CanonicalLocale {
    QString language;  // lower case
    QString region;    // upper case, may be empty
};
CanonicalLocale canonicalLocale(const QString &name);

// The operating system's preferred locales, in order.
QStringList systemPreferredLocales();

// The first-run rule: "vi" or none. The overload without arguments reads
// the system's locales and the local time zone's current offset.
std::optional<QString> firstRunLanguage(const QStringList &systemLocales, qint64 utcOffsetSeconds);
std::optional<QString> firstRunLanguage();

// The saved choice, else the first-run rule (may be none).
std::optional<QString> effectiveLanguage();

// The language the interface shows: effectiveLanguage(), else the first of
// the system's locales that is supported, else English.
QString resolvedLanguage(const std::optional<QString> &effective, const QStringList &systemLocales);
QString resolvedLanguage();

// Native and English names ("Tiếng Việt", "Vietnamese"); empty when unknown.
QString nativeLanguageName(const QString &code);
QString englishLanguageName(const QString &code);

// Display name of the language in force.
QString currentLanguageName();

// The picker's order: vi, en, then by native name.
QStringList languagePickerOrder();

// Fills LanguageSetting from "tlm.locale" and notifies in every case.
void restoreSavedLanguage();

// Applies a choice at once and saves it; the empty text follows the system.
void chooseLanguage(const QString &code);
