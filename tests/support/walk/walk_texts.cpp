/*
 * Decides which texts may read as in English on a screen in another language, and passes that rule
 * to inspectScreen(). The constructor gathers names, fixed words and catalogue matches; allow()
 * and allowOutsideTexts() add what a test brings. inspect() keeps the texts of the light English
 * run under `key`, so that run must come before the other languages, or nothing is compared.
 * allows() goes by appLanguageCode(), so the app must be set to the language being inspected.
 */
#include "tests/support/walk/walk_texts.h"

#include "app/kit/language_choice.h"
#include "app/l10n/current_catalogue.h"
#include "app/l10n/text_tables.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <algorithm>

namespace tlmtest {

namespace {

// A text with {placeholders} as a pattern that takes any value for them.
QRegularExpression templatePattern(const QString &text)
{
    // escape() also puts backslashes before the braces, so the replacement looks for the escaped
    // form. "Hi {name}" then matches "Hi Ada" but not "Hi" alone, as ".+" wants at least one
    // character.
    QString pattern = QRegularExpression::escape(text.trimmed());
    pattern.replace(QRegularExpression(QStringLiteral("\\\\\\{[A-Za-z]+\\\\\\}")), QStringLiteral(".+"));
    return QRegularExpression(QLatin1Char('^') + pattern + QLatin1Char('$'));
}

QJsonObject catalogueEntries(const QString &dir, const QString &language)
{
    QFile file(dir + QLatin1Char('/') + language + QStringLiteral(".json"));
    // A file that cannot be opened gives no entries, so that language gains no catalogue texts.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().value("entries").toObject();
}

} // namespace

void settleLayout(QWidget *screen)
{
    // Waiting runs the event loop, which may delete the screen; the pointer then turns null and
    // the wait ends.
    QPointer<QWidget> alive(screen);
    auto shape = [&] {
        QString s;
        for (QWidget *w : alive->findChildren<QWidget *>())
            s += QStringLiteral("%1,%2,%3,%4;").arg(w->x()).arg(w->y()).arg(w->width()).arg(w->isVisible());
        return s;
    };
    QString before;
    // Settled means that two polls in a row give the same shape. After 20 seconds the wait gives
    // up and the caller goes on without being told.
    [[maybe_unused]] const bool still = QTest::qWaitFor([&] {
        if (!alive)
            return true;
        const QString now = shape();
        const bool same = now == before;
        before = now;
        return same;
    }, 20000);
}

WalkTexts::WalkTexts(const QString &catalogueDir)
{
    // Language names: the picker shows every language's own name and its
    // English one.
    for (const QString &code : languagePickerOrder()) {
        m_sameEverywhere.insert(nativeLanguageName(code));
        m_sameEverywhere.insert(englishLanguageName(code));
    }
    const QJsonObject english = catalogueEntries(catalogueDir, QStringLiteral("en"));
    for (const QString &language : supportedLanguages()) {
        if (language == u"en")
            continue;
        // A text table without a language reads English in it, as its
        // fallback says (placeholders filled with anything).
        for (const TextTable *table : textTables::all()) {
            if (table->hasLanguage(language))
                continue;
            for (const QString &key : table->keys())
                m_englishOnly[language].append(templatePattern(table->textIn(QStringLiteral("en"), key)));
        }
        // Catalogue texts a language writes as English does ("Screenshots"
        // in German).
        const QJsonObject own = catalogueEntries(catalogueDir, language);
        for (auto it = own.begin(); it != own.end(); ++it) {
            // An English entry is either a plain string or an object with its string under "text".
            QJsonValue en = english.value(it.key());
            if (en.isObject())
                en = en.toObject().value("text");
            if (!it.value().isString() || it.value() != en)
                continue;
            // Texts without a placeholder are looked up exactly; the others need a pattern.
            if (!it.value().toString().contains(QLatin1Char('{')))
                m_sameInLanguage[language].insert(it.value().toString());
            else
                m_englishOnly[language].append(templatePattern(it.value().toString()));
        }
    }
    // The product's name and the sign-in screen's maker line (fixed texts of
    // their screens), an app's display name, the toolkit's own close label
    // (Qt's translations are not installed here), and words every language
    // writes alike.
    for (const char *text : {"Tarnevolt Lumenfold", "by Tarnevolt", "Word", "Close", "OK", "PIN", "Windows", "macOS", "Android", "iPhone",
                             "iPad", "Wi-Fi", "Email", "E-Mail"})
        m_sameEverywhere.insert(QString::fromLatin1(text));
}

void WalkTexts::allow(const QString &text)
{
    m_sameEverywhere.insert(text);
}

void WalkTexts::collectOutsideTexts(const QJsonValue &value)
{
    // Single characters are left out: allows() cuts these texts out wherever they occur, and one
    // letter would eat into ordinary words.
    if (value.isString() && value.toString().size() >= 2)
        m_outsideTexts.append(value.toString());
    else if (value.isArray())
        for (const QJsonValue &v : value.toArray())
            collectOutsideTexts(v);
    else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            // Keys are collected as well as values, since an object may be keyed by names that
            // appear on screen.
            if (it.key().size() >= 2)
                m_outsideTexts.append(it.key());
            collectOutsideTexts(it.value());
        }
    }
}

void WalkTexts::allowOutsideTexts(const QJsonValue &value)
{
    collectOutsideTexts(value);
    // Longer texts must be removed first. If "Minh" went before "Minh's PC", the rest "'s PC"
    // would still have letters and be refused.
    std::sort(m_outsideTexts.begin(), m_outsideTexts.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
}

bool WalkTexts::allows(const QString &text) const
{
    if (m_sameEverywhere.contains(text) || m_sameInLanguage.value(appLanguageCode()).contains(text))
        return true;
    // Lets lower-case host names through, with or without a leading "+ ".
    static const QRegularExpression domain(QStringLiteral("^(\\+ )?[a-z0-9.-]+\\.[a-z]{2,}$"));
    if (domain.match(text).hasMatch())
        return true;
    for (const QRegularExpression &pattern : m_englishOnly.value(appLanguageCode())) {
        if (pattern.match(text).hasMatch())
            return true;
    }
    // A text made of outside names and separators ("Minh · Minh's PC").
    QString rest = text;
    for (const QString &name : m_outsideTexts)
        rest.remove(name);
    // Digits, spaces and separators may remain; a single letter left over means there is text of
    // the app's own.
    for (const QChar c : rest) {
        if (c.isLetter())
            return false;
    }
    return true;
}

QList<WalkFinding> WalkTexts::inspect(const QString &key, QWidget *screen, const QString &language, const QString &theme)
{
    WalkOptions options;
    if (language == u"en") {
        // English runs in another theme store nothing and are inspected without a language
        // comparison.
        if (theme == u"light")
            m_english.insert(key, shownTexts(screen));
    } else {
        options.english = m_english.value(key);
        options.sameInEveryLanguage = [this](const QString &text) { return allows(text); };
    }
    return inspectScreen(screen, options);
}

} // namespace tlmtest
