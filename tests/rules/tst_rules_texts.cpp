// The iPhone/iPad limits texts and the allow-only texts: Vietnamese and
// English only, English for every other language, the key for an unknown
// one, placeholders left to the caller.
#include "app/l10n/current_catalogue.h"
#include "app/l10n/ios_limits_text.h"

#include <QTest>

class TestRulesTexts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The chosen language is shared by all tests here, and two of them leave it on Vietnamese. The
    // English texts compared in keys() and placeholdersComeBackUnreplaced() rely on this.
    void cleanup() { pickAppLanguageCode(u"en"); }

    void germanReadsEnglish_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("ios limits") << "ios_limits";
        QTest::newRow("allow only") << "allow_only";
    }
    // Compares the public lookup with the raw table for each key, so a key added later is covered
    // without a change here.
    void germanReadsEnglish()
    {
        QFETCH(QString, table);
        const TextTable &t = table == QLatin1String("ios_limits") ? textTables::iosLimits() : textTables::allowOnly();
        QCOMPARE(t.languages(), (QStringList{"en", "vi"}));
        const auto lookup = [&](const QString &key) {
            return table == QLatin1String("ios_limits") ? iosLimitsText(key) : allowOnlyText(key);
        };
        pickAppLanguageCode(u"de");
        // Shows that German was really picked, so the English texts below come from the fallback
        // and not from an ignored choice.
        QCOMPARE(appLanguageCode(), QStringLiteral("de"));
        for (const QString &key : t.keys()) {
            QCOMPARE(lookup(key), t.textIn("en", key));
            // Two empty texts would pass the comparison above, so emptiness is checked on its own.
            QVERIFY(!lookup(key).isEmpty());
        }
        pickAppLanguageCode(u"vi");
        for (const QString &key : t.keys())
            QCOMPARE(lookup(key), t.textIn("vi", key));
    }

    void keys()
    {
        // The count and the key order below are exact: adding, removing or moving a key means
        // updating them.
        QCOMPARE(textTables::iosLimits().keys().size(), 24);
        QCOMPARE(textTables::allowOnly().keys(), (QStringList{"mode", "only", "empty", "note", "listTitle"}));
        for (const char *key : {"appsNote", "pathNote", "siteTimeNote", "siteAppsNote", "siteAppsOld"})
            QVERIFY(textTables::iosLimits().keys().contains(QString::fromLatin1(key)));
        QVERIFY(iosLimitsText("pathNote").contains(" youtube.com / facebook.com to the block list"));
    }

    void unknownKeyYieldsItself()
    {
        QCOMPARE(iosLimitsText("noSuchKey"), QStringLiteral("noSuchKey"));
        QCOMPARE(allowOnlyText("noSuchKey"), QStringLiteral("noSuchKey"));
    }

    void placeholdersComeBackUnreplaced()
    {
        QVERIFY(iosLimitsText("w.siteApp").startsWith("{site} is blocked"));
        QCOMPARE(allowOnlyText("only"), QStringLiteral("Allowed only: {list}"));
        pickAppLanguageCode(u"vi");
        QVERIFY(allowOnlyText("only").contains("{list}"));
    }
};

// Text tables need no widgets, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestRulesTexts)
#include "tst_rules_texts.moc"
