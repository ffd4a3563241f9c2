/*
 * Checks the app's text tables: that a lookup returns the text for a language and key, what it
 * falls back to, and how placeholders are filled. The data rows name one of four tables, and
 * lookupFallbacks sends each row to that table's lookup function. A language missing from a table
 * gives the English text, and an unknown key comes back as itself. A last test walks three of the
 * tables directly to see that their languages have the English keys.
 */
#include "app/kit/screen_texts.h"

#include <QTest>

class TestTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lookupFallbacks_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("replace: missing language uses en") << "replace" << "he" << "get" << "Get code";
        QTest::newRow("replace: vi") << "replace" << "vi" << "get" << "Lấy mã";
        QTest::newRow("replace: unknown key is the key") << "replace" << "vi" << "nope" << "nope";
        QTest::newRow("scope: missing language uses en table")
            << "scope" << "he" << "denied" << "The family owner hasn't given you access to this feature.";
        QTest::newRow("scope: vi lacks key, no en fallback") << "scope" << "vi" << "unknownKey" << "unknownKey";
        QTest::newRow("group: vi") << "group" << "vi" << "grp.title" << "Nhóm gia đình";
        QTest::newRow("group: missing language uses en") << "group" << "he" << "gcall.join" << "Answer";
        QTest::newRow("shared: de duration") << "shared" << "de" << "min" << "{n} Min.";
        QTest::newRow("shared: missing language uses en") << "shared" << "he" << "noLimit" << "No time limit today.";
        QTest::newRow("shared: unknown cat key is the key") << "shared" << "vi" << "cat.crypto" << "cat.crypto";
    }
    void lookupFallbacks()
    {
        QFETCH(QString, table);
        QFETCH(QString, language);
        QFETCH(QString, key);
        QFETCH(QString, text);
        QString result;
        // Names other than the three tested here end in the shared lookup, so a mistyped table
        // name in a row would be checked against the shared texts.
        if (table == u"replace")
            result = deviceReplaceTextIn(language, key);
        else if (table == u"scope")
            result = memberScopeTextIn(language, key);
        else if (table == u"group")
            result = groupTextIn(language, key);
        else
            result = lookupSharedTextIn(language, key);
        QCOMPARE(result, text);
    }

    void placeholders()
    {
        const PlaceholderValues values{{QStringLiteral("child"), QStringLiteral("An")},
                                       {QStringLiteral("device"), QStringLiteral("Laptop")},
                                       {QStringLiteral("group"), QStringLiteral("Nhà")}};
        QCOMPARE(groupTextIn(QStringLiteral("en"), QStringLiteral("grp.pending"), values),
                 QStringLiteral("New device of An: Laptop. Add it to \"Nhà\"?"));
        // Without values the markers stay in the text unchanged.
        QCOMPARE(groupTextIn(QStringLiteral("en"), QStringLiteral("grp.pending")),
                 QStringLiteral("New device of {child}: {device}. Add it to \"{group}\"?"));
        // Replace-table texts keep their placeholders for the caller.
        QVERIFY(deviceReplaceTextIn(QStringLiteral("en"), QStringLiteral("swap")).contains(u"{device}"));
    }

    void everyTableLanguageHasTheEnglishKeys()
    {
        // The check runs one way: a language must have each English key, while a key it has beyond
        // English goes unnoticed.
        for (const TextTable *table : {&deviceReplaceTable(), &memberScopeTable(), &groupTable()}) {
            const auto en = table->value(QStringLiteral("en"));
            for (auto lang = table->cbegin(); lang != table->cend(); ++lang)
                for (auto it = en.cbegin(); it != en.cend(); ++it)
                    QVERIFY2(lang->contains(it.key()), qPrintable(lang.key() + QLatin1Char(' ') + it.key()));
        }
        QVERIFY(sharedTextsHaveLanguage(QStringLiteral("th")));
        // The "he" rows above stand for a missing language. This holds the shared texts to that
        // assumption, so adding the language there would fail here too.
        QVERIFY(!sharedTextsHaveLanguage(QStringLiteral("he")));
    }
};

QTEST_GUILESS_MAIN(TestTexts)
#include "tst_texts.moc"
