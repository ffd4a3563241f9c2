/*
 * Runs the Python text generator as a child process and judges it from outside, by exit code,
 * output and the files it leaves. The real language files and text tables must generate
 * completely. For the failure cases, copyWithEdit clones the JSON folder into a temporary one and
 * applies one edit to one file; the generator must then exit with 1, print the expected message
 * and leave no header. Language files go through --texts and tables through --tables, each with
 * its own pair of data and test slots.
 */
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>
#include <functional>

namespace {

// The languages whose generated source file realDataGenerates looks for; a language added to the
// catalogue needs an entry here to be covered.
const char *const kLanguages[] = {"ar", "de", "en", "es", "fr", "id", "ja", "ko", "pt", "ru", "th", "vi", "zh"};

// What one generator run left behind. exitCode is -1 when the process crashed or did not finish,
// which keeps those cases apart from the generator's own codes.
struct Run {
    int exitCode;
    QString out;
    QString err;
};

// Blocks until the process ends. The arguments travel as a list and not through a shell, so paths
// with spaces stay whole.
Run generate(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral(TLM_PYTHON), QStringList{QStringLiteral(TLM_L10N_GENERATOR)} + args);
    // The limit is in milliseconds, so one minute. A Python that cannot be started also ends up
    // here, and the caller sees -1 with this text as the error. If the process is still running,
    // the QProcess destructor kills it.
    if (!process.waitForFinished(60000))
        return {-1, {}, QStringLiteral("generator did not finish")};
    // exitCode() means something after a normal exit only, so a crash is turned into -1. Both
    // streams are read after the end, when their output is complete.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// Edits one language file's entries (never en.json, whose order matters),
// or one text table's whole document.
using Edit = std::function<void(QJsonObject &entries)>;

// Replaces `key` of `language` in a table document.
void setText(QJsonObject &table, const QString &language, const QString &key, const QJsonValue &text)
{
    // QJsonObject has value semantics: this and the next line make copies, and the changes reach
    // the table through the two inserts at the end, inner object first. A language the table lacks
    // gives an empty object, so setting a text creates that language.
    QJsonObject texts = table.value("texts").toObject();
    QJsonObject entries = texts.value(language).toObject();
    // Undefined removes the key, while Null is stored as a JSON null. The generator tells these
    // two apart, as missing and untranslated.
    if (text.isUndefined())
        entries.remove(key);
    else
        entries.insert(key, text);
    texts.insert(language, entries);
    table.insert("texts", texts);
}

// Copies the folder's JSON files into `to` and applies `edit` to the
// document of `file`; false when a file could not be copied, read or written.
bool copyWithEdit(const QString &from, const QString &to, const QString &file, const Edit &edit)
{
    // The whole folder is copied because the generator is given a folder, not a file. QFile::copy
    // refuses to overwrite, so the target has to start without these files.
    for (const QString &name : QDir(from).entryList({"*.json"})) {
        if (!QFile::copy(from + '/' + name, to + '/' + name))
            return false;
    }
    QFile json(to + '/' + file);
    if (!json.open(QIODevice::ReadOnly))
        return false;
    QJsonObject doc = QJsonDocument::fromJson(json.readAll()).object();
    // A QFile that is open cannot be opened again, so the reading end is closed before the file is
    // reopened for writing.
    json.close();
    // Text that is not valid JSON, or whose top level is no object, also arrives here as an empty
    // object, and the caller's QVERIFY stops before the generator runs.
    if (doc.isEmpty())
        return false;
    edit(doc);
    // QJsonObject keeps its keys sorted, so the rewritten file loses the key order of the source.
    // The file is closed when json goes out of scope on return, so the generator reads the
    // finished text.
    return json.open(QIODevice::WriteOnly | QIODevice::Truncate) && json.write(QJsonDocument(doc).toJson()) > 0;
}

} // namespace

// Lets the edit callables be cells of a test table. The macro must stand at global scope, hence
// its place after the anonymous namespace.
Q_DECLARE_METATYPE(Edit)

class TestGenerator : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void realDataGenerates();
    void brokenData_data();
    void brokenData();
    void realTablesGenerate();
    void brokenTable_data();
    void brokenTable();
};

void TestGenerator::realDataGenerates()
{
    QTemporaryDir out;
    const Run run = generate({"--texts", TLM_L10N_TEXTS, "--out", out.path()});
    // Shows the generator's error output on failure, which says more than the exit code.
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY(QRegularExpression(QStringLiteral("catalogue: \\d+ entries")).match(run.out).hasMatch());
    QVERIFY(run.out.contains(QStringLiteral("every language complete, none untranslated")));
    QVERIFY(QFile::exists(out.filePath("s.h")));
    for (const char *lang : kLanguages)
        QVERIFY(QFile::exists(out.filePath(QStringLiteral("catalogue_%1.cpp").arg(QLatin1StringView(lang)))));
}

// Each row makes one edit to one language file, given as a function on its entries. The expected
// text is searched for within the error output, so it may be just the start of a message.
void TestGenerator::brokenData_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("expected");
    QTest::newRow("missing entry") << "de" << Edit([](QJsonObject &e) { e.remove("commonCancel"); })
                                   << "entry commonCancel, language de: missing";
    QTest::newRow("untranslated entry") << "es" << Edit([](QJsonObject &e) { e.insert("commonCancel", QJsonValue::Null); })
                                        << "entry commonCancel, language es: untranslated";
    QTest::newRow("entry English lacks") << "fr" << Edit([](QJsonObject &e) { e.insert("commonBogus", "Faux"); })
                                         << "entry commonBogus, language fr: not in the English file";
    // One letter is missing from the placeholder: {minute} against the English {minutes}.
    QTest::newRow("placeholder renamed") << "ja" << Edit([](QJsonObject &e) { e.insert("lockAfterMinutes", "{minute}分後"); })
                                         << "entry lockAfterMinutes, language ja: placeholders {minute} differ from the English ones {minutes}";
    // The message lists placeholder names in alphabetical order, not as the text has them:
    // {month}/{day} is reported as {day, month}.
    QTest::newRow("placeholder dropped") << "ko"
        << Edit([](QJsonObject &e) { e.insert("dailyLogEmpty", "{month}/{day}에 기록이 없습니다"); })
        << "entry dailyLogEmpty, language ko: placeholders {day, month} differ from the English ones {day, deviceName, logKind, month}";
    QTest::newRow("placeholder in a plain text") << "vi" << Edit([](QJsonObject &e) { e.insert("commonCancel", "Hủy {x}"); })
                                                 << "entry commonCancel, language vi: placeholders {x} differ";
    QTest::newRow("stray brace") << "th" << Edit([](QJsonObject &e) { e.insert("commonCancel", "ยกเลิก }"); })
                                 << "entry commonCancel, language th: unmatched '}'";
    // Both forms carry {days}, so the placeholders are in order and the category is the one thing
    // left to complain about: Japanese has "other" but no "one".
    QTest::newRow("plural category the language lacks") << "ja"
        << Edit([](QJsonObject &e) { e.insert("commonDayCount", QJsonObject{{"one", "{days}日"}, {"other", "{days}日"}}); })
        << "entry commonDayCount, language ja: 'one' is not a plural category of the language";
    QTest::newRow("plural forms without other") << "de"
        << Edit([](QJsonObject &e) { e.insert("commonDayCount", QJsonObject{{"one", "{days} Tag"}}); })
        << "entry commonDayCount, language de: the plural forms lack \"other\"";
    // Forms are compared one by one: "other" has {days}, but "one" is a bare word and is reported
    // with the empty set {}.
    QTest::newRow("plural form with other placeholders") << "ru"
        << Edit([](QJsonObject &e) { e.insert("commonDayCount", QJsonObject{{"one", "день"}, {"other", "{days} дн."}}); })
        << "entry commonDayCount, language ru: placeholders {} differ from the English ones {days}";
    // The placeholder {code} is right here. What gets refused is the shape: a message without a
    // count takes a plain text, even when the forms hold nothing but "other".
    QTest::newRow("forms on a message without a count") << "de"
        << Edit([](QJsonObject &e) { e.insert("commonErrorCode", QJsonObject{{"other", "Fehler {code}"}}); })
        << "entry commonErrorCode, language de: expected a text or null";
}

void TestGenerator::brokenData()
{
    QFETCH(QString, language);
    QFETCH(Edit, edit);
    QFETCH(QString, expected);
    QTemporaryDir texts;
    // The row's edit expects the entries alone, while copyWithEdit hands over the whole document,
    // so the lambda takes the entries out and puts the changed copy back.
    QVERIFY(copyWithEdit(QStringLiteral(TLM_L10N_TEXTS), texts.path(), language + ".json", [&](QJsonObject &doc) {
        QJsonObject entries = doc.value("entries").toObject();
        edit(entries);
        doc.insert("entries", entries);
    }));

    QTemporaryDir out;
    const Run run = generate({"--texts", texts.path(), "--out", out.path()});
    // An uncaught Python exception also exits with 1, so the code alone does not prove that the
    // data was refused; the message checked next does.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(expected), qPrintable(run.err));
    QVERIFY(!QFile::exists(out.filePath("s.h")));  // nothing half-written
}

void TestGenerator::realTablesGenerate()
{
    QTemporaryDir out;
    const Run run = generate({"--tables", TLM_L10N_TABLES, "--out", out.path()});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY(QRegularExpression(QStringLiteral("text tables: \\d+ tables, \\d+ texts, every language complete")).match(run.out).hasMatch());
    QVERIFY(QFile::exists(out.filePath("text_tables.h")));
    // The expected files are derived from the input folder, so a new table is covered without a
    // change here. For example, ring.json must give text_table_ring.cpp.
    for (const QString &file : QDir(QStringLiteral(TLM_L10N_TABLES)).entryList({"*.json"}))
        QVERIFY2(QFile::exists(out.filePath("text_table_" + QFileInfo(file).completeBaseName() + ".cpp")), qPrintable(file));
}

// Like brokenData_data, but an edit gets the whole table document, since the language texts and
// the fallback list sit side by side in it. Rows that change a single text go through setText.
void TestGenerator::brokenTable_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("expected");
    QTest::newRow("missing key") << "device_replace" << Edit([](QJsonObject &t) { setText(t, "de", "get", QJsonValue::Undefined); })
                                 << "table device_replace, key get, language de: missing";
    // The message names "en" as the language to compare with, where the catalogue's counterpart
    // speaks of the English file.
    QTest::newRow("key the fallback language lacks") << "ring" << Edit([](QJsonObject &t) { setText(t, "fr", "bogus", "Faux"); })
                                                     << "table ring, key bogus, language fr: not in the en texts";
    QTest::newRow("untranslated key") << "ring" << Edit([](QJsonObject &t) { setText(t, "es", "ring", QJsonValue::Null); })
                                      << "table ring, key ring, language es: untranslated";
    QTest::newRow("placeholder renamed") << "group" << Edit([](QJsonObject &t) { setText(t, "ja", "gcall.joined", "{who}が参加しました"); })
                                         << "table group, key gcall.joined, language ja: placeholders {who} differ from the en ones {name}";
    QTest::newRow("placeholder dropped") << "shared" << Edit([](QJsonObject &t) { setText(t, "ko", "hourMin", "{h}시간"); })
                                         << "table shared, key hourMin, language ko: placeholders {h} differ from the en ones {h, m}";
    QTest::newRow("placeholder in a plain text") << "ring" << Edit([](QJsonObject &t) { setText(t, "vi", "ring", "Đổ chuông {x}"); })
                                                 << "table ring, key ring, language vi: placeholders {x} differ from the en ones {}";
    QTest::newRow("stray brace") << "ring" << Edit([](QJsonObject &t) { setText(t, "th", "ring", "ดัง }"); })
                                 << "table ring, key ring, language th: unmatched '}'";
    QTest::newRow("unknown language") << "ring" << Edit([](QJsonObject &t) { setText(t, "it", "ring", "Squilla"); })
                                      << "table ring, language it: not a language of the application";
    // Leaves the texts alone and names a code in the fallback list that is no language of the
    // application.
    QTest::newRow("unknown fallback language") << "ring" << Edit([](QJsonObject &t) { t.insert("fallback", QJsonArray{"en", "xx"}); })
                                               << "table ring, language xx: not a language of the application";
    // Here vi is a known language, but its texts are removed while the fallback list still names
    // it, so this is a different error from the unknown code above.
    QTest::newRow("fallback language without texts") << "ring" << Edit([](QJsonObject &t) {
        QJsonObject texts = t.value("texts").toObject();
        texts.remove("vi");
        t.insert("texts", texts);
        t.insert("fallback", QJsonArray{"en", "vi"});
    }) << "table ring: fallback language vi has no texts";
    QTest::newRow("no fallback") << "ring" << Edit([](QJsonObject &t) { t.remove("fallback"); })
                                 << "table ring: \"fallback\" must be a list of language codes";
}

void TestGenerator::brokenTable()
{
    QFETCH(QString, table);
    QFETCH(Edit, edit);
    QFETCH(QString, expected);
    QTemporaryDir tables;
    // The edit goes in unwrapped, as it already works on the whole document.
    QVERIFY(copyWithEdit(QStringLiteral(TLM_L10N_TABLES), tables.path(), table + ".json", edit));

    QTemporaryDir out;
    const Run run = generate({"--tables", tables.path(), "--out", out.path()});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(expected), qPrintable(run.err));
    QVERIFY(!QFile::exists(out.filePath("text_tables.h")));  // nothing half-written
}

QTEST_GUILESS_MAIN(TestGenerator)
#include "tst_generator.moc"
