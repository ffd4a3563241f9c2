#include "app/kit/formatting.h"
#include "app/kit/language_choice.h"
#include "app/kit/language_setting.h"
#include "app/kit/preferences_store.h"
#include "app/kit/root_application.h"
#include "app/kit/rule_texts.h"
#include "app/l10n/current_catalogue.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

#include <memory>

// Runs on an English system (see main): the language the parent chooses is
// the locale of every date, weekday and number the app writes.
class TestAppLocale : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        forgetOpenedPreferences();
        QFile::remove(preferencesFilePath());
        LanguageSetting::instance().setChoice(std::nullopt);
        m_root = std::make_unique<RootApplication>();
        m_root->resize(700, 800);
        m_root->show();
        QCOMPARE(QLocale::system().language(), QLocale::English);
    }
    void cleanupTestCase() { m_root.reset(); }

    void chosenLanguageWritesWeekdaysAndNumbers_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("workdays");
        QTest::addColumn<QString>("someDays");
        QTest::addColumn<QString>("decimal");
        QTest::newRow("German on an English system") << "de" << "Mo.–Fr." << "Mo., Mi., Sa." << "1,5";
        QTest::newRow("back to English") << "en" << "Mon–Fri" << "Mon, Wed, Sat" << "1.5";
        QTest::newRow("French") << "fr" << "lun.–ven." << "lun., mer., sam." << "1,5";
        QTest::newRow("Vietnamese day names") << "vi" << "T2–T6" << "T2, T4, T7" << "1,5";
        // Lists take the language's own separator.
        QTest::newRow("Arabic") << "ar" << "الاثنين–الجمعة" << "الاثنين، الأربعاء، السبت" << "١٫٥";
        QTest::newRow("Japanese") << "ja" << "月–金" << "月、水、土" << "1.5";
    }
    void chosenLanguageWritesWeekdaysAndNumbers()
    {
        QFETCH(QString, language);
        QFETCH(QString, workdays);
        QFETCH(QString, someDays);
        QFETCH(QString, decimal);
        chooseLanguage(language);
        QCOMPARE(m_root->languageInForce(), language);
        QCOMPARE(QLocale().name().section(u'_', 0, 0), language);
        QCOMPARE(formatDaySet({1, 2, 3, 4, 5}), workdays);
        QCOMPARE(formatDaySet({1, 3, 6}), someDays);
        QCOMPARE(QLocale().toString(1.5), decimal);
        // A widget that sets no locale of its own reads the app's language,
        // here the calendar's weekday header.
        QCalendarWidget calendar;
        QCOMPARE(calendar.locale().language(), QLocale(language).language());
        // Clock times stay 24-hour with two digits in every language.
        QCOMPARE(formatClockTime(QDateTime(QDate(2026, 3, 2), QTime(7, 58))), QStringLiteral("07:58"));
    }

private:
    std::unique_ptr<RootApplication> m_root;
};

int main(int argc, char **argv)
{
    qputenv("TZ", "UTC");
    qputenv("LANGUAGE", "en_US");
    qputenv("LC_ALL", "en_US.UTF-8");
    QApplication app(argc, argv);
    TestAppLocale test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_app_locale.moc"
