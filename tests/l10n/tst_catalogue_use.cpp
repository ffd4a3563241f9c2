// Every catalogue row is read by the app, but for the rows named below:
// each has no place on any screen or waits for a screen to show it. A row
// that a change leaves unread, or one of these that a screen starts to
// show, makes this fail, so the list stays what it says.
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// Rows no screen shows, grouped by why.
const QStringList kUnread{
    // The security page's auto-lock is a row with a minutes dialog, not a
    // switch that a "when off" hint could explain.
    "lockAutoLockOffHint",
    // System authentication on a phone (face, fingerprint, screen lock code):
    // this desktop app offers none of them.
    "accountSecurityFaceIdFingerprint", "lockBiometricPrivacyNote", "lockNoBiometricSetUp",
    "lockMethodScreenLockCode",
    // Twins and taken places: the row named after each stands there.
    "webFilterLabel",                  // webFilterTitle
    "componentStateOff",               // commonOff
    "homeNotifications",               // permissionNotifications
    "webFilterAllowedSites",           // the allow-only table's "listTitle"
    "locationTitle",                   // the location table's "title"
    "familyMemberDisplayName",         // familyDisplayName, in the member name dialog
    "requestsAsksForMore",             // requestAskingMore, on request cards and the request issue
    "deviceLockDevice",                // deviceLockNow on the lock button
    "alertWhenTurnedOn",               // powerAlertWhenOn, in the power alerts sheet
    "rulesLimitSlashDay",              // rulesLimitPerDay, in the rule summary
    "scheduleSchoolHours",             // schedulePresetSchool, the fourth preset
    "childPickerTitle",                // deviceAddForWhichChild, over the add-device child list
    "deviceDevicesTitle",              // deviceChildrenAndDevices, over the rail's devices
    "remoteConnectFailedShort",        // remoteConnectFailed, the failed remote session's title
    "familyRoleFullHint",              // familyRoleFullDescription, on the full role's card
    "removalHowToTitle",               // uninstallCodeTitle, over the password screen's removal row
    "devicePairingStart",              // deviceAdd, the no-devices view's button
    "limitDailyMaximum",               // rulesDefaultPerDay, over the weekly editor's default
    "rulesGameAndAppFilter",           // rulesTurnOnAppFilter, the app rules switch
    "dailyLogTitle", "reportsTitle",   // the report pages carry the child's name in their titles
    // Time slots are edited in place on their cards: no dialog adds or
    // edits one, a delete needs no confirmation, no preset adds several.
    "scheduleNewTimeSlot", "scheduleEditTimeSlot", "scheduleDeleteSlotConfirm", "scheduleTemplateSlots",
    // No screen has an uninstall-protection row or component states (the
    // iPhone protection card says uninstallBlockedState or
    // uninstallNotProtectedState), and the child program reports no
    // lock-screen permission.
    "uninstallProtectionTitle", "uninstallAllowedState", "componentStateActive", "permissionLockScreen",
    // No screen counts the children or shows a family code (the invite code
    // stands alone in its sheet).
    "familyChildCount", "familyCode",
    // Common words: failures show their own text, empty states have their
    // own rows.
    "commonError", "commonNoDataYet",
    // The remote view has no view-only mode, no touch help and no fit
    // switch (the picture always fits); the camera screen has its own title.
    "liveViewOnlyNoControl", "liveTouchControlHelp", "liveFitToScreen", "liveCameraAndMicrophone",
};

// The program's own sources: the app's folders but the catalogue's data,
// and the host.
QString programSources()
{
    QString all;
    for (const char *root : {TLM_APP_SOURCE_DIR, TLM_HOST_SOURCE_DIR}) {
        QDirIterator files(QString::fromUtf8(root), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly))
                all += QString::fromUtf8(file.readAll()) + QLatin1Char('\n');
        }
    }
    return all;
}

} // namespace

class TestCatalogueUse : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void unreadRowsAreTheNamedOnes()
    {
        QFile english(QStringLiteral(TLM_L10N_TEXTS "/en.json"));
        QVERIFY(english.open(QIODevice::ReadOnly));
        const QJsonObject entries = QJsonDocument::fromJson(english.readAll()).object().value("entries").toObject();
        QVERIFY(entries.size() > 100);
        const QString sources = programSources();
        // Every identifier the program's code spells.
        QSet<QString> words;
        static const QRegularExpression identifier(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
        for (auto it = identifier.globalMatch(sources); it.hasNext();)
            words.insert(it.next().captured());
        QStringList unread;
        for (auto it = entries.begin(); it != entries.end(); ++it)
            if (!words.contains(it.key()))
                unread << it.key();
        QStringList expected = kUnread;
        unread.sort();
        expected.sort();
        for (const QString &row : kUnread)
            QVERIFY2(entries.contains(row), qPrintable(row + QStringLiteral(" is no row of the catalogue")));
        QCOMPARE(unread, expected);
    }
};

QTEST_GUILESS_MAIN(TestCatalogueUse)
#include "tst_catalogue_use.moc"
