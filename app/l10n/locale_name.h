#pragma once

#include <QLocale>
#include <QString>

// A locale as the catalogue sees it: language, optional script and country.
struct LocaleName {
    QString language;  // as written, lower case
    QString script;    // "Hant", or empty
    QString country;   // "TW", or empty

    // Reads "zh_Hant_TW", "pt-BR", "in", ...; variants are ignored.
    static LocaleName parse(QStringView name);
    static LocaleName of(const QLocale &locale);

    // The language subtag with deprecated codes replaced by their preferred
    // value ("in" -> "id", "iw" -> "he", ...).
    QString languageCode() const;
    // Language, script and country joined by "_" ("he_IL").
    QString toString() const;

    bool operator==(const LocaleName &) const = default;
};

// The date-and-number formatting library's canonical locale name: none ->
// "en_US", "C" -> "en_ISO", shorter than 5 characters unchanged, else
// language + "_" + region (upper-cased when at most 3 characters) when a
// "-" or "_" is at the third or fourth place.
QString canonicalLocaleName(const QString &name);
