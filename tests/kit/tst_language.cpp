/*
 * Checks how the app picks, shows, saves and restores its language, both through plain functions
 * and through clicks on a live RootApplication. Before each test init puts the process back to a
 * first run, since the choice and the opened preferences are shared by the whole process. Tests
 * then start a root, choose a language by function or by row, and compare the root, the setting,
 * the preferences file and the current catalogue. Because the system's locales come from the
 * environment, main sets that before the QApplication exists, and one test starts this program
 * again to try other systems.
 */
#include "app/l10n/current_catalogue.h"
#include "app/l10n/lookup_catalogue.h"
#include "app/l10n/s.h"
#include "app/kit/language_button.h"
#include "app/kit/language_choice.h"
#include "app/kit/modal_overlay.h"
#include "app/kit/sheet_frame.h"
#include "app/kit/language_screen.h"
#include "app/kit/language_setting.h"
#include "app/kit/navigator.h"
#include "app/kit/preferences_store.h"
#include "app/kit/root_application.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QTextStream>

#include <memory>

// Runs with the system's languages set to German, then English, and the
// time zone at UTC (see main).
class TestLanguage : public QObject
{
    Q_OBJECT

private:
    // Shows a root without restoring the saved language, so a test that plays a restart has to
    // call restoreSavedLanguage itself first. The caller owns the root.
    std::unique_ptr<RootApplication> startRoot()
    {
        auto root = std::make_unique<RootApplication>();
        root->resize(700, 800);
        root->show();
        return root;
    }

    // Reads the key through its own QSettings and not through LanguageSetting, so a choice held
    // only in memory doesn't pass for a saved one. A missing key gives an empty string.
    static QString savedLocale()
    {
        QSettings file(preferencesFilePath(), QSettings::IniFormat);
        return file.value(QStringLiteral("desktop.tlm.locale")).toString();
    }

    // Looks the screen and its label up afresh on each call and gives an empty string while either
    // is absent, so QTRY_COMPARE can poll it while the screen is being built or retexted.
    static QString topBarTitle(QWidget *root)
    {
        auto *screen = root->findChild<LanguageScreen *>(QStringLiteral("languageScreen"));
        auto *title = screen ? screen->findChild<QLabel *>(QStringLiteral("topBarTitle")) : nullptr;
        return title ? title->text() : QString();
    }

private Q_SLOTS:
    // Has to run before init removes the preferences file: test mode points the standard paths
    // away from the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Undoes what an earlier test left in the process and on disk. Removing the file isn't enough,
    // as the opened preferences and the choice in LanguageSetting outlive it.
    void init()
    {
        forgetOpenedPreferences();
        QFile::remove(preferencesFilePath());
        LanguageSetting::instance().setChoice(std::nullopt);
    }

    // Vietnamese wins when a locale has the language vi or the region VN. At +7 it also wins for
    // English, an unsupported language or an empty list, while French and Indonesian stand.
    // inForce is what the app then shows, with English as the last resort.
    void firstRunRule_data()
    {
        QTest::addColumn<QStringList>("locales");
        QTest::addColumn<int>("offsetHours");
        QTest::addColumn<QString>("firstRun");   // "" for none
        QTest::addColumn<QString>("inForce");
        QTest::newRow("vi anywhere in the list") << QStringList{"en-US", "vi-VN"} << 0 << "vi" << "vi";
        QTest::newRow("region VN alone") << QStringList{"en-VN"} << 0 << "vi" << "vi";
        QTest::newRow("en-GB at +7") << QStringList{"en-GB"} << 7 << "vi" << "vi";
        QTest::newRow("en-GB at +8") << QStringList{"en-GB"} << 8 << "" << "en";
        QTest::newRow("fr-FR whatever the zone") << QStringList{"fr-FR"} << 7 << "" << "fr";
        QTest::newRow("it-IT at +7") << QStringList{"it-IT"} << 7 << "vi" << "vi";
        QTest::newRow("it-IT at +1 falls back to English")
            << QStringList{"it-IT"} << 1 << "" << "en";
        // The unsupported first entry is passed over, not answered with English, so de from the
        // second entry is used.
        QTest::newRow("it-IT then German") << QStringList{"it-IT", "de-DE"} << 1 << "" << "de";
        QTest::newRow("legacy in-ID is Indonesian") << QStringList{"in-ID"} << 7 << "" << "id";
        QTest::newRow("legacy iw is not supported") << QStringList{"iw-IL"} << 1 << "" << "en";
        QTest::newRow("bare C locale") << QStringList{"C"} << 0 << "" << "en";
        QTest::newRow("no locales at +7") << QStringList{} << 7 << "vi" << "vi";
        QTest::newRow("POSIX form") << QStringList{"pt_BR.UTF-8"} << 0 << "" << "pt";
    }
    void firstRunRule()
    {
        QFETCH(QStringList, locales);
        QFETCH(int, offsetHours);
        QFETCH(QString, firstRun);
        QFETCH(QString, inForce);
        // The rule takes seconds east of UTC, so 7 hours becomes 25200. The two arguments replace
        // the machine's own locales and zone.
        const std::optional<QString> rule = firstRunLanguage(locales, offsetHours * 3600);
        // No rule becomes a null string, which compares equal to the empty string in the table.
        QCOMPARE(rule.value_or(QString()), firstRun);
        // A first-run result overrides the locales: en-GB at +7 gives vi, while at +8 there is no
        // result and the locales themselves give en.
        QCOMPARE(resolvedLanguage(rule, locales), inForce);
    }

    void followsTheSystemLocales()
    {
        QCOMPARE(systemPreferredLocales().value(0), QStringLiteral("de-DE"));
        QCOMPARE(firstRunLanguage(), std::nullopt);
        QCOMPARE(resolvedLanguage(), QStringLiteral("de"));
        QCOMPARE(currentLanguageName().isEmpty(), false);
    }

    void pickerOrderAndNames()
    {
        QCOMPARE(languagePickerOrder(),
                 (QStringList{"vi", "en", "id", "de", "es", "fr", "pt", "ru", "ar", "th", "zh", "ja", "ko"}));
        QCOMPARE(nativeLanguageName(QStringLiteral("vi")), QStringLiteral("Tiếng Việt"));
        QCOMPARE(englishLanguageName(QStringLiteral("ar")), QStringLiteral("Arabic"));
    }

    void choosingSavesRetextsAndSurvivesARestart()
    {
        auto root = startRoot();
        QCOMPARE(root->languageInForce(), QStringLiteral("de"));
        root->navigator()->push(new LanguageScreen);
        QTRY_COMPARE(topBarTitle(root.get()), lookupCatalogue(u"de")->homeLanguage());

        auto *system = root->findChild<QAbstractButton *>(QStringLiteral("languageRow_system"));
        QVERIFY(system);
        QVERIFY(system->isChecked());
        auto *fr = root->findChild<QAbstractButton *>(QStringLiteral("languageRow_fr"));
        QVERIFY(fr && !fr->isChecked());
        QTest::mouseClick(fr, Qt::LeftButton);

        QCOMPARE(LanguageSetting::instance().choice(), QStringLiteral("fr"));
        // The file keeps a type prefix before the code, so the raw value is String:fr and not fr.
        QCOMPARE(savedLocale(), QStringLiteral("String:fr"));
        QTRY_COMPARE(topBarTitle(root.get()), lookupCatalogue(u"fr")->homeLanguage());
        QCOMPARE(currentLanguageCode(), QStringLiteral("fr"));
        QCOMPARE(root->navigator()->depth(), 2);  // the stack is kept
        // The row is searched for again instead of reusing fr, so the check doesn't depend on the
        // old row outliving the retexting.
        QTRY_VERIFY(root->findChild<QAbstractButton *>(QStringLiteral("languageRow_fr"))->isChecked());
        QVERIFY(!root->findChild<QAbstractButton *>(QStringLiteral("languageRow_system"))->isChecked());

        // A new process: the saved choice is read before the root shows.
        root.reset();
        // The order matters: the root goes first, then the opened preferences and the choice in
        // memory are dropped, so the fr found after restoreSavedLanguage can only have come from
        // the file.
        forgetOpenedPreferences();
        LanguageSetting::instance().setChoice(std::nullopt);
        restoreSavedLanguage();
        QCOMPARE(LanguageSetting::instance().choice(), QStringLiteral("fr"));
        auto restarted = startRoot();
        QCOMPARE(restarted->languageInForce(), QStringLiteral("fr"));
        QCOMPARE(currentLanguageCode(), QStringLiteral("fr"));
    }

    void languageButtonOpensTheSheet()
    {
        auto root = startRoot();
        root->resize(1000, 800);
        auto *frame = new SheetFrame(new QLabel(QStringLiteral("content")), true, root.get());
        frame->show();
        auto *button = frame->findChild<LanguageButton *>(QStringLiteral("languageButton"));
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("Deutsch"));  // follows the system: German
        QCOMPARE(button->toolTip(), currentCatalogue().languageSwitchLabel());
        QVERIFY(button->toolTip().contains(QStringLiteral("Language")));
        QVERIFY(button->width() >= 48 && button->height() >= 44);
        QTest::mouseClick(button, Qt::LeftButton);
        auto *sheet = root->findChild<ModalOverlay *>(QStringLiteral("modalSheet"));
        QVERIFY(sheet);
        // For a root 800 high the limit is 680, plus one pixel for rounding.
        QVERIFY(sheet->card()->height() <= int(root->height() * 0.85) + 1);
        QTest::mouseClick(sheet->findChild<QAbstractButton *>(QStringLiteral("languageRow_ko")), Qt::LeftButton);
        QTRY_VERIFY(!root->findChild<ModalOverlay *>(QStringLiteral("modalSheet")));
        QCOMPARE(button->text(), QStringLiteral("한국어"));
        QTRY_COMPARE(button->toolTip(), QStringLiteral("언어"));
        // Without the flag the frame adds nothing around its content.
        SheetFrame plain(new QLabel(QStringLiteral("content")), false);
        QVERIFY(!plain.findChild<LanguageButton *>());
        QCOMPARE(plain.findChildren<QWidget *>().size(), 1);
    }

    void arabicLaysOutRightToLeft()
    {
        auto root = startRoot();
        chooseLanguage(QStringLiteral("ar"));
        QCOMPARE(QApplication::layoutDirection(), Qt::RightToLeft);
        QCOMPARE(root->layoutDirection(), Qt::RightToLeft);
        // Switching back shows that the direction follows the language both ways, and isn't merely
        // turned on by Arabic.
        chooseLanguage(QStringLiteral("en"));
        QCOMPARE(QApplication::layoutDirection(), Qt::LeftToRight);
    }

    void followTheSystemRemovesTheSavedChoice()
    {
        auto root = startRoot();
        chooseLanguage(QStringLiteral("ja"));
        QCOMPARE(root->languageInForce(), QStringLiteral("ja"));
        root->navigator()->push(new LanguageScreen);
        QTRY_VERIFY(root->findChild<QAbstractButton *>(QStringLiteral("languageRow_system")));
        QTest::mouseClick(root->findChild<QAbstractButton *>(QStringLiteral("languageRow_system")), Qt::LeftButton);
        QCOMPARE(LanguageSetting::instance().choice(), std::nullopt);
        QCOMPARE(savedLocale(), QString());
        QCOMPARE(root->languageInForce(), QStringLiteral("de"));
        QTRY_COMPARE(topBarTitle(root.get()), lookupCatalogue(u"de")->homeLanguage());
        QTRY_VERIFY(root->findChild<QAbstractButton *>(QStringLiteral("languageRow_system"))->isChecked());
    }

    // The system's locales are read once per process: each system runs this
    // program again with its own environment and reports what the root shows.
    void startsInEnglishWithoutASupportedSystemLanguage_data()
    {
        QTest::addColumn<QString>("lcAll");
        QTest::addColumn<QString>("language");
        QTest::newRow("bare C locale") << "C" << "";
        QTest::newRow("Italian") << "it_IT.UTF-8" << "it_IT:it";
    }
    void startsInEnglishWithoutASupportedSystemLanguage()
    {
        QFETCH(QString, lcAll);
        QFETCH(QString, language);
        // The child gets this process's environment, German settings included; main overwrites
        // those from the two test variables.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TLM_TEST_SYSTEM_LOCALE"), lcAll);
        env.insert(QStringLiteral("TLM_TEST_SYSTEM_LANGUAGE"), language);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess child;
        child.setProcessEnvironment(env);
        // main enters the report mode because TLM_TEST_SYSTEM_LOCALE is set; it doesn't look at
        // the argument.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--report-language")});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()).trimmed(), QStringLiteral("en ltr English"));
    }

    void unreadablePreferencesStillStart()
    {
        // A directory at the file's path makes it impossible to open as a settings file, for
        // reading and for writing.
        QVERIFY(QDir().mkpath(preferencesFilePath()));
        LanguageSetting::instance().setChoice(QStringLiteral("es"));
        restoreSavedLanguage();
        QCOMPARE(LanguageSetting::instance().choice(), QStringLiteral("es"));
        auto root = startRoot();
        QCOMPARE(root->languageInForce(), QStringLiteral("es"));
        // Choosing still applies at once; nothing can be saved.
        chooseLanguage(QStringLiteral("th"));
        QCOMPARE(root->languageInForce(), QStringLiteral("th"));
        // QFile::remove in init doesn't delete a directory, so it has to go here or the next run
        // would start with it.
        QVERIFY(QDir(preferencesFilePath()).removeRecursively());
    }
};

namespace {

// Started by startsInEnglishWithoutASupportedSystemLanguage: a first run on
// the given system, printing the language in force, the layout direction
// and the language button's label.
int reportLanguage(int argc, char **argv)
{
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QFile::remove(preferencesFilePath());
    restoreSavedLanguage();
    RootApplication root;
    root.resize(700, 800);
    root.show();
    QTextStream(stdout) << root.languageInForce() << ' '
                        << (QApplication::layoutDirection() == Qt::LeftToRight ? "ltr" : "rtl") << ' '
                        << currentLanguageName() << '\n';
    return 0;
}

} // namespace

// Sets the environment first, because Qt reads the locales from it and they are read once per
// process. The same program plays two parts: with TLM_TEST_SYSTEM_LOCALE set it is the child that
// prints one line, otherwise it runs the tests under German, then English.
int main(int argc, char **argv)
{
    qputenv("TZ", "UTC");
    if (qEnvironmentVariableIsSet("TLM_TEST_SYSTEM_LOCALE")) {
        qputenv("LC_ALL", qgetenv("TLM_TEST_SYSTEM_LOCALE"));
        qputenv("LANGUAGE", qgetenv("TLM_TEST_SYSTEM_LANGUAGE"));
        qunsetenv("LANG");
        return reportLanguage(argc, argv);
    }
    qputenv("LANGUAGE", "de_DE:en_US");
    qputenv("LC_ALL", "de_DE.UTF-8");
    QApplication app(argc, argv);
    TestLanguage test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_language.moc"
