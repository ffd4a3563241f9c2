// After the parent signs in and sets a PIN, everything the app wrote of
// theirs is private: the preferences (with the PIN's salt and hash) and the
// diagnostics log, each a 0600 file in a 0700 folder.
#include "app/account/local_lock_controller.h"
#include "app/account/store_lock_preferences.h"
#include "app/kit/preferences_store.h"
#include "host/diagnostics_log.h"
#include "platform/localauth/fake_local_authenticator.h"
#include "tests/support/another_users_folder.h"
#include "tests/support/run_task.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using tlmtest::modeOf;

class TestHostFileModes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void userDataIsPrivateAfterAPinIsSet()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
        forgetOpenedPreferences();

        const QString log = installDiagnosticsLog();
        QVERIFY(!log.isEmpty());
        qInfo("signed in");

        LocalLockController lock(std::make_shared<StoreLockPreferences>(), std::make_shared<FakeLocalAuthenticator>());
        tlmtest::runTask(lock.loadLocalLockSettings(QStringLiteral("acct-1")));
        tlmtest::runTask(lock.setParentPin(QStringLiteral("4826")));
        QVERIFY(lock.state().hasPin());

        const QString preferences = preferencesFilePath();
        QVERIFY(preferences.startsWith(home.path()));
        QVERIFY(QFileInfo::exists(preferences));
        for (const QString &file : {preferences, log}) {
            QCOMPARE(modeOf(file), mode_t(0600));
            QCOMPARE(modeOf(QFileInfo(file).path()), mode_t(0700));
        }
    }
};

QTEST_GUILESS_MAIN(TestHostFileModes)
#include "tst_file_modes.moc"
