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
    // The security page's rows have no place for them: the auto-lock row
    // says "Off" for no idle lock.
    "appLockNotWhenIdle", "lockAutoLockOffHint",
    // System authentication on a phone (face, fingerprint, screen lock code):
    // this desktop app offers none of them.
    "accountSecurityFaceIdFingerprint", "lockBiometricPrivacyNote", "lockNoBiometricSetUp",
    "lockMethodScreenLockCode",
    // Twins of rows the screens read, with the same texts: webFilterTitle,
    // commonOff, permissionNotifications.
    "webFilterLabel", "componentStateOff", "homeNotifications",
    // Texts that no screen shows yet.
    "commonAppWord", "commonError", "commonNoDataYet", "deviceRemoveOldHowTo",
    "familyChildCount", "familyCode", "reportsTitle", "locationTitle", "remoteConnectFailedShort",
    "uninstallProtectionTitle", "uninstallAllowedState", "componentStateActive", "permissionLockScreen",
    "healthHowToFix", "scheduleTemplateSlots",
    "rulesGameAndAppFilter", "rulesAlwaysAllow", "dailyLogTitle", "familyViewOnlyNotice",
    "familyRoleFullHint", "deviceChooseChildAndDevice", "devicePairingStart", "requestsAsksForMore",
    "limitDailyMaximum", "scheduleDeleteSlotConfirm", "screenshotsEveryMinutesInformed", "liveViewOnlyNoControl",
    "liveTouchControlHelp", "liveFitToScreen", "liveCameraAndMicrophone", "deviceLockDevice",
    "childPickerTitle", "removalHowToTitle",
    "scheduleSchoolHours", "scheduleNewTimeSlot", "scheduleEditTimeSlot", "rulesLimitSlashDay", "alertWhenTurnedOn",
    "familyInviteOrUseCode", "familyMemberDisplayName", "familyViewOnlyBanner", "webFilterAllowedSites",
    "deviceDevicesTitle",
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
