/*
 * Checks the text tables through the same lookup the program uses, textIn(), which tries the
 * language asked for, then the table's fallback languages, then returns the key itself. Most data
 * functions name a table, which tableNamed() resolves when the row runs. A small hand-made table
 * covers gaps that the real ones lack, and further tests pin key counts, language lists and
 * placeholders. The last tests scan the program's sources for texts kept in code and compare the
 * location texts with English.
 */
#include "app/l10n/history_text.h"
#include "app/l10n/text_table.h"
#include "app/service/child_device.h"
#include "app/l10n/text_tables.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

namespace {

// Kept in alphabetical order, because languagesOfTheTables() compares it with a sorted list.
const QStringList &languages()
{
    static const QStringList codes{"ar", "de", "en", "es", "fr", "id", "ja", "ko", "pt", "ru", "th", "vi", "zh"};
    return codes;
}

// Returns null for an unknown name, so callers check the result unless the name came from
// textTables::all() itself.
const TextTable *tableNamed(const QString &name)
{
    for (const TextTable *table : textTables::all()) {
        if (table->name() == name)
            return table;
    }
    return nullptr;
}

// A small table for the fallback chains: "vi" holds a key that "en" lacks,
// which the generated tables never do (the build refuses it). A null text
// is no text.
TextTable fixture(const QStringList &fallback)
{
    // Texts stand in the order of the keys, so each row needs three entries. For "de" and "enOnly"
    // the second entry is null, and the lookup goes on to "only en"; for "viOnly" both "de" and
    // "en" are null, and the chain decides.
    return TextTable(QStringLiteral("fixture"), fallback, {"both", "enOnly", "viOnly"},
                     {{"vi", {"cả hai", QString(), "chỉ vi"}},
                      {"en", {"both", "only en", QString()}},
                      {"de", {"beide", QString(), QString()}}});
}

// "{name}" and "%1" placeholders of a text, sorted.
QStringList placeholders(const QString &text)
{
    // Matches a word in braces or a percent sign with one digit. "{child}: %1" yields "%1" and
    // "{child}".
    static const QRegularExpression pattern(QStringLiteral("\\{\\w+\\}|%\\d"));
    QStringList found;
    for (const auto &m : pattern.globalMatch(text))
        found << m.captured();
    // Word order differs between languages, so the position of a placeholder must not count.
    // Repeats are kept: a text using "{n}" twice does not equal one using it once.
    found.sort();
    return found;
}

} // namespace

class TestTextTables : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Lookups of the generated tables: the language asked for, then the
    // table's fallback languages, then the key.
    void lookups_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("key");
        QTest::addColumn<PlaceholderValues>("values");
        QTest::addColumn<QString>("text");
        // An empty set of values leaves placeholders as they stand, which is why some rows expect
        // braces in the result.
        const PlaceholderValues none;
        // "he" is in none of the tables of 13 languages, so it stands for a missing language in
        // several rows.
        QTest::newRow("replace: missing language uses en") << "device_replace" << "he" << "get" << none << "Get code";
        QTest::newRow("replace: vi") << "device_replace" << "vi" << "get" << none << "Lấy mã";
        QTest::newRow("replace: unknown key is the key") << "device_replace" << "vi" << "nope" << none << "nope";
        QTest::newRow("scope: missing language uses en table")
            << "member_scope" << "he" << "denied" << none << "The family owner hasn't given you access to this feature.";
        // No text is found for this key along the chain, so the key comes back as the text.
        QTest::newRow("scope: vi lacks key, no en fallback") << "member_scope" << "vi" << "unknownKey" << none
                                                             << "unknownKey";
        QTest::newRow("group: vi") << "group" << "vi" << "grp.title" << none << "Nhóm gia đình";
        QTest::newRow("group: missing language uses en") << "group" << "he" << "gcall.join" << none << "Answer";
        QTest::newRow("shared: de duration") << "shared" << "de" << "min" << none << "{n} Min.";
        QTest::newRow("shared: missing language uses en") << "shared" << "he" << "noLimit" << none
                                                          << "No time limit today.";
        QTest::newRow("shared: unknown cat key is the key") << "shared" << "vi" << "cat.crypto" << none << "cat.crypto";
        QTest::newRow("location: Vietnamese") << "location" << "vi" << "title" << none << "Vị trí";
        QTest::newRow("location: Japanese") << "location" << "ja" << "copyLink" << none << "リンクをコピー";
        QTest::newRow("location: a language without a table reads English") << "location" << "xx" << "copyLink"
                                                                             << none << "Copy link";
        QTest::newRow("location: unknown key is the key") << "location" << "en" << "src.bluetooth" << none
                                                          << "src.bluetooth";
        // The value is filled in after the German text is found: "{child}" becomes "Lan".
        QTest::newRow("tv: de with a child") << "tv_screen" << "de" << "pickTv" << PlaceholderValues{{"child", "Lan"}}
                                             << "Fernseher für Lan auswählen";
        QTest::newRow("ring: missing language uses en") << "ring" << "he" << "ring" << none << "Ring";
        QTest::newRow("live session: request title") << "live_session" << "en" << "qb.req"
                                                     << PlaceholderValues{{"child", "Lan"}, {"minutes", "30 min"}}
                                                     << "Lan asks for Internet for 30 min";
        QTest::newRow("vi and en only: vi") << "how_to_use" << "vi" << "title" << none << "Hướng dẫn sử dụng";
        // "ja" has texts in the larger tables but not in this one; the fallback is decided for
        // each table by itself.
        QTest::newRow("vi and en only: every other language reads English") << "how_to_use" << "ja" << "title" << none
                                                                            << "How to use";
        QTest::newRow("vi and en only: filled") << "device_presence" << "de" << "updatedMin"
                                                << PlaceholderValues{{"n", "5"}} << "Updated 5 min ago";
        QTest::newRow("vi and en only: the delete word") << "typed_confirm" << "vi" << "word" << none << "XOA";
        QTest::newRow("live session: de") << "live_session" << "de" << "cam.retry" << none << "Erneut ansehen";
        QTest::newRow("live session: a language without a table reads English") << "live_session" << "it" << "cam.retry"
                                                                                << none << "View again";
        QTest::newRow("live session: filled") << "live_session" << "en" << "cam.title"
                                              << PlaceholderValues{{"child", "Minh"}} << "Minh’s camera";
        // The same key as the row above without values: "{child}" survives, so a caller can fill
        // it later.
        QTest::newRow("live session: no values keep the braces") << "live_session" << "en" << "cam.title" << none
                                                                 << "{child}’s camera";
        QTest::newRow("live session: screen off") << "live_session" << "vi" << "scr.off" << none << "Tắt màn hình";
        QTest::newRow("history: German reads English") << "history" << "de" << "groups" << none << "App groups";
        QTest::newRow("history: vi") << "history" << "vi" << "locked" << none << "Đang khóa";
        QTest::newRow("history: unknown key is the key") << "history" << "en" << "histNope" << none << "histNope";
        QTest::newRow("live session: unknown key is the key") << "live_session" << "de" << "nope.key" << none
                                                              << "nope.key";
    }
    void lookups()
    {
        QFETCH(QString, table);
        QFETCH(QString, language);
        QFETCH(QString, key);
        QFETCH(PlaceholderValues, values);
        QFETCH(QString, text);
        const TextTable *found = tableNamed(table);
        // Stops the row before a null table is used, and prints the name that was not found.
        QVERIFY2(found, qPrintable(table));
        QCOMPARE(found->textIn(language, key, values), text);
    }

    // Each chain the tables declare, over a fixture that lets every step decide.
    void fallbackChains_data()
    {
        QTest::addColumn<QStringList>("fallback");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        // The two chains differ in one step, the final "vi". It matters when both the language and
        // "en" lack a key.
        const QStringList en{"en"};
        const QStringList enVi{"en", "vi"};
        QTest::newRow("en chain: own language") << en << "de" << "both" << "beide";
        QTest::newRow("en chain: a language without texts reads en") << en << "it" << "both" << "both";
        QTest::newRow("en chain: vi reads its own") << en << "vi" << "both" << "cả hai";
        // "vi" does have a text for this key, but it is not in the chain, so "de" ends at the key
        // "viOnly". With "vi" last, the matching row below gets "chỉ vi".
        QTest::newRow("en chain: a key only vi has is the key elsewhere") << en << "de" << "viOnly" << "viOnly";
        QTest::newRow("en chain: en when the language lacks it") << en << "de" << "enOnly" << "only en";
        QTest::newRow("en chain: unknown key") << en << "de" << "nope" << "nope";
        QTest::newRow("vi last: own language") << enVi << "de" << "both" << "beide";
        // "it" has no texts, while "en" and "vi" both hold this key. The order of the chain
        // decides, giving "both" and not "cả hai".
        QTest::newRow("vi last: en before vi") << enVi << "it" << "both" << "both";
        QTest::newRow("vi last: en when the language lacks it") << enVi << "de" << "enOnly" << "only en";
        QTest::newRow("vi last: vi when en lacks it") << enVi << "de" << "viOnly" << "chỉ vi";
        QTest::newRow("vi last: unknown key") << enVi << "de" << "nope" << "nope";
    }
    void fallbackChains()
    {
        QFETCH(QStringList, fallback);
        QFETCH(QString, language);
        QFETCH(QString, key);
        QFETCH(QString, text);
        // Builds a new table for each row, since the chain is fixed when the table is constructed.
        QCOMPARE(fixture(fallback).textIn(language, key), text);
    }

    // Ties the fixture's two chains to the real tables: "shared" ends in "vi", the others stop at
    // "en". List comparison includes order, so "vi" before "en" would fail.
    void declaredChains()
    {
        for (const TextTable *table : textTables::all()) {
            const QStringList want = table->name() == u"shared" ? QStringList{"en", "vi"} : QStringList{"en"};
            QCOMPARE(table->fallback(), want);
        }
    }

    // Hides the free function of the same name inside this class, so everyKeyInEveryLanguage() has
    // to write ::placeholders to reach it.
    void placeholders()
    {
        const PlaceholderValues values{{QStringLiteral("child"), QStringLiteral("An")},
                                       {QStringLiteral("device"), QStringLiteral("Laptop")},
                                       {QStringLiteral("group"), QStringLiteral("Nhà")}};
        const TextTable &group = textTables::group();
        QCOMPARE(group.textIn(QStringLiteral("en"), QStringLiteral("grp.pending"), values),
                 QStringLiteral("New device of An: Laptop. Add it to \"Nhà\"?"));
        // Without values the same key shows all three placeholders, which proves that the names
        // above came from the values and not from the table.
        QCOMPARE(group.textIn(QStringLiteral("en"), QStringLiteral("grp.pending")),
                 QStringLiteral("New device of {child}: {device}. Add it to \"{group}\"?"));
        // Replace-table texts keep their placeholders for the caller.
        QVERIFY(textTables::deviceReplace().textIn(QStringLiteral("en"), QStringLiteral("swap")).contains(u"{device}"));
        // A value whose name does not occur changes nothing; values fill in order.
        QCOMPARE(fillPlaceholders(QStringLiteral("{a} {b}"), {{"c", "x"}}), QStringLiteral("{a} {b}"));
        // Values are filled one after the other over the whole text: "{a} {b}" becomes "{b} {b}",
        // then "2 2". Filling b first would give "{b} 2", so the order is part of the result.
        QCOMPARE(fillPlaceholders(QStringLiteral("{a} {b}"), {{"a", "{b}"}, {"b", "2"}}), QStringLiteral("2 2"));
    }

    // Every table holds every key of its fallback language in each of its
    // languages, with a text that is not blank and the same placeholders.
    void everyKeyInEveryLanguage_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("language");
        // One row for each pair of table and language, named like "group/vi". The languages come
        // from the table itself, so a table of two languages gets two rows.
        for (const TextTable *table : textTables::all())
            for (const QString &language : table->languages())
                QTest::addRow("%s/%s", qPrintable(table->name()), qPrintable(language)) << table->name() << language;
    }
    void everyKeyInEveryLanguage()
    {
        QFETCH(QString, table);
        QFETCH(QString, language);
        // Used without a null check, because the data function took the name from
        // textTables::all().
        const TextTable &t = *tableNamed(table);
        // Needs a chain that is not empty; declaredChains() expects "en" first in each table.
        const QString base = t.fallback().first();
        for (const QString &key : t.keys()) {
            const QString text = t.textIn(language, key);
            QVERIFY2(!text.trimmed().isEmpty(), qPrintable(key));
            // Compares sorted lists, so a translation may move a placeholder but not drop, rename
            // or repeat one. A renamed placeholder would stay in the text when the caller's values
            // are filled in.
            QCOMPARE(::placeholders(text), ::placeholders(t.textIn(base, key)));
        }
    }

    // The tables of all 13 languages hold each of them.
    void languagesOfTheTables_data()
    {
        QTest::addColumn<QString>("table");
        for (const char *name : {"device_replace", "group", "live_session", "location", "member_scope",
                                 "ring", "shared", "tv_screen"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void languagesOfTheTables()
    {
        QFETCH(QString, table);
        const TextTable *t = tableNamed(table);
        QVERIFY(t);
        // Sorts a copy, as the tables list their languages in an order of their own, such as "vi"
        // first in live_session.
        QStringList held = t->languages();
        held.sort();
        QCOMPARE(held, languages());
        // Confirms the premise of the "he" rows in lookups_data(): they test the fallback as long
        // as these tables lack that language.
        QVERIFY(!t->hasLanguage(QStringLiteral("he")));
    }

    // The live-session table holds its 104 keys by family.
    void liveSessionKeys()
    {
        QHash<QString, int> families;
        // The family is the part before the first dot: "cam.retry" counts for "cam". A family seen
        // for the first time starts at 0.
        for (const QString &key : textTables::liveSession().keys())
            ++families[key.section(QLatin1Char('.'), 0, 0)];
        // The counts add up to the total: 30 + 4 + 7 + 45 + 3 + 15 = 104. Adding or removing a key
        // means changing its family's count here.
        const QHash<QString, int> want{{"cam", 30}, {"log", 4}, {"chat", 7}, {"qb", 45}, {"scr", 3}, {"talk", 15}};
        QCOMPARE(families, want);
        // Compared without sorting, so here the order of the languages is checked too.
        QCOMPARE(textTables::liveSession().languages(),
                 (QStringList{"vi", "en", "zh", "ja", "ko", "th", "id", "es", "fr", "de", "pt", "ru", "ar"}));
    }

    // The tables whose texts exist in Vietnamese and English only: every
    // other language reads English.
    void vietnameseAndEnglishTables_data()
    {
        QTest::addColumn<QString>("table");
        for (const char *name : {"device_presence", "history", "how_to_use", "pairing", "switch_failure", "typed_confirm"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void vietnameseAndEnglishTables()
    {
        QFETCH(QString, table);
        const TextTable *t = tableNamed(table);
        QVERIFY(t);
        // Exactly these two, in this order: a third language added to one of the tables fails
        // here.
        QCOMPARE(t->languages(), (QStringList{"vi", "en"}));
        // "fr" stands for the languages these tables lack. Each key is compared, so a single key
        // with a different result is found.
        for (const QString &key : t->keys())
            QCOMPARE(t->textIn(QStringLiteral("fr"), key), t->textIn(QStringLiteral("en"), key));
    }

    // The history and iPhone table: 47 keys; the coverage text follows the
    // device's counted-apps figure and its app groups.
    void historyTable()
    {
        QCOMPARE(textTables::history().keys().size(), 47);
        // historyNoteText() takes no language, and nothing in this test program picks one, so the
        // English text is expected.
        QCOMPARE(historyNoteText(), textTables::history().textIn(QStringLiteral("en"), QStringLiteral("histNote")));
    }
    void historyCoverage_data()
    {
        // Optional, because a missing figure and a figure of 0 lead to different texts.
        QTest::addColumn<std::optional<int>>("counted");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("names");
        // The group is there on purpose: without a figure the groups play no part, and no names
        // are expected.
        QTest::newRow("no figure") << std::optional<int>() << QStringList{"Games"} << "histNoneApps" << "";
        // At 0 the groups decide: with some, their names are joined by a comma and a space; with
        // none, the next row expects "histNoCount".
        QTest::newRow("zero, two groups") << std::optional<int>(0) << QStringList{"Games", "Social"} << "histGroupsOnly"
                                          << "Games, Social";
        QTest::newRow("zero, no groups") << std::optional<int>(0) << QStringList{} << "histNoCount" << "";
        // 12 is above 0, so the text for a small figure is chosen, whatever the groups.
        QTest::newRow("some minutes") << std::optional<int>(12) << QStringList{} << "histUnder15" << "";
    }
    void historyCoverage()
    {
        QFETCH(std::optional<int>, counted);
        QFETCH(QStringList, groups);
        QFETCH(QString, key);
        QFETCH(QString, names);
        ChildDevice device;
        device.status.iosAllAppsUsage = counted;
        // Gives each group a lower-case first field, "games" for "Games", so the two fields differ
        // and the expected text shows which one is displayed.
        for (const QString &name : groups)
            device.status.iosGroups.append(IosGroup{name.toLower(), name});
        QString want = historyText(key);
        // Changes nothing in texts without "{groups}", so one path serves all rows, including
        // those with empty names.
        want.replace(QStringLiteral("{groups}"), names);
        QCOMPARE(historyCoverageText(device), want);
        QVERIFY(!historyCoverageText(device).contains(QLatin1Char('{')));
    }

    // No text table is kept in C++ any more: no map from language to texts,
    // no choice of a text by comparing the language.
    void noTableLeftInCode()
    {
        // Put into the patterns through "%1", so they react to these codes and not to just any
        // quoted string.
        static const QString languages = QStringLiteral("(ar|de|en|es|fr|id|ja|ko|pt|ru|th|vi|zh)");
        // In turn they find a hash of hashes of strings, an entry such as {QStringLiteral("de"),
        // {QStringLiteral(, and a choice such as currentLanguageCode() == u"vi" ?. The last needs
        // the question mark, so it looks for the conditional operator. \s also matches line
        // breaks, so an entry split over lines is found.
        const QList<QRegularExpression> patterns{
            QRegularExpression(QStringLiteral("QHash<QString,\\s*QHash<QString,\\s*QString>>")),
            QRegularExpression(QStringLiteral("\\{\\s*QStringLiteral\\(\"%1\"\\),\\s*\\{\\{?\\s*QStringLiteral\\(").arg(languages)),
            QRegularExpression(QStringLiteral("(appLanguageCode|currentLanguageCode)\\(\\)\\s*==\\s*(u|QLatin1String\\(|QStringLiteral\\()\"%1\"\\)?\\s*\\?")
                                   .arg(languages)),
        };
        // Hits are gathered and reported together after the loop, so one run names each file
        // concerned.
        QStringList found;
        QDirIterator files(QStringLiteral(TLM_APP_SOURCE_DIR), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            // The base name ends at the first dot, so the exemption below covers the header and
            // the source of "text_table", while "text_tables" is still searched.
            QFile file(files.next());
            // The one table class holds its languages' texts as loaded.
            if (QFileInfo(file.fileName()).baseName() == QStringLiteral("text_table"))
                continue;
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            for (const QRegularExpression &pattern : patterns) {
                // Looks for one match per pattern, so a file is listed at most once for each of
                // the three.
                if (pattern.match(text).hasMatch())
                    found << file.fileName() + QStringLiteral(": ") + pattern.pattern();
            }
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // The location texts are translated, not English copies.
    void locationTextsTranslated()
    {
        const QStringList keys{"title", "titleOf", "updated", "minAgo", "battery", "shareText", "fromMe", "stay", "failed"};
        const TextTable &location = textTables::location();
        for (const QString &language : languages()) {
            // English compared with itself would be equal for each key and fail.
            if (language == u"en")
                continue;
            // "title" is in the list but exempt from the comparison, so a language may use the
            // same word as English there. The other eight keys must differ.
            for (const QString &key : keys)
                QVERIFY2(location.textIn(language, key) != location.textIn("en", key) || key == u"title",
                         qPrintable(language + ' ' + key));
        }
    }
};

// Runs without a GUI application: the tests read tables, strings and files and create no widgets.
QTEST_GUILESS_MAIN(TestTextTables)
#include "tst_text_tables.moc"
