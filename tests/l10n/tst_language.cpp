/*
 * Follows the program-wide language state from its first values through the syncs that read a root
 * widget's locale, and checks how open widgets learn of a change. A sync updates the language
 * codes at once, while the LanguageChange event reaches widgets when the event loop next runs, so
 * the tests read codes directly but process events before reading widgets. Probe counts those
 * events; CancelScreen turns them into a new label text.
 */
#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>

#include "app/l10n/current_catalogue.h"
#include "app/l10n/language_sync.h"
#include "app/service/service_texts.h"

namespace {

// Counts the re-textings a widget receives.
class Probe : public QWidget {
public:
    using QWidget::QWidget;
    int languageChanges = 0;

protected:
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange)
            ++languageChanges;
        QWidget::changeEvent(event);
    }
};

// A small screen that takes its texts from the current catalogue.
class CancelScreen : public QWidget {
public:
    // Sets the text itself, because a LanguageChange event announces a later change and not the
    // language in force when the widget is built.
    explicit CancelScreen(QWidget *parent = nullptr) : QWidget(parent)
    {
        auto *layout = new QVBoxLayout(this);
        m_title = new QLabel(this);
        m_title->setObjectName(QStringLiteral("title"));
        layout->addWidget(m_title);
        applyTexts();
    }

protected:
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange)
            applyTexts();
        QWidget::changeEvent(event);
    }

private:
    void applyTexts() { m_title->setText(currentCatalogue().commonCancel()); }
    QLabel *m_title;
};

// Needs a child label named "title": the result of findChild is used without a null check.
QString titleOf(const QWidget &screen)
{
    return screen.findChild<QLabel *>(QStringLiteral("title"))->text();
}

} // namespace

// The catalogue state is program-wide: the functions run in order, from
// before the first sync on.
class TestLanguage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void beforeAnySync();
    void rebuildsOnlyOnChange();
    void pickAppLanguageCode_data();
    void pickAppLanguageCode();
    void changeReTextsOpenScreens();
    void closedRootIsLeftAlone();
};

// Has to run first, since any sync would fill the two optionals. The defaults differ on purpose
// here: catalogue and service texts start as "vi", while appLanguageCode() starts as "en".
void TestLanguage::beforeAnySync()
{
    QCOMPARE(currentCatalogue().localeCode(), QStringLiteral("vi"));
    QCOMPARE(currentTexts().localeCode(), QStringLiteral("vi"));
    QVERIFY(!lastLocaleCode().has_value());
    QVERIFY(!screenTableLanguage().has_value());
    QCOMPARE(appLanguageCode(), QStringLiteral("en"));
    // the service layer already reads the Vietnamese texts
    QCOMPARE(serviceTexts().languageCode(), QStringLiteral("vi"));
    // With status 404 the text carries the number; the unavailable failure below has no status and
    // gets a full sentence instead.
    QCOMPARE(serviceTexts().failure(ServiceFailure(ServiceFailure::Kind::notFound, QStringLiteral("test"), 404)),
             QStringLiteral("Lỗi 404"));
    QCOMPARE(serviceTexts().failure(ServiceFailure(ServiceFailure::Kind::unavailable, QStringLiteral("test"))),
             QStringLiteral("Máy chủ đang tạm gián đoạn. Vui lòng thử lại sau ít phút."));
}

void TestLanguage::rebuildsOnlyOnChange()
{
    QWidget root;
    auto *probe = new Probe(&root);
    root.setLocale(QLocale(QLocale::Vietnamese, QLocale::Vietnam));

    syncLanguageFromContext(&root);  // first build
    QCoreApplication::processEvents();
    // The first sync moves lastLocaleCode() from empty to "vi", yet sends no event.
    QCOMPARE(probe->languageChanges, 0);
    QCOMPARE(lastLocaleCode(), std::optional<QString>(QStringLiteral("vi")));
    QCOMPARE(appLanguageCode(), QStringLiteral("vi"));

    syncLanguageFromContext(&root);  // same language again
    QCoreApplication::processEvents();
    QCOMPARE(probe->languageChanges, 0);

    root.setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    syncLanguageFromContext(&root);  // vi -> en
    QCOMPARE(probe->languageChanges, 0);  // not inside the build that saw it
    QCOMPARE(currentLanguageCode(), QStringLiteral("en"));
    QCOMPARE(appLanguageCode(), QStringLiteral("en"));
    // Runs while the event from vi to en is still pending. It must not queue another, so the count
    // after processing is 1, not 2.
    syncLanguageFromContext(&root);  // a further build of the same frame
    QCoreApplication::processEvents();
    QCOMPARE(probe->languageChanges, 1);
    // A second pass over the event loop shows that nothing was left queued.
    QCoreApplication::processEvents();
    QCOMPARE(probe->languageChanges, 1);

    QCOMPARE(serviceTexts().languageCode(), QStringLiteral("en"));
    QCOMPARE(serviceTexts().failure(ServiceFailure(ServiceFailure::Kind::server, QStringLiteral("test"), 500)),
             QStringLiteral("Error 500"));
    QCOMPARE(serviceTexts().failure(ServiceFailure(ServiceFailure::Kind::unavailable, QStringLiteral("test"), 503)),
             QStringLiteral("The server is temporarily unavailable. Please try again in a few minutes."));
}

void TestLanguage::pickAppLanguageCode_data()
{
    QTest::addColumn<QString>("localeCode");
    QTest::addColumn<QStringList>("tableLanguages");
    QTest::addColumn<QString>("expected");
    const QStringList all{"ar", "de", "en", "es", "fr", "id", "ja", "ko", "pt", "ru", "th", "vi", "zh"};
    QTest::newRow("vi") << "vi" << all << "vi";
    // The code is lower-cased and cut at the separator, underscore or dash: "PT_BR" gives "pt",
    // and "zh-Hant-TW" below gives "zh".
    QTest::newRow("upper case with region") << "PT_BR" << all << "pt";
    QTest::newRow("dash") << "zh-Hant-TW" << all << "zh";
    QTest::newRow("language the table lacks") << "he_IL" << all << "en";
    QTest::newRow("table with fewer languages") << "fr" << QStringList{"vi", "en", "zh"} << "en";
}

void TestLanguage::pickAppLanguageCode()
{
    QFETCH(QString, localeCode);
    QFETCH(QStringList, tableLanguages);
    QFETCH(QString, expected);
    // The list has to be in place before the choice, which depends on it: "fr" gives "en" when the
    // list is vi, en, zh. The leading :: on the next call reaches the free function, which this
    // method's own name hides.
    setScreenTableLanguages(tableLanguages);
    ::pickAppLanguageCode(localeCode);
    QCOMPARE(appLanguageCode(), expected);
    QCOMPARE(screenTableLanguage(), std::optional<QString>(expected));
    // Puts the 13 languages back, because the list outlives this row and the later functions
    // switch to Vietnamese and German.
    setScreenTableLanguages({"ar", "de", "en", "es", "fr", "id", "ja", "ko", "pt", "ru", "th", "vi", "zh"});
}

void TestLanguage::changeReTextsOpenScreens()
{
    QWidget root;
    root.setLocale(QLocale(QLocale::English));
    installLanguageSync(&root);
    auto *screen = new CancelScreen(&root);
    CancelScreen window;  // a separate top-level window
    root.show();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root));
    QCOMPARE(titleOf(*screen), QStringLiteral("Cancel"));

    root.setLocale(QLocale(QLocale::Vietnamese));  // the language screen's choice
    // No event has been processed yet: setLocale() alone has already moved the code through the
    // installed sync.
    QCOMPARE(currentLanguageCode(), QStringLiteral("vi"));
    QTRY_COMPARE(titleOf(*screen), QStringLiteral("Hủy"));
    // A plain comparison is enough, as the wait above has run the event loop. The window is not a
    // child of root, so the change has to reach beyond root's own tree.
    QCOMPARE(titleOf(window), QStringLiteral("Hủy"));

    root.setLocale(QLocale(QLocale::Hebrew));  // unsupported: English
    QTRY_COMPARE(titleOf(*screen), QStringLiteral("Cancel"));
}

void TestLanguage::closedRootIsLeftAlone()
{
    auto *root = new QWidget;
    root->setLocale(QLocale(QLocale::English));
    syncLanguageFromContext(root);
    root->setLocale(QLocale(QLocale::German));
    syncLanguageFromContext(root);  // schedules a rebuild ...
    // Deleted before events are processed, so the pending rebuild must cope with a missing root.
    // The language picked by the sync stays "de" all the same.
    delete root;                    // ... of a root that is gone by then
    QCoreApplication::processEvents();
    QCOMPARE(currentLanguageCode(), QStringLiteral("de"));
}

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
