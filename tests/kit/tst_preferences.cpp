#include "app/kit/preferences_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

class TestPreferences : public QObject
{
    Q_OBJECT

private:
    static void writeFile(const QByteArray &bytes)
    {
        const QString path = preferencesFilePath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        forgetOpenedPreferences();
        QFile::remove(preferencesFilePath());
    }

    void typedValuesSurviveARestart()
    {
        PreferencesStore *store = openPreferences();
        QVERIFY(store);
        QVERIFY(store->setBool(QStringLiteral("tlm.helpSeen"), true));
        QVERIFY(store->setInt(QStringLiteral("tlm.pinAt.u1"), 1735689600123));
        QVERIFY(store->setString(QStringLiteral("tlm.locale"), QStringLiteral("fr")));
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
        QCOMPARE(store->getInt(QStringLiteral("tlm.a")), std::nullopt);
        QCOMPARE(store->getBool(QStringLiteral("tlm.b")), std::nullopt);
        QCOMPARE(store->getString(QStringLiteral("tlm.c")), std::nullopt);
        QCOMPARE(store->getString(QStringLiteral("tlm.d")), std::nullopt);
        QCOMPARE(store->getString(QStringLiteral("tlm.locale")), QStringLiteral("de"));
        // The damaged file is still writable and reads back after a restart.
        QVERIFY(store->setBool(QStringLiteral("tlm.helpSeen"), true));
        forgetOpenedPreferences();
        QCOMPARE(openPreferences()->getBool(QStringLiteral("tlm.helpSeen")), true);
    }

    void oneOpeningPerProcess()
    {
        PreferencesStore *first = openPreferences();
        writeFile("[General]\ndesktop.tlm.locale=String:ja\n");
        QCOMPARE(openPreferences(), first);
        QCOMPARE(first->getString(QStringLiteral("tlm.locale")), std::nullopt);
    }

    void failedOpeningIsRetried()
    {
        // A folder where the file belongs cannot be read as one.
        QVERIFY(QDir().mkpath(preferencesFilePath()));
        QVERIFY(!openPreferences());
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
