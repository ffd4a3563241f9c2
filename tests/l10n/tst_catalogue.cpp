/*
 * Checks the translated texts through the catalogue lookup: which catalogue class a locale name
 * leads to, how names are normalised, what an unsupported locale throws, and the exact wording of
 * chosen messages. Three checks are data-driven: a slot ending in _data fills a table, then QtTest
 * calls the slot without that suffix once per row. Message rows carry a callable that takes the
 * catalogue, so one slot can test accessors with different parameters. The slots share no state,
 * so each can run alone.
 */
#include <QtTest>
#include <functional>
#include <typeinfo>

#include "app/l10n/catalogue_de.h"
#include "app/l10n/catalogue_en.h"
#include "app/l10n/catalogue_id.h"
#include "app/l10n/catalogue_pt.h"
#include "app/l10n/catalogue_vi.h"
#include "app/l10n/catalogue_zh.h"
#include "app/l10n/locale_name.h"
#include "app/l10n/lookup_catalogue.h"
#include "app/l10n/parent_windows_client_kind.h"

using Message = std::function<QString(const S &)>;
// QtTest stores a table cell by its metatype, so addColumn and QFETCH need this for the
// std::function. Message returns QString by value: a text that an accessor hands out by reference
// is copied before the catalogue goes away.
Q_DECLARE_METATYPE(Message)

class TestCatalogue : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lookup_data();
    void lookup();
    void unsupportedLocale();
    void canonicalNames_data();
    void canonicalNames();
    void messages_data();
    void messages();
    void textsKeepTheirCharacters();
    void everyLanguageHasItsTexts();
    void accessorsAllocateNothing();
    void loader();
};

// The rows mix underscore and dash, letter case, script and region. None of the extra parts picks
// a catalogue of its own: pt_PT and pt-BR both expect CataloguePt with the code pt.
void TestCatalogue::lookup_data()
{
    QTest::addColumn<QString>("locale");
    // Holds the implementation's name for the class. Its spelling differs between compilers, but
    // both sides of the comparison come from typeid in the same program, so they match.
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("localeCode");
    // "in" is the old ISO 639 code for Indonesian, now "id". Both rows with it must reach the
    // catalogue that reports the modern code.
    QTest::newRow("legacy code in") << "in" << typeid(CatalogueId).name() << "id";
    QTest::newRow("legacy code with country") << "in_ID" << typeid(CatalogueId).name() << "id";
    QTest::newRow("Portugal") << "pt_PT" << typeid(CataloguePt).name() << "pt";
    QTest::newRow("Brazil, dash") << "pt-BR" << typeid(CataloguePt).name() << "pt";
    QTest::newRow("traditional script") << "zh_Hant_TW" << typeid(CatalogueZh).name() << "zh";
    QTest::newRow("British English") << "en_GB" << typeid(CatalogueEn).name() << "en";
    QTest::newRow("upper-case language") << "DE_de" << typeid(CatalogueDe).name() << "de";
    QTest::newRow("Vietnamese") << "vi" << typeid(CatalogueVi).name() << "vi";
}

void TestCatalogue::lookup()
{
    QFETCH(QString, locale);
    QFETCH(QString, type);
    QFETCH(QString, localeCode);
    const auto catalogue = lookupCatalogue(locale);
    // typeid on the dereferenced pointer gives the dynamic type, so this sees the concrete
    // language class and not the base S.
    QCOMPARE(QString::fromLatin1(typeid(*catalogue).name()), type);
    QCOMPARE(catalogue->localeCode(), localeCode);
    // supportsLocale and lookupCatalogue must agree: a locale that loads may not be reported as
    // unsupported.
    QVERIFY(S::delegate.supportsLocale(locale));
    // The first catalogue is still held here, so the second cannot be given the same address by
    // reusing freed memory.
    QVERIFY(lookupCatalogue(locale) != catalogue);  // a new instance per lookup
}

void TestCatalogue::unsupportedLocale()
{
    QVERIFY(!S::delegate.supportsLocale(u"he_IL"));
    QVERIFY(!S::delegate.supportsLocale(QLocale(QLocale::Hebrew, QLocale::Israel)));
    // "iw" is the old code for Hebrew. Both spellings must end in an error that names he_IL, which
    // shows that the error carries the normalised name and not the caller's text.
    for (const QString &name : {QStringLiteral("he_IL"), QStringLiteral("iw_IL")}) {
        try {
            lookupCatalogue(name);
            // Reached when the lookup did not throw. QFAIL records the failure and returns from
            // the slot, so the second name is not tried.
            QFAIL("he_IL was accepted");
        } catch (const UnsupportedLocaleError &error) {
            QCOMPARE(error.localeText(), QStringLiteral("he_IL"));
            // Compares the start of the message, up to the space after the first sentence; the
            // advice that follows can be reworded without breaking this test.
            QVERIFY2(error.message().startsWith(u"S.delegate failed to load unsupported locale \"he_IL\". "),
                     qPrintable(error.message()));
        }
    }
    // The overload that takes a QLocale must refuse with the same exception type as the one that
    // takes a name.
    QVERIFY_THROWS_EXCEPTION(UnsupportedLocaleError, lookupCatalogue(QLocale(QLocale::Hebrew, QLocale::Israel)));
}

void TestCatalogue::canonicalNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("canonical");
    QTest::newRow("none") << "" << "en_US";
    QTest::newRow("C") << "C" << "en_ISO";
    QTest::newRow("short") << "vi" << "vi";
    // Two changes at once: the dash becomes an underscore and the two-letter region goes to upper
    // case.
    QTest::newRow("region upper-cased") << "en-gb" << "en_GB";
    // The part after the language is longer than two letters here, and it comes through with its
    // mixed case unchanged.
    QTest::newRow("long region kept") << "zh_Hant_TW" << "zh_Hant_TW";
    QTest::newRow("no separator") << "abcdef" << "abcdef";
}

void TestCatalogue::canonicalNames()
{
    QFETCH(QString, name);
    QFETCH(QString, canonical);
    QCOMPARE(canonicalLocaleName(name), canonical);
}

// Each lambda is wrapped in Message explicitly because a cell's type must be exactly that of its
// column; a bare lambda has a type of its own. String literals need no wrapping, as QtTest turns
// them into QString.
void TestCatalogue::messages_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<Message>("message");
    QTest::addColumn<QString>("expected");
    // The arguments are day 5 and month 3. Two different small numbers make a swapped order
    // visible: English gives 5/3 where Japanese gives 3/5.
    const auto log = [](const S &s) { return s.dailyLogEmpty(5, 3, QStringLiteral("Web"), QStringLiteral("PC")); };
    QTest::newRow("daily log en: day/month") << "en" << Message(log) << "No Web log on PC for 5/3";
    QTest::newRow("daily log de: day.month.") << "de" << Message(log) << "Kein Web-Protokoll auf PC am 5.3.";
    QTest::newRow("daily log ja: month first") << "ja" << Message(log) << "3/5 の PC のWeb記録はありません";
    QTest::newRow("daily log ko: month first") << "ko" << Message(log) << "3/5에 PC의 Web 기록이 없습니다";
    QTest::newRow("daily log zh: device first") << "zh" << Message(log) << "PC 在 3/5 没有Web记录";
    QTest::newRow("daily log vi: date first") << "vi" << Message(log) << "Ngày 5/3 không có nhật ký Web trên PC";
    QTest::newRow("daily log ru") << "ru" << Message(log) << "Нет журнала (Web) на PC за 5.3";
    // Four digits are enough to reveal digit grouping, which would turn 1234 into 1,234 in English
    // or 1.234 in German.
    const auto delay = [](const S &s) { return s.lockAfterMinutes(1234); };
    QTest::newRow("auto-lock delay en: plain digits") << "en" << Message(delay) << "After 1234 min";
    QTest::newRow("auto-lock delay ja: number first") << "ja" << Message(delay) << "1234分後";
    QTest::newRow("auto-lock delay zh") << "zh" << Message(delay) << "1234 分钟后";
    QTest::newRow("auto-lock delay de") << "de" << Message(delay) << "Nach 1234 Min.";
    QTest::newRow("no grouping, large") << "en" << Message([](const S &s) { return s.lockAfterMinutes(1000000); })
                                        << "After 1000000 min";
    QTest::newRow("negative number") << "en" << Message([](const S &s) { return s.commonErrorCode(-1); }) << "Error -1";
    const auto allow = [](const S &s) { return s.lockAllowUnlockingWith(QStringLiteral("X")); };
    QTest::newRow("method in the middle: de") << "de" << Message(allow) << "Entsperren mit X erlauben";
    QTest::newRow("method first: ko") << "ko" << Message(allow) << "X(으)로 잠금 해제 허용";
    QTest::newRow("method in the middle: zh") << "zh" << Message(allow) << "允许用X解锁";
    // Text arguments are inserted as they come: "5 min" stays as it is inside the Japanese
    // sentence, so the caller has to pass it already translated.
    const auto expiry = [](const S &s) { return s.codeTimeLeftExpires(QStringLiteral("5 min"), QStringLiteral("10:00")); };
    QTest::newRow("two parameters en") << "en" << Message(expiry) << "5 min left · expires at 10:00";
    QTest::newRow("two parameters ja") << "ja" << Message(expiry) << "残り 5 min · 10:00 に期限切れ";
    QTest::newRow("versions es: ends with a parameter") << "es"
        << Message([](const S &s) { return s.childUpdateVersionAvailable(QStringLiteral("1.0"), QStringLiteral("2.0")); })
        << "Este dispositivo tiene la app del niño 1.0; ya está la versión 2.0";
    QTest::newRow("http status vi") << "vi" << Message([](const S &s) { return s.commonErrorCode(503); }) << "Lỗi 503";
    QTest::newRow("screenshots day zh") << "zh" << Message([](const S &s) { return s.screenshotsNoneForDay(5, 3); })
                                        << "3/5 没有截图";
    QTest::newRow("screenshots day de") << "de" << Message([](const S &s) { return s.screenshotsNoneForDay(5, 3); })
                                        << "Keine Screenshots am 5.3.";
    QTest::newRow("interval vi: number first") << "vi" << Message([](const S &s) { return s.screenshotsEveryMinutes(15); })
                                               << "15 phút/lần";
    QTest::newRow("suffix right after amount ko") << "ko"
        << Message([](const S &s) { return s.deviceAllowedAmount(QStringLiteral("1 h"), QStringLiteral("!")); })
        << "1 h 허용!";
    QTest::newRow("empty reason keeps brackets") << "en"
        << Message([](const S &s) { return s.signInFailedWithReason(QString()); }) << "Could not sign in ().";
    QTest::newRow("one form for zero") << "en" << Message([](const S &s) { return s.appsBlockedLimitedCount(0, 0); })
                                       << "0 blocked · 0 limited";
    QTest::newRow("per cent with space fr") << "fr"
        << Message([](const S &s) { return s.reportChangeVsLastWeek(QStringLiteral("↑"), 12); })
        << "↑ 12 % par rapport à la semaine dernière";
    // Captures n by value, since the callable runs after this function has returned: QtTest fills
    // the whole table before it runs the first row.
    const auto days = [](int n) { return Message([n](const S &s) { return s.commonDayCount(n); }); };
    QTest::newRow("plural en: one") << "en" << days(1) << "1 day";
    QTest::newRow("plural en: zero is other") << "en" << days(0) << "0 days";
    QTest::newRow("plural en: 21 is other") << "en" << days(21) << "21 days";
    QTest::newRow("plural de: one") << "de" << days(1) << "1 Tag";
    // French uses the singular form for 0 as well as 1, unlike English and German.
    QTest::newRow("plural fr: zero is one") << "fr" << days(0) << "0 jour";
    // Arabic chooses by the last two digits: 3 to 10 is few and 11 to 99 is many. So 103 counts as
    // 3 and is few, while 100 leaves 0 and falls to other.
    QTest::newRow("plural ar: few") << "ar" << days(3) << "3 أيام";
    QTest::newRow("plural ar: many") << "ar" << days(11) << "11 يومًا";
    QTest::newRow("plural ar: 103 is few") << "ar" << days(103) << "103 أيام";
    QTest::newRow("plural ar: 100 is other") << "ar" << days(100) << "100 يوم";
    QTest::newRow("no plural forms vi") << "vi" << days(1) << "1 ngày";
    const auto shots = [](int n) { return Message([n](const S &s) { return s.screenshotsShotCount(n); }); };
    // Russian looks at the last digit, except that 11 to 14 are many. So 21 takes the form of 1
    // and 22 that of 2, but 12 does not.
    QTest::newRow("plural ru: 21 is one") << "ru" << shots(21) << "21 снимок";
    QTest::newRow("plural ru: 3 is few") << "ru" << shots(3) << "3 снимка";
    QTest::newRow("plural ru: 12 is many") << "ru" << shots(12) << "12 снимков";
    QTest::newRow("plural ru: 22 is few") << "ru" << shots(22) << "22 снимка";
    QTest::newRow("plural with a second parameter") << "en"
        << Message([](const S &s) { return s.familyChildDeviceCount(QStringLiteral("An"), 1); }) << "An has 1 device";
    QTest::newRow("plural of a component count") << "en"
        << Message([](const S &s) { return s.rulesShowSystemComponents(1); })
        << "Show 1 system component (.NET, Visual C++…)";
    // The hour is passed as text, so its leading zero survives; the catalogue adds the minutes.
    QTest::newRow("hour label keeps two digits") << "en"
        << Message([](const S &s) { return s.reportHourOfDay(QStringLiteral("09")); }) << "09:00";
}

void TestCatalogue::messages()
{
    QFETCH(QString, language);
    QFETCH(Message, message);
    QFETCH(QString, expected);
    // The temporary catalogue lives until the end of the full expression, long enough for the
    // call, and the result is a QString of its own.
    QCOMPARE(message(*lookupCatalogue(language)), expected);
}

// Samples characters that are easily lost on the way from the text data into C++ literals: arrows,
// dashes, curly and straight quotes, full-width brackets, direction marks and line breaks.
void TestCatalogue::textsKeepTheirCharacters()
{
    const auto en = lookupCatalogue(u"en");
    QVERIFY(en->deviceRemoveOldHowTo().contains(u" › menu ⋮ › "));
    QVERIFY(en->pinSetExplainer().contains(u"4–6 digits") && en->pinSetExplainer().contains(u"child’s"));
    QVERIFY(en->lockAppLockedTitle().contains(u"Tarnevolt Lumenfold"));
    // The suffix brings its own separator: English starts with a space, Japanese uses full-width
    // brackets without one. Code that appends it must not add a space.
    QCOMPARE(lookupCatalogue(u"ja")->familyYouSuffix(), QStringLiteral("（あなた）"));
    QCOMPARE(en->familyYouSuffix(), QStringLiteral(" (you)"));
    // U+200E is the invisible left-to-right mark. It affects how the text is laid out among
    // right-to-left Arabic, so its loss would not show in the string's visible characters.
    QVERIFY(lookupCatalogue(u"ar")->screenshotsGapMinutes(3).startsWith(QChar(0x200E)));
    QCOMPARE(en->remoteControlNotice(),
             QStringLiteral("Your child's screen always shows a \"parent is controlling\" bar. This session is logged."));

    const QString share = en->linkCodeShareMessage(QStringLiteral("1234 5678"), QStringLiteral("18:30"));
    const QStringList lines = share.split(u'\n');
    // Has to pass before the indexing below, because QStringList::at() requires an index within
    // the list. QCOMPARE leaves the slot on a mismatch.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), QStringLiteral("Tarnevolt Lumenfold link code: 1234 5678"));
    QVERIFY(lines.at(2).startsWith(u"Download: https://"));
    const QStringList vi = lookupCatalogue(u"vi")->linkCodeShareMessage(QStringLiteral("1"), QStringLiteral("2")).split(u'\n');
    QCOMPARE(vi.size(), 3);
    // section(u' ', -1) takes what follows the last space, so the translated word before the
    // address does not matter.
    QCOMPARE(vi.at(2).section(u' ', -1), lines.at(2).section(u' ', -1));  // one address in every language
    QCOMPARE(parentWindowsClientKind(), QStringLiteral("parent-windows"));
}

void TestCatalogue::everyLanguageHasItsTexts()
{
    // Loops over the application's own list, so a language added there is tested without a change
    // here.
    for (const QString &code : supportedLanguageCodes()) {
        const auto s = lookupCatalogue(code);
        QVERIFY(!s->signInContinueWithGoogle().isEmpty());
        QVERIFY(!s->signInContinueWithGoogle().contains(u"untranslated"));
    }
    QCOMPARE(lookupCatalogue(u"vi")->commonCancel(), QStringLiteral("Hủy"));
    QCOMPARE(lookupCatalogue(u"es")->commonContinue(), lookupCatalogue(u"pt")->commonContinue());
}

void TestCatalogue::accessorsAllocateNothing()
{
    const auto first = lookupCatalogue(u"vi");
    // Both catalogues stay alive together, so equal addresses below cannot come from one object
    // taking the place of the other.
    const auto second = lookupCatalogue(u"vi");
    QCOMPARE(&first->commonCancel(), &second->commonCancel());  // one constant, not per instance
    const QString copy = first->commonCancel();
    // constData() does not detach, so equal pointers mean that both strings use one character
    // buffer.
    QCOMPARE(copy.constData(), first->commonCancel().constData());  // copying shares the static text
    QVERIFY(!first->commonCancel().isDetached());                   // static data, never owned
}

void TestCatalogue::loader()
{
    const auto future = S::delegate.loadCatalogue(QLocale(QLocale::Indonesian));
    // Asked before result(), which would block until the future is ready. The catalogue must be
    // there at once, without an event loop.
    QVERIFY(future.isFinished());
    QCOMPARE(future.result()->localeCode(), QStringLiteral("id"));
    QVERIFY(!S::delegate.needsReload(S::delegate));
    // Pins the order as well as the set: the codes are joined in alphabetical order, so a new
    // language changes this line.
    QCOMPARE(supportedLanguageCodes().join(u' '), QStringLiteral("ar de en es fr id ja ko pt ru th vi zh"));
}

// Starts a QCoreApplication, so the test needs no display. The moc output is included after it
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
