#pragma once

#include "tests/support/walk/screen_walk.h"

#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

class QWidget;

namespace tlmtest {

// The widths every walk visits (600 where the window allows it), the two
// where layouts change (also walked dark), and the languages walked after
// English: Vietnamese (long texts), Arabic (right to left) and German.
inline constexpr int kWalkWidths[] = {1400, 960, 760, 600};
inline constexpr int kWalkDarkWidths[] = {960, 760};
inline const QStringList kWalkLanguages{QStringLiteral("vi"), QStringLiteral("ar"), QStringLiteral("de")};

// Lets a shown screen's data arrive and its layout settle: the layout is the
// same on two passes of the event loop (a screen that keeps moving is
// inspected as it is after a while).
void settleLayout(QWidget *screen);

// The walk's texts across languages: the English run of each destination,
// to compare the other languages' runs with, and what may read the same as
// English in another language: names from outside (the family's records),
// the texts of tables that lack the language (they read English, as their
// fallback says), catalogue texts the language writes as English does, the
// languages' own names, web addresses, and words every language writes alike.
class WalkTexts
{
public:
    // `catalogueDir`: the catalogue's data files (app/l10n/texts).
    explicit WalkTexts(const QString &catalogueDir);

    void allow(const QString &text);
    // Every text of a JSON value (the family's records) reads the same in
    // every language.
    void allowOutsideTexts(const QJsonValue &value);
    // Whether `text` may read as English in the app's language now.
    bool allows(const QString &text) const;

    // Inspects the shown screen as `key` ("destination@width"): English
    // light runs keep its texts, runs in another language are compared with
    // them.
    QList<WalkFinding> inspect(const QString &key, QWidget *screen, const QString &language, const QString &theme);

private:
    void collectOutsideTexts(const QJsonValue &value);

    QSet<QString> m_sameEverywhere;
    QStringList m_outsideTexts;  // longest first
    QHash<QString, QList<QRegularExpression>> m_englishOnly;  // language -> texts of tables it lacks
    QHash<QString, QSet<QString>> m_sameInLanguage;           // language -> catalogue texts equal to English
    QHash<QString, ShownTexts> m_english;                     // "destination@width" -> texts
};

} // namespace tlmtest
