/*
 * Checks that the per-screen text tables are complete in every language the app lists. The data
 * function makes one row per pair of table and non-English language, and the test looks the table
 * up by name and holds that language against the English entries. Equal sizes plus the presence of
 * each English key mean the key sets are identical, so a leftover key fails just as a missing one
 * does.
 */
#include "app/devices/ios_limits_card.h"
#include "app/devices/ring_device.h"
#include "app/kit/screen_texts.h"

#include <QRegularExpression>
#include <QTest>

namespace {

using Table = QHash<QString, QHash<QString, QString>>;

const QStringList &languages()
{
    static const QStringList codes{"ar", "de", "en", "es", "fr", "id", "ja", "ko", "pt", "ru", "th", "vi", "zh"};
    return codes;
}

// "{name}" and "%1" placeholders of a text, sorted.
QStringList placeholders(const QString &text)
{
    // Sorting lets a translation change the word order, while repeats still count: {name} twice
    // against once is a mismatch. The pattern takes one digit after the percent sign, so %12 is
    // found as %1.
    static const QRegularExpression pattern(QStringLiteral("\\{\\w+\\}|%\\d"));
    QStringList found;
    for (const auto &m : pattern.globalMatch(text))
        found << m.captured();
    found.sort();
    return found;
}

// The tables by name.
const Table &table(const QString &name)
{
    if (name == u"iosLimits")
        return iosLimitsTable();
    if (name == u"ring")
        return ringTextTable();
    if (name == u"deviceReplace")
        return deviceReplaceTable();
    if (name == u"memberScope")
        return memberScopeTable();
    if (name == u"group")
        return groupTable();
    // The fallback serves "shared". A new table needs its own branch above, or its rows would
    // check the shared texts instead.
    return sharedTextTable();
}

} // namespace

class TestScreenTables : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each per-screen table holds every English key in every language, with
    // the same placeholders.
    void everyKeyInEveryLanguage_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("language");
        // Six tables times twelve languages without English give 72 rows.
        for (const char *name : {"iosLimits", "ring", "deviceReplace", "memberScope", "group", "shared"})
            for (const QString &language : languages())
                if (language != QLatin1String("en"))
                    QTest::addRow("%s/%s", name, qPrintable(language)) << QString::fromLatin1(name) << language;
    }

    void everyKeyInEveryLanguage()
    {
        QFETCH(QString, table);
        QFETCH(QString, language);
        // The local variable made by QFETCH hides the function of the same name, hence the leading
        // colons.
        const Table &byLanguage = ::table(table);
        QVERIFY(byLanguage.contains(language));
        const auto en = byLanguage.value(QStringLiteral("en"));
        const auto texts = byLanguage.value(language);
        QCOMPARE(texts.size(), en.size());
        for (auto entry = en.cbegin(); entry != en.cend(); ++entry) {
            QVERIFY2(texts.contains(entry.key()), qPrintable(entry.key()));
            const QString text = texts.value(entry.key());
            QVERIFY2(!text.trimmed().isEmpty(), qPrintable(entry.key()));
            QCOMPARE(placeholders(text), placeholders(entry.value()));
        }
    }
};

QTEST_MAIN(TestScreenTables)
#include "tst_screen_tables.moc"
