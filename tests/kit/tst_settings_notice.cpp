// The start-up notice when the settings' folder is refused: said once, and
// only then.
#include "app/kit/preferences_store.h"
#include "app/kit/root_application.h"
#include "app/kit/settings_notice.h"
#include "app/kit/start_application.h"
#include "app/l10n/current_catalogue.h"
#include "platform/files/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// The order of the tests matters: the notice is given once per process, so the case that expects
// none runs first, before the other replaces the folder and uses up that one telling.
class TestKitSettingsNotice : public QObject {
    Q_OBJECT

    static QList<QLabel *> notices(QWidget *root)
    {
        QList<QLabel *> shown;
        // Searches from the top-level window and compares the text, so other snack bars are not
        // counted.
        for (QLabel *label : root->window()->findChildren<QLabel *>(QStringLiteral("snackBarText")))
            if (label->text() == currentTexts().settingsCannotBeSaved())
                shown.append(label);
        return shown;
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void nothingToSayWhenSettingsAreSaved()
    {
        forgetOpenedPreferences();
        QVERIFY(openPreferences() && openPreferences()->canSave());
        std::unique_ptr<RootApplication> root(startShell());
        root->show();
        QTest::qWait(20);
        QVERIFY(notices(root.get()).isEmpty());
    }

    void saidOnceWhenTheFolderIsALink()
    {
        QTemporaryDir elsewhere;
        const QString folder = QFileInfo(preferencesFilePath()).absolutePath();
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(QFile::link(elsewhere.path(), folder));
        // Forgotten only after the link is in place, so that the next opening meets it.
        forgetOpenedPreferences();

        std::unique_ptr<RootApplication> root(startShell());
        root->show();
        QTRY_COMPARE(notices(root.get()).size(), 1);
        // Nothing may have been written through the link.
        QVERIFY(QDir(elsewhere.path()).isEmpty());
        // Clears the first notice away; any label found later would be a second telling.
        qDeleteAll(notices(root.get()));
        tellOnceIfSettingsCannotBeSaved(root.get());
        // A second root shows that the limit holds for the process, not for each window.
        std::unique_ptr<RootApplication> again(startShell());
        again->show();
        QTest::qWait(20);
        QVERIFY(notices(root.get()).isEmpty());
        QVERIFY(notices(again.get()).isEmpty());
        QVERIFY(QFile::remove(folder));
    }
};

QTEST_MAIN(TestKitSettingsNotice)
#include "tst_settings_notice.moc"
