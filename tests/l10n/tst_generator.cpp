#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>
#include <functional>

namespace {

const char *const kLanguages[] = {"ar", "de", "en", "es", "fr", "id", "ja", "ko", "pt", "ru", "th", "vi", "zh"};

struct Run {
    int exitCode;
    QString out;
    QString err;
};

Run generate(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral(TLM_PYTHON), QStringList{QStringLiteral(TLM_L10N_GENERATOR)} + args);
    if (!process.waitForFinished(60000))
        return {-1, {}, QStringLiteral("generator did not finish")};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// Edits one language file's entries (never en.json, whose order matters).
using Edit = std::function<void(QJsonObject &entries)>;

} // namespace

Q_DECLARE_METATYPE(Edit)

class TestGenerator : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void realDataGenerates();
    void brokenData_data();
    void brokenData();
};

void TestGenerator::realDataGenerates()
{
    QTemporaryDir out;
    const Run run = generate({"--texts", TLM_L10N_TEXTS, "--out", out.path()});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY(QRegularExpression(QStringLiteral("catalogue: \\d+ entries")).match(run.out).hasMatch());
    QVERIFY(run.out.contains(QStringLiteral("every language complete, none untranslated")));
    QVERIFY(QFile::exists(out.filePath("s.h")));
    for (const char *lang : kLanguages)
        QVERIFY(QFile::exists(out.filePath(QStringLiteral("catalogue_%1.cpp").arg(QLatin1StringView(lang)))));
}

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
    QTest::newRow("placeholder renamed") << "ja" << Edit([](QJsonObject &e) { e.insert("lockAfterMinutes", "{minute}分後"); })
                                         << "entry lockAfterMinutes, language ja: placeholders {minute} differ from the English ones {minutes}";
    QTest::newRow("placeholder dropped") << "ko"
        << Edit([](QJsonObject &e) { e.insert("dailyLogEmpty", "{month}/{day}에 기록이 없습니다"); })
        << "entry dailyLogEmpty, language ko: placeholders {day, month} differ from the English ones {day, deviceName, logKind, month}";
    QTest::newRow("placeholder in a plain text") << "vi" << Edit([](QJsonObject &e) { e.insert("commonCancel", "Hủy {x}"); })
                                                 << "entry commonCancel, language vi: placeholders {x} differ";
    QTest::newRow("stray brace") << "th" << Edit([](QJsonObject &e) { e.insert("commonCancel", "ยกเลิก }"); })
                                 << "entry commonCancel, language th: unmatched '}'";
}

void TestGenerator::brokenData()
{
    QFETCH(QString, language);
    QFETCH(Edit, edit);
    QFETCH(QString, expected);
    QTemporaryDir texts;
    for (const char *lang : kLanguages) {
        const QString name = QStringLiteral("%1.json").arg(QLatin1StringView(lang));
        QVERIFY(QFile::copy(QStringLiteral(TLM_L10N_TEXTS "/") + name, texts.filePath(name)));
    }
    QFile file(texts.filePath(language + ".json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QJsonObject doc = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    QJsonObject entries = doc.value("entries").toObject();
    edit(entries);
    doc.insert("entries", entries);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(doc).toJson());
    file.close();

    QTemporaryDir out;
    const Run run = generate({"--texts", texts.path(), "--out", out.path()});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(expected), qPrintable(run.err));
    QVERIFY(!QFile::exists(out.filePath("s.h")));  // nothing half-written
}

QTEST_GUILESS_MAIN(TestGenerator)
#include "tst_generator.moc"
