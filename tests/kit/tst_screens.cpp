/*
 * Shows the app's pages, sheets and dialogs in a real RootApplication window, checks their state
 * and hands pictures of many of them to saveScreenshot. Where wording or layout matters, the
 * language is chosen before the root is built, and brightness is fixed by an override so that the
 * desktop's theme has no say. Widgets are found by object name, so renaming one in the app breaks
 * the lookup here. Steps that finish through the event loop are polled or given a short wait
 * before anything is read.
 */
#include "app/kit/language_choice.h"
#include "app/kit/language_screen.h"
#include "app/kit/language_sheet.h"
#include "app/kit/language_setting.h"
#include "app/service/child_device.h"
#include "app/devices/add_or_replace_sheet.h"
#include "app/kit/confirm_dialog.h"
#include "app/kit/modal_overlay.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/open_source_notices.h"
#include "app/devices/replace_code_dialog.h"
#include "app/kit/time_of_day_picker.h"
#include "app/kit/typed_confirm_dialog.h"
#include "app/account/update_check_dialog.h"
#include "app/kit/navigator.h"
#include "app/kit/preferences_store.h"
#include "app/kit/root_application.h"
#include "platform/window/title_bar_theme.h"
#include "tests/support/screenshot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QGuiApplication>
#include <QToolButton>

// The language page and sheet as the parent sees them, light, dark and in
// Arabic. With TLM_SCREENSHOT_DIR set, each case is also saved as a PNG.
class TestScreens : public QObject
{
    Q_OBJECT

private:

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        // Forgotten before the file is deleted, so that no case starts with preferences held over
        // from the one before.
        forgetOpenedPreferences();
        QFile::remove(preferencesFilePath());
    }

    void languagePage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("dark");
        // The row's tag becomes the end of the picture's name, as in language-page-light-en, so
        // tags must be unique and fit for a file name.
        QTest::newRow("light-en") << "en" << false;
        QTest::newRow("dark-en") << "en" << true;
        QTest::newRow("light-ar") << "ar" << false;
        QTest::newRow("dark-vi") << "vi" << true;
    }
    void languagePage()
    {
        QFETCH(QString, language);
        QFETCH(bool, dark);
        chooseLanguage(language);
        RootApplication root;
        root.setBrightnessOverride(dark ? Brightness::dark : Brightness::light);
        root.resize(720, 860);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        root.navigator()->push(new LanguageScreen);
        // Gives the pushed screen time to be laid out; the arrow's position is read from real
        // geometry below.
        QTest::qWait(50);

        auto *screen = root.findChild<LanguageScreen *>(QStringLiteral("languageScreen"));
        QVERIFY(screen);
        // Rows are named by language code, languageRow_ar for Arabic. The chosen one must be
        // checked without a click, as the choice was made before the screen existed.
        auto *chosen = screen->findChild<QAbstractButton *>(QStringLiteral("languageRow_") + language);
        QVERIFY(chosen && chosen->isChecked());
        // Window colour follows the brightness.
        QCOMPARE(root.palette().color(QPalette::Window).lightness() < 128, dark);
        // Right to left in Arabic: the back arrow sits at the right edge.
        auto *back = screen->findChild<QToolButton *>(QStringLiteral("backButton"));
        // The middle of the arrow in the root's coordinates. In a window 720 wide it has to lie
        // beyond 360 for Arabic and not beyond it for the others.
        const int backX = back->mapTo(&root, QPoint(back->width() / 2, 0)).x();
        // Comparing two truth values tests both directions: an arrow on the right in English fails
        // just as one on the left in Arabic does.
        QCOMPARE(backX > root.width() / 2, language == u"ar");
        QVERIFY(tlmtest::saveScreenshot(&root, QStringLiteral("language-page-") + QString::fromLatin1(QTest::currentDataTag())));
    }

    void languageSheetOverSignInPlace()
    {
        // Starts from a language other than the German picked below, so the click has to make a
        // real change.
        chooseLanguage(QStringLiteral("en"));
        RootApplication root;
        root.setBrightnessOverride(Brightness::light);
        root.resize(1200, 860);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        openLanguagePicker(&root);
        QTest::qWait(50);
        auto *sheet = root.findChild<ModalOverlay *>(QStringLiteral("modalSheet"));
        QVERIFY(sheet);
        // The card may take at most 85 percent of the window's height: 731 pixels when the window
        // is 860 high.
        QVERIFY(sheet->card()->height() <= int(root.height() * 0.85));
        QVERIFY(tlmtest::saveScreenshot(&root, QStringLiteral("language-sheet-light-en")));
        QTest::mouseClick(sheet->findChild<QAbstractButton *>(QStringLiteral("languageRow_de")), Qt::LeftButton);
        QTRY_VERIFY(!root.findChild<ModalOverlay *>(QStringLiteral("modalSheet")));
        // The running root takes the new language; it is not built again.
        QCOMPARE(root.languageInForce(), QStringLiteral("de"));
    }

    void switchingToDarkFadesAndRestyles()
    {
        chooseLanguage(QStringLiteral("en"));
        RootApplication root;
        root.setBrightnessOverride(Brightness::light);
        root.resize(700, 500);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        root.navigator()->push(new LanguageScreen);
        root.setBrightnessOverride(Brightness::dark);
        // Checked straight after the switch, with no wait: the fading label is already there and
        // the palette is already dark, so the fade lies over a finished change.
        QVERIFY(root.findChild<QLabel *>(QStringLiteral("themeFade")));
        QVERIFY(root.palette().color(QPalette::Window).lightness() < 128);
        // The label must also go away by itself, or it would stay over the restyled window.
        QTRY_VERIFY_WITH_TIMEOUT(!root.findChild<QLabel *>(QStringLiteral("themeFade")), TLM_CONDITION_WAIT_MS);
        QCOMPARE(root.brightness(), Brightness::dark);
        root.setBrightnessOverride(Brightness::light);
    }

    // The libraries' notices come from the files their packages install; a
    // library whose package is not there is left out, the fonts the app
    // carries are always listed.
    // On X11 the window's title bar follows the theme through its GTK theme
    // variant, inside a host window as the program holds the root.
    void titleBarFollowsTheTheme()
    {
        // Other platforms have no such property to read, so the case is skipped there, not failed.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("the title bar's variant is an X11 window property");
        QWidget host;
        auto *layout = new QVBoxLayout(&host);
        // Adding the root to the layout makes it a child of the host, which deletes it; a separate
        // delete would be one too many.
        auto *root = new RootApplication;
        layout->addWidget(root);
        // Set before the host is shown, so the variant has to reach a window that does not exist
        // yet. The later change to light covers a window already on screen.
        root->setBrightnessOverride(Brightness::dark);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QTRY_COMPARE(titleBarThemeVariant(root), std::optional<QByteArray>("dark"));
        root->setBrightnessOverride(Brightness::light);
        QTRY_COMPARE(titleBarThemeVariant(root), std::optional<QByteArray>("light"));
    }

    void libraryNoticesFromInstalledFiles()
    {
        QTemporaryDir docs;
        auto install = [&](const QString &package, const QByteArray &notice) {
            QVERIFY(QDir(docs.path()).mkpath(package));
            QFile file(docs.path() + QLatin1Char('/') + package + QStringLiteral("/copyright"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(notice);
        };
        // QCoro is put down before Qt but expected after it, so the order of the result does not
        // come from the order of installing.
        install(QStringLiteral("libqcoro6core0"), "QCoro notice\n");
        install(QStringLiteral("libqt6svg6"), "Qt SVG notice");
        QDir(docs.path()).mkpath(QStringLiteral("libqt6keychain1")); // a folder without its notice
        const QList<LicenseEntry> entries = libraryNotices(docs.path());
        QStringList names;
        for (const LicenseEntry &entry : entries)
            names << entry.packages.join(QLatin1Char(','));
        QCOMPARE(names, (QStringList{"Qt 6", "QCoro", "Be Vietnam Pro"}));
        QCOMPARE(entries[0].text, QStringLiteral("libqt6svg6\n\nQt SVG notice"));
        // Each text is the package's name, an empty line and the notice. The line break that ended
        // the QCoro notice is gone.
        QCOMPARE(entries[1].text, QStringLiteral("libqcoro6core0\n\nQCoro notice"));
        QVERIFY(entries[2].text.contains(QStringLiteral("SIL OPEN FONT LICENSE")));

        // This machine's own packages, on the page the menu opens.
        chooseLanguage(QStringLiteral("en"));
        // From here the packages really installed on the machine are read, so this half needs them
        // to be present.
        registerLibraryNotices();
        RootApplication root;
        root.resize(900, 700);
        root.show();
        openOpenSourceNotices(QStringLiteral("1.0.125"), &root);
        QTRY_VERIFY(root.findChild<OpenSourceNoticesScreen *>());
        auto *page = root.findChild<OpenSourceNoticesScreen *>();
        QStringList shown;
        // The page can exist before its entries do, so the names are collected only once a button
        // has appeared.
        QTRY_VERIFY(!page->findChildren<QAbstractButton *>(QStringLiteral("licensePackage")).isEmpty());
        for (QAbstractButton *button : page->findChildren<QAbstractButton *>(QStringLiteral("licensePackage")))
            shown << button->text();
        // Looks for these names among those shown and allows others. The second argument of
        // QVERIFY2 names the missing library in the failure.
        for (const char *library : {"Qt 6", "QCoro", "QtKeychain", "GStreamer", "GStreamer plug-ins", "Be Vietnam Pro"})
            QVERIFY2(shown.contains(QLatin1String(library)), library);
    }

    // Each shared dialog over the first screen, as the parent sees it.
    void sharedDialogs_data()
    {
        QTest::addColumn<QString>("name");
        // The name picks the branch in the test and ends the picture's name; "licences" is the one
        // that falls to the last else.
        QTest::newRow("confirm") << "confirm";
        QTest::newRow("typed-confirm") << "typed-confirm";
        QTest::newRow("update-available") << "update-available";
        QTest::newRow("switch-code") << "switch-code";
        QTest::newRow("time-picker") << "time-picker";
        QTest::newRow("add-or-replace") << "add-or-replace";
        QTest::newRow("licences") << "licences";
    }
    void sharedDialogs()
    {
        QFETCH(QString, name);
        chooseLanguage(QStringLiteral("vi"));
        RootApplication root;
        root.setBrightnessOverride(Brightness::light);
        root.resize(1000, 760);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        // Declared outside the branch because the dialog is given its address and is still open
        // when the branch ends.
        UpdateCheckProgress progress;
        ChildDevice laptop;
        laptop.name = QStringLiteral("Laptop của An");
        laptop.childName = QStringLiteral("An");
        if (name == u"confirm")
            showConfirmDialog(&root, QStringLiteral("Tắt máy Laptop?"), QStringLiteral("Máy sẽ tắt ngay."));
        else if (name == u"typed-confirm")
            confirmByTypingDelete(&root, QStringLiteral("Gỡ Laptop"), QStringLiteral("Máy sẽ không còn được quản lý."));
        else if (name == u"update-available") {
            showAppDialog(&root, new UpdateCheckDialog(&progress, [] { return std::optional<QString>("1.1.0"); },
                                                       QStringLiteral("1.0.125"), {}));
            // Sets the outcome by hand, so the dialog shows the available update without waiting
            // for a check.
            progress.set(UpdateCheck::available);
        } else if (name == u"switch-code")
            showAppDialog(&root, new ReplaceCodeDialog(QStringLiteral("K7Q2M9XP"), shownSwitchCode("K7Q2M9XP")));
        else if (name == u"time-picker")
            pickClockTime(&root, TimeOfDay{21 * 60 + 30});
        else if (name == u"add-or-replace")
            askAddOrReplaceDevice(&root, laptop);
        else {
            registerLicense(registerOwnNotices);
            registerLibraryNotices();
            openOpenSourceNotices(QStringLiteral("1.0.125"), &root);
        }
        QTest::qWait(60);
        if (name == u"licences") {
            auto *page = root.findChild<OpenSourceNoticesScreen *>();
            QVERIFY(page);
            // Opens the first package, so the picture is taken with a licence's text on the page.
            QTest::mouseClick(page->findChild<QAbstractButton *>(QStringLiteral("licensePackage")), Qt::LeftButton);
            QTRY_VERIFY(page->findChild<QWidget *>(QStringLiteral("licenseText")));
        }
        QVERIFY(tlmtest::saveScreenshot(&root, QStringLiteral("dialog-") + name));
        // findChildren returns a list of its own, so dismissing an overlay does not disturb the
        // loop.
        for (ModalOverlay *overlay : root.findChildren<ModalOverlay *>())
            overlay->dismiss();
    }
};

QTEST_MAIN(TestScreens)
#include "tst_screens.moc"
