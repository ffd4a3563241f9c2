/*
 * Exercises the preferences store against a real file in Qt's test location: file modes, refused
 * places, typed values, damaged content and removal. The opened store is shared by the whole
 * process, so init forgets it before deleting the file. Tests that need earlier content write raw
 * bytes first and open afterwards. A restart is imitated by forgetting the store and opening it
 * again. cleanup then undoes whatever a test did to the folder.
 */
#include "app/kit/preferences_store.h"
#include "platform/files/private_files.h"
#include "tests/support/another_users_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using tlmtest::modeOf;

namespace {

// absolutePath works on the text of the path and does not resolve links, so when a test has put a
// link here this still names the link, not its target.
QString preferencesFolder()
{
    return QFileInfo(preferencesFilePath()).absolutePath();
}

} // namespace

class TestPreferences : public QObject
{
    Q_OBJECT

private:
    // Writes raw bytes past the store, so a test can lay down entries that the setters would not
    // produce. QVERIFY returns from this helper only; the calling test runs on, already marked as
    // failed.
    static void writeFile(const QByteArray &bytes)
    {
        const QString path = preferencesFilePath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

private Q_SLOTS:
    // Has to come before any path is asked for: test mode turns QStandardPaths away from the
    // user's own locations.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        // Without this the store opened by the previous test would be handed out again, with its
        // values still in memory.
        forgetOpenedPreferences();
        // Where a test left a link at this path, the link goes and its target stays.
        QFile::remove(preferencesFilePath());
    }
    void cleanup()
    {
        setOwnerOverrideForTesting({});
        const QString folder = preferencesFolder();
        // The link is dealt with first because chown follows links and would change the target's
        // owner. When run as root, the folder may have been given to another user and is taken
        // back here.
        if (QFileInfo(folder).isSymLink())
            QFile::remove(folder);
        else if (::geteuid() == 0)
            ::chown(QFile::encodeName(folder).constData(), 0, 0);
        // Runs on every path, also after a link was removed and nothing stands at this name.
        ensurePrivateFolder(folder);
    }

    // The file holds the PIN's salt and hash: only the user may read it.
    void fileAndFolderArePrivate()
    {
        // Starting without a folder makes the modes below the result of this opening and saving,
        // not of an earlier test.
        QVERIFY(QDir(preferencesFolder()).removeRecursively());
        PreferencesStore *store = openPreferences();
        QVERIFY(store && store->canSave());
        QVERIFY(store->setString(QStringLiteral("tlm.pinSalt.u1"), QStringLiteral("AAAAAAAAAAAAAAAAAAAAAA==")));
        QCOMPARE(modeOf(preferencesFolder()), mode_t(0700));
        QCOMPARE(modeOf(preferencesFilePath()), mode_t(0600));
        // A second save is checked as well, since rewriting a file can give it a new mode.
        QVERIFY(store->setInt(QStringLiteral("tlm.pinAt.u1"), 1));
        QCOMPARE(modeOf(preferencesFilePath()), mode_t(0600));
    }

    // An installation from before, world-readable, keeps its values.
    void existingInstallationIsNarrowedInPlace()
    {
        // The stored form differs from the key in the code: tlm.locale with the value fr stands as
        // desktop.tlm.locale=String:fr, a prefix on the key and a type tag on the value.
        writeFile("[General]\ndesktop.tlm.locale=String:fr\n");
        QVERIFY(::chmod(QFile::encodeName(preferencesFilePath()).constData(), 0644) == 0);
        QVERIFY(::chmod(QFile::encodeName(preferencesFolder()).constData(), 0755) == 0);
        PreferencesStore *store = openPreferences();
        QVERIFY(store && store->canSave());
        QCOMPARE(store->getString(QStringLiteral("tlm.locale")), QStringLiteral("fr"));
        // No setter has run yet, so opening alone must have narrowed 0755 to 0700 and 0644 to
        // 0600.
        QCOMPARE(modeOf(preferencesFolder()), mode_t(0700));
        QCOMPARE(modeOf(preferencesFilePath()), mode_t(0600));
    }

    void refusedPlaceKeepsSettingsInMemory_data()
    {
        QTest::addColumn<QString>("place");
        QTest::newRow("folder is a link") << "folder link";
        QTest::newRow("file is a link") << "file link";
        QTest::newRow("folder of another owner, mode 0777") << "other owner";
    }
    void refusedPlaceKeepsSettingsInMemory()
    {
        QFETCH(QString, place);
        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        const QString folder = preferencesFolder();
        const QString victim = elsewhere.filePath(QStringLiteral("preferences.ini"));
        QFile file(victim);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep\n");
        file.close();
        if (place == u"folder link") {
            // A link cannot be made where a folder already stands.
            QVERIFY(QDir(folder).removeRecursively());
            QVERIFY(QFile::link(elsewhere.path(), folder));
        } else if (place == u"file link") {
            // init has deleted the file, so the name is free for the link.
            QVERIFY(QFile::link(victim, preferencesFilePath()));
        } else {
            QVERIFY(tlmtest::makeAnotherUsersFolder(folder));
        }

        PreferencesStore *store = openPreferences();
        // A refused place still gives a store, unlike an unreadable file, which gives null in
        // failedOpeningIsRetried.
        QVERIFY(store);
        QVERIFY(!store->canSave());
        QVERIFY(settingsCannotBeSaved());
        // The result says whether the value reached the disk, not whether it was taken: it is
        // false here, yet the next read returns "ab".
        QVERIFY(!store->setString(QStringLiteral("tlm.pinHash.u1"), QStringLiteral("ab")));
        QCOMPARE(store->getString(QStringLiteral("tlm.pinHash.u1")), QStringLiteral("ab"));
        QVERIFY(!store->removePreference(QStringLiteral("tlm.locale")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("keep\n"));
        // Only the read bits of group and others are compared. Had the target been narrowed to
        // 0600, the mask would give 0 instead of 0044.
        QCOMPARE(modeOf(victim) & 0044, mode_t(0044));
        if (place == u"other owner")
            QCOMPARE(modeOf(folder), mode_t(0777));
    }

    void typedValuesSurviveARestart()
    {
        PreferencesStore *store = openPreferences();
        QVERIFY(store);
        QVERIFY(store->setBool(QStringLiteral("tlm.helpSeen"), true));
        // Too large for 32 bits, whose signed limit is 2147483647, so a narrower type on the way
        // would change it.
        QVERIFY(store->setInt(QStringLiteral("tlm.pinAt.u1"), 1735689600123));
        QVERIFY(store->setString(QStringLiteral("tlm.locale"), QStringLiteral("fr")));
        // The value contains a space, a non-ASCII letter and the ':' and '=' that also separate
        // tag and key in the file.
        QVERIFY(store->setString(QStringLiteral("files_save_dir"), QStringLiteral("/home/a b/ñ:x=1")));
        QCOMPARE(store->getString(QStringLiteral("tlm.locale")), QStringLiteral("fr"));

        forgetOpenedPreferences();
        PreferencesStore *reopened = openPreferences();
        QVERIFY(reopened);
        QCOMPARE(reopened->getBool(QStringLiteral("tlm.helpSeen")), true);
        QCOMPARE(reopened->getInt(QStringLiteral("tlm.pinAt.u1")), 1735689600123);
        QCOMPARE(reopened->getString(QStringLiteral("tlm.locale")), QStringLiteral("fr"));
        QCOMPARE(reopened->getString(QStringLiteral("files_save_dir")), QStringLiteral("/home/a b/ñ:x=1"));
    }

    void wrongTypeOrAbsentGivesNone()
    {
        PreferencesStore *store = openPreferences();
        // Stored with the String tag, so getInt does not turn "5" into 5. A wrong type and an
        // absent key both read as nullopt.
        store->setString(QStringLiteral("tlm.idleMin.u1"), QStringLiteral("5"));
        QCOMPARE(store->getInt(QStringLiteral("tlm.idleMin.u1")), std::nullopt);
        QCOMPARE(store->getBool(QStringLiteral("tlm.idleMin.u1")), std::nullopt);
        QCOMPARE(store->getString(QStringLiteral("tlm.absent")), std::nullopt);
    }

    void damagedEntriesReadAsDefaults()
    {
        writeFile(QByteArray("\xff\xfe\x00garbage\n[General\n"
                             "desktop.tlm.a=Int:12x\n"
                             "desktop.tlm.b=Bool:maybe\n"
                             "desktop.tlm.c=Float:1.5\n"
                             "desktop.tlm.d=no tag\n"
                             "desktop.tlm.locale=String:de\n",
                             150));
        PreferencesStore *store = openPreferences();
        QVERIFY(store);
        // The number must fill the whole value: 12x is not read as 12.
        QCOMPARE(store->getInt(QStringLiteral("tlm.a")), std::nullopt);
        QCOMPARE(store->getBool(QStringLiteral("tlm.b")), std::nullopt);
        QCOMPARE(store->getString(QStringLiteral("tlm.c")), std::nullopt);
        QCOMPARE(store->getString(QStringLiteral("tlm.d")), std::nullopt);
        // Neither the unclosed section header nor the bad entries above cost the valid entry after
        // them.
        QCOMPARE(store->getString(QStringLiteral("tlm.locale")), QStringLiteral("de"));
        // The damaged file is still writable and reads back after a restart.
        QVERIFY(store->setBool(QStringLiteral("tlm.helpSeen"), true));
        forgetOpenedPreferences();
        QCOMPARE(openPreferences()->getBool(QStringLiteral("tlm.helpSeen")), true);
    }

    void oneOpeningPerProcess()
    {
        PreferencesStore *first = openPreferences();
        // Written behind the open store's back: the same pointer comes back and the new locale
        // stays unseen.
        writeFile("[General]\ndesktop.tlm.locale=String:ja\n");
        QCOMPARE(openPreferences(), first);
        QCOMPARE(first->getString(QStringLiteral("tlm.locale")), std::nullopt);
    }

    void failedOpeningIsRetried()
    {
        // A folder where the file belongs cannot be read as one.
        QVERIFY(QDir().mkpath(preferencesFilePath()));
        QVERIFY(!openPreferences());
        // A failure is not remembered as the process's opening: each call tries again, and the one
        // after the repair succeeds without forgetOpenedPreferences.
        QVERIFY(!openPreferences());
        QVERIFY(QDir(preferencesFilePath()).removeRecursively());
        writeFile("[General]\ndesktop.tlm.locale=String:ko\n");
        PreferencesStore *store = openPreferences();
        QVERIFY(store);
        QCOMPARE(store->getString(QStringLiteral("tlm.locale")), QStringLiteral("ko"));
    }

    void removeAbsentKeySucceeds()
    {
        PreferencesStore *store = openPreferences();
        store->setInt(QStringLiteral("tlm.pinFails.u1"), 2);
        QVERIFY(store->removePreference(QStringLiteral("tlm.never")));
        QCOMPARE(store->getInt(QStringLiteral("tlm.pinFails.u1")), 2);
        QVERIFY(store->removePreference(QStringLiteral("tlm.pinFails.u1")));
        QCOMPARE(store->getInt(QStringLiteral("tlm.pinFails.u1")), std::nullopt);
        // Reading again from the file shows that the removal was saved, not just made in memory.
        forgetOpenedPreferences();
        QCOMPARE(openPreferences()->getInt(QStringLiteral("tlm.pinFails.u1")), std::nullopt);
    }

    void accountKeyHasOnePointEachSide()
    {
        QCOMPARE(accountPreferenceKey(QStringLiteral("pinHash"), QStringLiteral("uid42")),
                 QStringLiteral("tlm.pinHash.uid42"));
    }
};

QTEST_GUILESS_MAIN(TestPreferences)
#include "tst_preferences.moc"
