// Self-update: version rules, the manifest reader, the throttled check, and
// installation against an HTTPS double on 127.0.0.1 with a stand-in
// installer that records its arguments.
#include "app/account/app_update_controller.h"
#include "app/account/lock_destinations.h"
#include "app/account/update_download_dialog.h"
#include "app/account/update_manifest.h"
#include "app/home/home_destinations.h"
#include "app/kit/versions.h"
#include "app/kit/language_choice.h"
#include "app/kit/navigator.h"
#include "app/kit/root_application.h"
#include "app/l10n/current_catalogue.h"
#include "platform/files/private_files.h"
#include "tests/support/another_users_folder.h"
#include "tests/support/run_task.h"
#include "tests/support/family/family_service_double.h"
#include "tests/support/family/family_tls_fixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QLabel>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// These are the hosts that the manifest reader is given in the table tests. The controller tests
// use their own list from options().
const QStringList kHosts{QStringLiteral("tarnevoltlumen.com"), QStringLiteral("dl.tarnevoltlumen.com")};
// "ab" 32 times makes 64 hex digits, the length of a SHA-256 digest. Rows that need a bad one cut
// or extend it.
const QString kDigest = QStringLiteral("ab").repeated(32);

QByteArray text(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Gives 64 lower-case hex digits; tests that want the other spelling raise the case themselves.
QString sha256Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// One row of the manifest table. An empty `keys` means that nothing usable was read; `sha256` is
// compared only when the "parent-windows" entry was kept.
struct ManifestRow {
    QByteArray text;
    QStringList keys;                 // entries kept, in any order
    std::optional<QString> sha256;    // digest of the "parent-windows" entry
};

} // namespace

// Needed for the type to serve as a test column. The macro specialises a global template, so it
// stands outside the unnamed namespace.
Q_DECLARE_METATYPE(ManifestRow)

class TestAccountUpdate : public QObject {
    Q_OBJECT

    std::unique_ptr<FamilyTlsFixture> mTls;
    // Built from the server configuration of mTls, which is declared earlier and so is destroyed
    // later.
    std::unique_ptr<FamilyServiceDouble> mSite;
    std::unique_ptr<QTemporaryDir> mTemp;
    QString mArgsFile;
    QByteArray mInstaller;
    // Exit codes are recorded here instead of ending the process. An empty list means that the
    // program would have gone on running.
    QList<int> mExitCodes;
    // The controller's clock reads this member, so a test moves time by changing it and need not
    // wait.
    QDateTime mNow;
    // The temporary path as it was before init redirects it. Each test's folder is made here;
    // otherwise every new one would be nested in the one before.
    QString mSystemTemp;

    // Ties a controller to this test: manifest from the double, time from mNow, and an exit that
    // is only noted. The callbacks refer to this object, and the installed version is copied into
    // its own.
    AppUpdateController::Options options(const QString &installed = QStringLiteral("1.0.0"))
    {
        AppUpdateController::Options o;
        o.manifestUrl = mSite->baseUrl() + QStringLiteral("/download/latest.json");
        // Only the numeric address is allowed. "localhost" reaches the same machine but is a
        // different host name, which badDownloadsStartNothing relies on.
        o.allowedHosts = {QStringLiteral("127.0.0.1")};
        o.ssl = QSslConfiguration::defaultConfiguration();
        // Replaces the list of authorities, so the double's certificate is accepted through the
        // fixture's authority and by no other.
        o.ssl.setCaCertificates({mTls->caCertificate()});
        o.clock = [this] { return mNow; };
        o.readInstalledVersion = [installed] { return std::pair<QString, QString>(installed, QStringLiteral("7")); };
        o.exitProcess = [this](int code) { mExitCodes.append(code); };
        return o;
    }
    // Replaces the manifest served by the double. With no digest the "sha256" key is left out
    // altogether, not written as an empty text.
    void publish(const QString &host, std::optional<QString> sha256, const QString &version = QStringLiteral("2.0.0"))
    {
        QJsonObject entry{{"version", version},
                          {"url", QStringLiteral("https://%1:%2/files/setup.exe").arg(host).arg(mSite->port())}};
        if (sha256)
            entry["sha256"] = *sha256;
        mSite->route("GET", "/download/latest.json", FamilyReply::json(QJsonObject{{"parent-windows", entry}}));
    }
    // Every file left in the temporary folder, by name, but the stand-in
    // installer's record of its arguments.
    QStringList leftFiles() const
    {
        QStringList names;
        QDirIterator it(mTemp->path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            // The prefix also covers the temporary name that the test installer writes to before
            // it renames its record.
            if (!it.fileName().startsWith(u"installer-args"))
                names.append(it.fileName());
        }
        // Sorted, because a directory iterator gives no fixed order and tests compare the whole
        // list.
        names.sort();
        return names;
    }
    // Download folders left in the temporary folder.
    QStringList leftFolders() const
    {
        QStringList names;
        QDirIterator it(mTemp->path(), QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            // The shared parent folder may stay after an update; a folder made for one download
            // may not.
            if (it.filePath() != AppUpdateController::installerFolder())
                names.append(it.fileName());
        }
        return names;
    }
    // The one installer the download left, with its path.
    QString installerPath() const
    {
        // The pattern does not match a name ending in ".part", so an unfinished download gives an
        // empty path.
        QDirIterator it(mTemp->path(), {QStringLiteral("*.exe")}, QDir::Files, QDirIterator::Subdirectories);
        return it.hasNext() ? it.next() : QString();
    }
    // The parent's way to install: the root shown, installUpdateWithFeedback
    // started on it; `result` is set when it ends.
    static QCoro::Task<void> installOnScreen(RootApplication &root, AppUpdateController &controller,
                                             std::optional<bool> &result)
    {
        // `result` stays empty while the installation runs, which is what tests poll. The
        // arguments are references held by the coroutine, so the caller's root, controller and
        // result must outlive it.
        root.resize(800, 600);
        root.show();
        result = co_await installUpdateWithFeedback(root.navigator(), &controller);
    }
    int installerRequests() const
    {
        int n = 0;
        for (const FamilyRequest &request : mSite->requests())
            n += request.path == u"/files/setup.exe";
        return n;
    }

private Q_SLOTS:
    void initTestCase()
    {
        mTls = std::make_unique<FamilyTlsFixture>();
        QVERIFY2(mTls->isValid(), qPrintable(mTls->errorText()));
        mSite = std::make_unique<FamilyServiceDouble>(mTls->serverConfiguration());
        QVERIFY(mSite->listen());
        mSystemTemp = QDir::tempPath();
    }
    void init()
    {
        // Assigning the new folder destroys the previous QTemporaryDir, which deletes that test's
        // files.
        mTemp = std::make_unique<QTemporaryDir>(mSystemTemp + QStringLiteral("/tst_account_update-XXXXXX"));
        QVERIFY(mTemp->isValid());
        // On Unix Qt takes its temporary path from this variable, so the controller's downloads
        // land in this test's folder, where leftFiles and leftFolders can see them.
        qputenv("TMPDIR", mTemp->path().toUtf8());
        // The record appears under this name by a rename, once it is complete. A test may
        // therefore read it as soon as it exists.
        mArgsFile = mTemp->filePath(QStringLiteral("installer-args.txt"));
        // Writes its arguments, one a line, then moves the file into place.
        mInstaller = "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + mArgsFile.toUtf8() + ".tmp' && mv '" + mArgsFile.toUtf8()
                     + ".tmp' '" + mArgsFile.toUtf8() + "'\n";
        mSite->routes().clear();
        mSite->clearRequests();
        mSite->route("GET", "/files/setup.exe", FamilyReply::raw(200, mInstaller, "application/octet-stream"));
        mExitCodes.clear();
        // A fixed start in UTC makes the results independent of the day and the time zone of the
        // run.
        mNow = QDateTime(QDate(2026, 6, 1), QTime(10, 0), Qt::UTC);
    }

    void versionParts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<qint64>>("parts");
        QTest::addColumn<bool>("valid");
        using P = QList<qint64>;
        QTest::newRow("plain") << "1.2.3" << P{1, 2, 3} << true;
        QTest::newRow("blanks around") << "  1.2.3 " << P{1, 2, 3} << true;
        QTest::newRow("pre-release suffix") << "1.2.3-rc1" << P{1, 2, 3} << true;
        QTest::newRow("build suffix") << "1.2.3+7" << P{1, 2, 3} << true;
        // Reading stops at the blank, so the words after it do not spoil the numbers: "2.0 beta"
        // gives 2 and 0.
        QTest::newRow("text after a blank") << "2.0 beta" << P{2, 0} << true;
        // One bad part rejects the whole text; the result is an empty list and not the parts read
        // so far.
        QTest::newRow("leading letter") << "v1.2" << P{} << false;
        QTest::newRow("two points in a row") << "1..2" << P{} << false;
        QTest::newRow("trailing point") << "1.2." << P{} << false;
        // The parts are readable but the version is not valid: at least one part must be above
        // zero, as "0.1" below shows.
        QTest::newRow("all zero") << "0.0" << P{0, 0} << false;
        QTest::newRow("zero then one") << "0.1" << P{0, 1} << true;
        QTest::newRow("empty") << "" << P{} << false;
        // Twenty digits exceed the largest signed 64-bit number, about 9.2 * 10^18. Such a part
        // must be refused, not wrapped round to some other value.
        QTest::newRow("part too long for 64 bits") << "99999999999999999999.1" << P{} << false;
        // QChar counts these as digits, so the reader must accept the ASCII digits alone.
        QTest::newRow("other script digits") << QString::fromUtf8("١.٢") << P{} << false;
    }
    void versionParts()
    {
        QFETCH(QString, text);
        QFETCH(QList<qint64>, parts);
        QFETCH(bool, valid);
        // The leading :: is needed because this slot has the same name as the function under test
        // and would hide it.
        QCOMPARE(::versionParts(text), parts);
        QCOMPARE(isValidVersion(text), valid);
    }

    void versionOrder_data()
    {
        QTest::addColumn<QString>("older");
        QTest::addColumn<QString>("newer");
        QTest::newRow("patch") << "1.2.3" << "1.2.4";
        // Parts compare as numbers: 10 is above 9, although as text "1.10" would sort before
        // "1.9".
        QTest::newRow("numeric, not text") << "1.9" << "1.10";
        QTest::newRow("missing part is 0") << "1.2" << "1.2.1";
        QTest::newRow("major beats minor") << "1.99.99" << "2.0";
        // "junk" has no parts while "0" has one. If missing parts were simply filled with zeros
        // the two would be equal, so unreadable text must be ranked below every readable version.
        QTest::newRow("unreadable is oldest") << "junk" << "0";
    }
    void versionOrder()
    {
        QFETCH(QString, older);
        QFETCH(QString, newer);
        QVERIFY(compareVersions(older, newer) < 0);
        // Both directions are checked, and each text against itself, because a comparison that is
        // right one way only would offer an older version as an update.
        QVERIFY(compareVersions(newer, older) > 0);
        QCOMPARE(compareVersions(older, older), 0);
    }
    void versionEquality()
    {
        QCOMPARE(compareVersions("1.2", "1.2.0"), 0);
        // The suffix takes no part in the order, so somebody running the beta of 2.0.0 is not
        // offered 2.0.0 itself.
        QCOMPARE(compareVersions("2.0.0-beta", "2.0.0"), 0);
        // Two unreadable texts are equal even when they differ, so neither counts as newer than
        // the other.
        QCOMPARE(compareVersions("", "x"), 0);
    }

    void manifestReader_data()
    {
        QTest::addColumn<ManifestRow>("row");
        const QString site = QStringLiteral("https://tarnevoltlumen.com/p.exe");
        // The extra "notes" key checks that unknown keys do no harm to an entry.
        const QJsonObject parent{{"version", "2.1.0"}, {"url", "https://dl.tarnevoltlumen.com/p.exe"},
                                 {"sha256", kDigest}, {"notes", "x"}};
        // This entry has no digest. It is still kept, because a missing digest is decided at
        // installation and not while reading.
        const QJsonObject child{{"version", "3.0"}, {"url", "https://tarnevoltlumen.com/c.exe"}};
        const QByteArray good = text({{"parent-windows", parent}, {"child-windows", child}});
        const QStringList both{"child-windows", "parent-windows"};
        // Puts the entry in question beside a good "child-lite" one. A row that loses the parent
        // must still keep the child, which shows that one bad entry does not spoil the manifest.
        auto parentOnly = [&](const QJsonValue &version, const QJsonValue &url, const QJsonValue &sha) {
            QJsonObject entry{{"version", version}, {"url", url}};
            if (!sha.isUndefined())
                entry["sha256"] = sha;
            return text({{"parent-windows", entry}, {"child-lite", child}});
        };
        const QStringList parentAndLite{"child-lite", "parent-windows"};
        const QStringList liteOnly{"child-lite"};
        QTest::newRow("good") << ManifestRow{good, both, kDigest};
        QTest::newRow("byte-order mark") << ManifestRow{"\xEF\xBB\xBF" + good, both, kDigest};
        QTest::newRow("upper-case digest is lowered")
            << ManifestRow{parentOnly("2", site, kDigest.toUpper()), parentAndLite, kDigest};
        // A digest of 63 digits cannot be a SHA-256. The entry survives without it, so the version
        // can still be announced, but badDownloadsStartNothing shows that such an entry is not
        // installed.
        QTest::newRow("63-digit digest is dropped, entry kept")
            << ManifestRow{parentOnly("2", site, kDigest.left(63)), parentAndLite, std::nullopt};
        QTest::newRow("digest with a non-hex digit")
            << ManifestRow{parentOnly("2", site, kDigest.left(63) + "g"), parentAndLite, std::nullopt};
        QTest::newRow("digest not a text") << ManifestRow{parentOnly("2", site, 12), parentAndLite, std::nullopt};
        QTest::newRow("http instead of https")
            << ManifestRow{parentOnly("2", "http://tarnevoltlumen.com/p.exe", kDigest), liteOnly, std::nullopt};
        // The host begins with a listed name but belongs to another domain, so hosts must be
        // matched whole and not by their beginning.
        QTest::newRow("host not on the list")
            << ManifestRow{parentOnly("2", "https://tarnevoltlumen.com.evil.example/p.exe", kDigest), liteOnly,
                           std::nullopt};
        // What stands before the @ is a user name; the real host comes after it. The check must
        // therefore use the parsed host and not search the address text.
        QTest::newRow("user info before the host")
            << ManifestRow{parentOnly("2", "https://tarnevoltlumen.com@evil.example/p.exe", kDigest), liteOnly,
                           std::nullopt};
        QTest::newRow("relative address") << ManifestRow{parentOnly("2", "/p.exe", kDigest), liteOnly, std::nullopt};
        QTest::newRow("url not a text") << ManifestRow{parentOnly("2", 5, kDigest), liteOnly, std::nullopt};
        QTest::newRow("invalid version") << ManifestRow{parentOnly("v2", site, kDigest), liteOnly, std::nullopt};
        QTest::newRow("zero version") << ManifestRow{parentOnly("0.0", site, kDigest), liteOnly, std::nullopt};
        // The JSON number 2 is not converted to the text "2"; an entry with a field of the wrong
        // type is dropped.
        QTest::newRow("version is a number") << ManifestRow{parentOnly(2, site, kDigest), liteOnly, std::nullopt};
        QTest::newRow("entry is not an object")
            << ManifestRow{text({{"parent-windows", "2.0"}, {"child-lite", child}}), liteOnly, std::nullopt};
        QTest::newRow("top level is an array") << ManifestRow{"[]", {}, std::nullopt};
        // Cutting the last byte removes the closing brace, which leaves the text almost complete
        // but no longer JSON.
        QTest::newRow("malformed JSON") << ManifestRow{good.left(good.size() - 1), {}, std::nullopt};
        QTest::newRow("empty text") << ManifestRow{"", {}, std::nullopt};
    }
    void manifestReader()
    {
        QFETCH(ManifestRow, row);
        const UpdateManifest manifest = parseUpdateManifest(QString::fromUtf8(row.text), kHosts);
        QStringList keys = manifest.keys();
        // The order of the keys is not part of what is promised, so they are sorted to match the
        // expected lists.
        keys.sort();
        QCOMPARE(keys, row.keys);
        if (manifest.contains("parent-windows"))
            QCOMPARE(manifest.value("parent-windows").sha256, row.sha256);
    }

    void checkIsThrottled()
    {
        AppUpdateController controller(options());
        mSite->route("GET", "/download/latest.json", FamilyReply::error(503, "busy"));
        // False here means that the manifest could not be read. The installed version and build
        // are known all the same, as the next lines check.
        QVERIFY(!tlmtest::runTask(controller.checkForUpdate()));
        QCOMPARE(controller.installedVersion(), QStringLiteral("1.0.0"));
        QCOMPARE(controller.buildNumber(), QStringLiteral("7"));
        publish("127.0.0.1", kDigest);
        QVERIFY(tlmtest::runTask(controller.checkForUpdate())); // a failed check does not throttle
        // Two requests: the failed one and the one after it, with no time passed in between.
        QCOMPARE(mSite->requests().size(), 2);
        QCOMPARE(controller.availableAppUpdate()->version, QStringLiteral("2.0.0"));
        // 6 * 3600 - 1 is 21,599 seconds, one short of the limit. The check still answers true,
        // from the manifest it has, and sends nothing.
        mNow = mNow.addSecs(6 * 3600 - 1);
        QVERIFY(tlmtest::runTask(controller.checkForUpdate()));
        QCOMPARE(mSite->requests().size(), 2);
        // At exactly 21,600 seconds the limit is over and the third request goes out.
        mNow = mNow.addSecs(1);
        QVERIFY(tlmtest::runTask(controller.checkForUpdate()));
        QCOMPARE(mSite->requests().size(), 3);
        // A manifest without usable entries keeps the old one.
        controller.clearLastCheck();
        // The value of "x" is a number and not an entry, so this manifest is well-formed but has
        // nothing to use.
        mSite->route("GET", "/download/latest.json", FamilyReply::json(QJsonObject{{"x", 1}}));
        QVERIFY(!tlmtest::runTask(controller.checkForUpdate()));
        QVERIFY(controller.availableAppUpdate());

        // The "t" value is the time in whole minutes. The clock now stands at 16:00 UTC on the
        // test's day, which gives 29672160; within a minute the address stays the same.
        QCOMPARE(QUrlQuery(controller.manifestRefreshUrl()).queryItemValue("t"),
                 QString::number(mNow.toMSecsSinceEpoch() / 60000));
    }

    // A home screen checks when it starts and again each time the app comes
    // back to the foreground, the six-hour limit holding.
    void homeChecksAtStartAndOnResume()
    {
        AppUpdateController controller(options());
        publish("127.0.0.1", kDigest);
        // Registers a start hook that refers to this local controller. The hooks are global, so
        // the one for the check is removed at the end, before the controller goes.
        registerUpdateDestinations(&controller);
        QWidget home;
        runHomeStartHooks(&home);
        QTRY_VERIFY(controller.availableAppUpdate()); // the start's check has ended
        QCOMPARE(mSite->requests().size(), 1);
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        mNow = mNow.addSecs(6 * 3600);
        // Six hours have passed by now, so only the kind of state change can hold a check back:
        // leaving the foreground must not start one.
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationHidden);
        QCOMPARE(mSite->requests().size(), 1); // within six hours, and not a resume
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        // The second request comes from the return to the foreground after the six hours; the
        // earlier return, inside the limit, added none.
        QTRY_COMPARE(mSite->requests().size(), 2);
        QCOMPARE(controller.availableAppUpdate()->version, QStringLiteral("2.0.0"));
        setHomeStartHook(QStringLiteral("updateCheck"), {});
    }

    // The child programs' versions are read afresh, past caches, at most
    // once a minute; the six-hour pause of the checks starts again.
    void childManifestRefreshedOncePerMinute()
    {
        AppUpdateController controller(options());
        publish("127.0.0.1", kDigest);
        tlmtest::runTask(controller.refreshChildAppManifest());
        QCOMPARE(mSite->requests().size(), 1);
        const FamilyRequest read = mSite->lastRequest();
        // At 10:00 UTC on the test's day the value is 29671800. It changes with every minute, so a
        // cache on the way cannot answer with an older copy.
        QCOMPARE(read.queryValue("t"), QString::number(mNow.toMSecsSinceEpoch() / 60000));
        QCOMPARE(read.header("Cache-Control"), QByteArray("no-cache"));
        QCOMPARE(read.header("Pragma"), QByteArray("no-cache"));
        QCOMPARE(controller.manifest().value("parent-windows").version, QStringLiteral("2.0.0"));
        // A refresh counts as a check, so the next ordinary one has to wait the full six hours
        // from here.
        QCOMPARE(controller.lastCheck(), std::optional<QDateTime>(mNow));
        // 59,999 ms is still inside the minute and sends nothing; the millisecond added below
        // completes it and lets the second request go.
        mNow = mNow.addMSecs(59999);
        tlmtest::runTask(controller.refreshChildAppManifest());
        QCOMPARE(mSite->requests().size(), 1);
        mNow = mNow.addMSecs(1);
        tlmtest::runTask(controller.refreshChildAppManifest());
        QCOMPARE(mSite->requests().size(), 2);
        // A failed read changes nothing and does not count as a refresh.
        mSite->route("GET", "/download/latest.json", FamilyReply::error(503, "busy"));
        mNow = mNow.addSecs(61);
        // This is the third request, and it fails. The versions read earlier must survive it.
        tlmtest::runTask(controller.refreshChildAppManifest());
        QCOMPARE(controller.manifest().value("parent-windows").version, QStringLiteral("2.0.0"));
        // Asked again with the clock unmoved, this sends a fourth request. Had the failed read
        // counted as a refresh, the total would have stayed at 3.
        tlmtest::runTask(controller.refreshChildAppManifest());
        QCOMPARE(mSite->requests().size(), 4);
    }

    void noUpdateForInvalidRunningVersion()
    {
        publish("127.0.0.1", kDigest);
        AppUpdateController controller(options(QStringLiteral("0.0")));
        // True says that the manifest was read, not that there is an update. The running version
        // "0.0" is not valid, so nothing is offered although 2.0.0 compares as higher.
        QVERIFY(tlmtest::runTask(controller.checkForUpdate()));
        QVERIFY(!controller.availableAppUpdate());
        QVERIFY(!tlmtest::runTask(controller.installUpdate()));
    }

    void goodInstallerIsStartedThenExits()
    {
        // Published in upper case while the computed digest is lower case, so the comparison
        // succeeds only if the reader has lowered it.
        publish("127.0.0.1", sha256Hex(mInstaller).toUpper());
        AppUpdateController controller(options());
        QList<qint64> progress;
        connect(&controller, &AppUpdateController::downloadProgress, this,
                [&](qint64 received, qint64) { progress.append(received); });
        QVERIFY(tlmtest::runTask(controller.checkForUpdate()));
        QVERIFY(tlmtest::runTask(controller.installUpdate()));
        // The program asks to exit exactly once, with code 0, and only after the installer was
        // started.
        QCOMPARE(mExitCodes, QList<int>{0});
        QVERIFY(!progress.isEmpty());
        QCOMPARE(progress.last(), qint64(mInstaller.size()));
        // One file under its final name: the ".part" name used during the download must be gone.
        QCOMPARE(leftFiles(), QStringList{"TarnevoltLumen-Parvale-Setup-2.0.0.exe"});
        // Private all the way: shared folder, this download's folder, and
        // the installer made executable only for its start.
        const QString installer = installerPath();
        // Mode 0700 gives access to this user alone, so no other user can exchange the file
        // between its check and its start.
        QCOMPARE(tlmtest::modeOf(AppUpdateController::installerFolder()), mode_t(0700));
        QCOMPARE(QFileInfo(installer).dir().dirName().left(9), QStringLiteral("download-"));
        QCOMPARE(tlmtest::modeOf(QFileInfo(installer).path()), mode_t(0700));
        QCOMPARE(tlmtest::modeOf(installer), mode_t(0700));
        // The installer runs as a process of its own, so its record may appear after installUpdate
        // has returned.
        QTRY_VERIFY(QFile::exists(mArgsFile));
        QFile args(mArgsFile);
        QVERIFY(args.open(QIODevice::ReadOnly));
        // Each argument stands on its own line. Skipping empty parts removes the one after the
        // last line break, and the rest must match in number and order.
        QCOMPARE(QString::fromUtf8(args.readAll()).split('\n', Qt::SkipEmptyParts),
                 AppUpdateController::installerArguments());
        QVERIFY(!controller.installing());
    }

    void badDownloadsStartNothing_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("withDigest");
        QTest::addColumn<int>("installerStatus");
        QTest::addColumn<bool>("truncated");
        QTest::addColumn<bool>("wrongDigest");
        // The digest belongs to the installer with one more byte, so the download itself succeeds
        // and the refusal comes from the comparison.
        QTest::newRow("wrong digest") << "127.0.0.1" << true << 200 << false << true;
        QTest::newRow("truncated download") << "127.0.0.1" << true << 200 << true << false;
        QTest::newRow("not found") << "127.0.0.1" << true << 404 << false << false;
        // Without a digest there is nothing to check the file against, so the installation is
        // refused before any download.
        QTest::newRow("no digest") << "127.0.0.1" << false << 200 << false << false;
        QTest::newRow("host not on the list") << "localhost" << true << 200 << false << false;
    }
    void badDownloadsStartNothing()
    {
        QFETCH(QString, host);
        QFETCH(bool, withDigest);
        QFETCH(int, installerStatus);
        QFETCH(bool, truncated);
        QFETCH(bool, wrongDigest);
        FamilyReply installer = FamilyReply::raw(installerStatus, mInstaller, "application/octet-stream");
        if (truncated)
            installer.withFault(FamilyReply::Fault::DropMidBody);
        mSite->route("GET", "/files/setup.exe", installer);
        const QString digest = wrongDigest ? sha256Hex(mInstaller + "x") : sha256Hex(mInstaller);
        publish(host, withDigest ? std::optional<QString>(digest) : std::nullopt);

        AppUpdateController controller(options());
        // For "localhost" the reader drops the only entry, so the check itself reports false. In
        // the other rows the manifest is good and the refusal comes later.
        QVERIFY(tlmtest::runTask(controller.checkForUpdate()) == (host == u"127.0.0.1"));
        QVERIFY(!tlmtest::runTask(controller.installUpdate()));
        // Also when asked directly, past the manifest reader.
        UpdateEntry entry{"2.0.0", QStringLiteral("https://%1:%2/files/setup.exe").arg(host).arg(mSite->port()),
                          withDigest ? std::optional<QString>(digest) : std::nullopt};
        // The entry is built by hand here, so the host and digest rules must hold in the
        // downloader as well and not just in the reader.
        QVERIFY(!tlmtest::runTask(controller.downloadAndRunInstaller(entry)));

        QVERIFY(mExitCodes.isEmpty());
        QCOMPARE(leftFiles(), QStringList{});
        QCOMPARE(leftFolders(), QStringList{});
        const bool downloads = host == u"127.0.0.1" && withDigest;
        // Where a download is allowed to begin there are two requests, one from installUpdate and
        // one from the direct call. A 404 and a cut-off reply count too, as the request was made.
        // The other rows ask for nothing.
        QCOMPARE(installerRequests(), downloads ? 2 : 0);
        // Gives an installer started by mistake 50 ms to leave its record, which the next line
        // would then find.
        QTest::qWait(50);
        QVERIFY(!QFile::exists(mArgsFile));
        QVERIFY(!controller.installing());
    }

    void unsafeVersionTextIsNotAFileName()
    {
        AppUpdateController controller(options());
        // The number before the hyphen reads as 1.0, so the parts alone would pass. The text also
        // becomes part of the file name, where "../" would lead out of the download folder.
        const UpdateEntry entry{"1.0-../../escape", mSite->baseUrl() + "/files/setup.exe", sha256Hex(mInstaller)};
        QVERIFY(!tlmtest::runTask(controller.downloadAndRunInstaller(entry)));
        // The refusal comes before the network is used at all.
        QCOMPARE(installerRequests(), 0);
    }

    void secondInstallWhileOneRunsDoesNothing()
    {
        publish("127.0.0.1", sha256Hex(mInstaller));
        mSite->route("GET", "/files/setup.exe",
                     FamilyReply::raw(200, mInstaller, "application/octet-stream").delayed(200));
        AppUpdateController controller(options());
        QVERIFY(tlmtest::runTask(controller.checkForUpdate()));
        // The task runs up to its first wait when it is created, so `installing` is already true
        // on the next line. The 200 ms delay of the reply keeps it that way for the second call.
        auto first = controller.installUpdate();
        QVERIFY(controller.installing());
        QVERIFY(!tlmtest::runTask(controller.installUpdate()));
        QTRY_VERIFY(!controller.installing());
        QCOMPARE(mExitCodes, QList<int>{0});
        QCOMPARE(installerRequests(), 1);
        // Waiting for the record lets the installer process finish before the next test deletes
        // the folder it writes to.
        QTRY_VERIFY(QFile::exists(mArgsFile));
    }

    void configurationFromEnvironment()
    {
        qputenv("TLM_UPDATE_MANIFEST_URL", "https://127.0.0.1:9/x/latest.json");
        qputenv("TLM_UPDATE_ALLOWED_HOSTS", " Example.TEST, ,dl.example.test");
        const AppUpdateController::Options o = AppUpdateController::defaultOptions();
        // Unset before the comparisons, because a failing one returns at once and would leave the
        // variables set for later tests.
        qunsetenv("TLM_UPDATE_MANIFEST_URL");
        qunsetenv("TLM_UPDATE_ALLOWED_HOSTS");
        QCOMPARE(o.manifestUrl, QStringLiteral("https://127.0.0.1:9/x/latest.json"));
        // The list is split at commas, blanks are trimmed, letters lowered, and the empty item
        // between the two commas is dropped.
        QCOMPARE(o.allowedHosts, (QStringList{"example.test", "dl.example.test"}));
        // Read after the variables were removed, so these are the built-in values.
        const AppUpdateController::Options builtIn = AppUpdateController::defaultOptions();
        QVERIFY(builtIn.manifestUrl.startsWith(u"https://") && builtIn.manifestUrl.endsWith(u"/latest.json"));
        QCOMPARE(builtIn.allowedHosts.size(), 4);
        for (const QString &host : builtIn.allowedHosts)
            QVERIFY(host.endsWith(QUrl(builtIn.manifestUrl).host()));
    }

    void abandonedDownloadLeavesNothing()
    {
        mSite->route("GET", "/files/setup.exe",
                     FamilyReply::raw(200, mInstaller, "application/octet-stream").delayed(2000));
        // Held by a pointer so that the test can destroy it in the middle of a download.
        auto controller = std::make_unique<AppUpdateController>(options());
        const UpdateEntry entry{"2.0.0", mSite->baseUrl() + "/files/setup.exe", sha256Hex(mInstaller)};
        auto running = controller->downloadAndRunInstaller(entry);
        QTRY_COMPARE(installerRequests(), 1);
        // The partial file exists as soon as the request is out, before any of the reply has
        // arrived; this is what has to be cleaned up.
        QCOMPARE(leftFiles(), QStringList{"TarnevoltLumen-Parvale-Setup-2.0.0.exe.part"});
        QDirIterator part(mTemp->path(), {QStringLiteral("*.part")}, QDir::Files, QDirIterator::Subdirectories);
        // Mode 0600: unchecked bytes are never executable while they are being received.
        QCOMPARE(tlmtest::modeOf(part.next()), mode_t(0600));
        controller.reset();
        // No waiting here: destroying the controller must have removed the file and its folder by
        // the time reset returns.
        QCOMPARE(leftFiles(), QStringList{});
        QCOMPARE(leftFolders(), QStringList{});
        QVERIFY(mExitCodes.isEmpty());
    }
    void cancelledDownloadLeavesNothing()
    {
        publish("127.0.0.1", sha256Hex(mInstaller));
        mSite->route("GET", "/files/setup.exe",
                     FamilyReply::raw(200, mInstaller, "application/octet-stream").delayed(2000));
        AppUpdateController controller(options());
        QVERIFY(tlmtest::runTask(controller.checkForUpdate()));
        std::optional<bool> result;
        // The coroutine reaches its variables through the lambda object, so `run` is a named local
        // that lives as long as the task.
        auto run = [&]() -> QCoro::Task<void> { result = co_await controller.installUpdate(); };
        auto running = run();
        QTRY_COMPARE(installerRequests(), 1);
        QCOMPARE(leftFiles(), QStringList{"TarnevoltLumen-Parvale-Setup-2.0.0.exe.part"});
        controller.cancelInstall();
        // A cancelled installation still ends its task with false, so a caller waiting for it is
        // not left hanging.
        QTRY_COMPARE(result, std::optional<bool>(false));
        QCOMPARE(leftFiles(), QStringList{});
        QVERIFY(mExitCodes.isEmpty());
        QVERIFY(!controller.installing());
    }

    // Attacks by another user or by a program running as the parent. In
    // each, nothing outside the private download folder is written and
    // nothing but the checked bytes runs; where the attack stops the
    // update, the parent sees the update's failure text and no file stays.
    void attacksOnTheDownload_data()
    {
        QTest::addColumn<QString>("attack");
        QTest::addColumn<bool>("installs");
        // In the first two rows the shared folder cannot be used, but the update can go round it
        // and still install. In the last three the download's own files were tampered with, so it
        // has to stop.
        QTest::newRow("shared folder of another user, 0777, link at the partial file's name")
            << "other owner" << true;
        QTest::newRow("shared folder is a link") << "folder link" << true;
        QTest::newRow("link planted at the partial file's name in the download folder") << "part link" << false;
        QTest::newRow("file swapped in the moment the download ends") << "swap file" << false;
        QTest::newRow("link swapped in the moment the download ends") << "swap link" << false;
    }
    void attacksOnTheDownload()
    {
        QFETCH(QString, attack);
        QFETCH(bool, installs);
        // Sends Qt's standard paths to test locations, so that choosing a language does not touch
        // the settings of whoever runs the tests.
        QStandardPaths::setTestModeEnabled(true);
        chooseLanguage(QStringLiteral("en"));
        const QString base = AppUpdateController::installerFolder();
        const QString partName = QStringLiteral("TarnevoltLumen-Parvale-Setup-2.0.0.exe.part");
        // What the attacker wants overwritten, and what it wants run.
        QTemporaryDir outside(mSystemTemp + QStringLiteral("/tst_account_update-outside-XXXXXX"));
        const QString victim = outside.filePath(QStringLiteral("victim"));
        QFile victimFile(victim);
        QVERIFY(victimFile.open(QIODevice::WriteOnly));
        victimFile.write("precious\n");
        victimFile.close();
        // This file appears if the wrong program runs. Its name does not start with
        // "installer-args", so leftFiles would report it as well.
        const QString marker = mTemp->filePath(QStringLiteral("evil-ran"));
        const QByteArray evil = "#!/bin/sh\ntouch '" + marker.toUtf8() + "'\n";
        const QString evilCopy = outside.filePath(QStringLiteral("evil.exe"));
        QFile evilFile(evilCopy);
        QVERIFY(evilFile.open(QIODevice::WriteOnly));
        evilFile.write(evil);
        evilFile.close();
        // Qt writes these flags as hex digits for owner, user, group and others: 0x7755 is rwx for
        // the first two and r-x for the rest.
        QVERIFY(evilFile.setPermissions(QFileDevice::Permissions(0x7755)));

        AppUpdateController::Options o = options();
        if (attack == u"other owner") {
            QVERIFY(tlmtest::makeAnotherUsersFolder(base));
            // The link waits under the name that a partial file would have directly in the shared
            // folder. Opening it for writing would overwrite the victim.
            QVERIFY(QFile::link(victim, base + QLatin1Char('/') + partName));
        } else if (attack == u"folder link") {
            QVERIFY(QFile::link(outside.path(), base));
        } else if (attack == u"part link") {
            // The hook gets the path of the partial file just before it is created, so the link is
            // already in place when the download tries to open it.
            o.beforeDownload = [victim](const QString &part) { QVERIFY(QFile::link(victim, part)); };
        } else {
            const bool asLink = attack == u"swap link";
            // Captured by value, since `asLink` ends with this branch while the hook runs later,
            // during the installation.
            o.beforeStart = [evil, evilCopy, asLink](const QString &installer) {
                // The checked file is removed and another put under the same name, so a start that
                // trusted the name alone would run the wrong program.
                QVERIFY(QFile::remove(installer));
                if (asLink) {
                    QVERIFY(QFile::link(evilCopy, installer));
                    return;
                }
                QFile swapped(installer);
                QVERIFY(swapped.open(QIODevice::WriteOnly));
                swapped.write(evil);
                swapped.close();
                // 0x7700 is rwx for this user and nothing for others, the same mode as a genuine
                // installer, so the mode alone cannot give the exchange away.
                QVERIFY(swapped.setPermissions(QFileDevice::Permissions(0x7700)));
            };
        }
        publish("127.0.0.1", sha256Hex(mInstaller));
        AppUpdateController controller(o);
        QVERIFY(tlmtest::runTask(controller.checkForUpdate()));
        RootApplication root;
        std::optional<bool> result;
        auto running = installOnScreen(root, controller, result);
        QTRY_VERIFY(result);
        // The pretended folder owner is dropped before the checks, since a failing one returns at
        // once and would leave it set for later tests.
        setOwnerOverrideForTesting({});

        QCOMPARE(*result, installs);
        QCOMPARE(mExitCodes.size(), installs ? 1 : 0);
        QVERIFY(victimFile.open(QIODevice::ReadOnly));
        // Holds for every row: whether the update went through or not, no write may have followed
        // a link to this file.
        QCOMPARE(victimFile.readAll(), QByteArray("precious\n"));
        if (installs) {
            // The checked bytes ran, from a private folder of this user.
            QTRY_VERIFY(QFile::exists(mArgsFile));
            const QString installer = installerPath();
            // The installer must have come from a folder outside the shared one, which in these
            // rows belongs to another user or is a link.
            QVERIFY(!installer.startsWith(base + QLatin1Char('/')));
            QCOMPARE(tlmtest::modeOf(QFileInfo(installer).path()), mode_t(0700));
            QFile ran(installer);
            QVERIFY(ran.open(QIODevice::ReadOnly));
            QCOMPARE(ran.readAll(), mInstaller);
        } else {
            auto *snack = root.findChild<QLabel *>(QStringLiteral("snackBarText"));
            QVERIFY(snack);
            // The language was fixed to English above, so the text in the snack bar and the one
            // from the catalogue are in the same language.
            QCOMPARE(snack->text(), currentTexts().appUpdateFailed());
            QCOMPARE(leftFiles(), QStringList{});
            QCOMPARE(leftFolders(), QStringList{});
        }
        // Gives a wrongly started program time to create its marker before its absence is taken as
        // proof.
        QTest::qWait(50);
        QVERIFY(!QFile::exists(marker));
        if (attack == u"other owner") {
            // The mode is still 0777, so the update left the other user's folder as it found it
            // and did not try to take it over.
            QCOMPARE(tlmtest::modeOf(base), mode_t(0777));
            ::chown(QFile::encodeName(base).constData(), ::geteuid(), ::getegid());
        }
    }

    // The download as the parent sees it: a dialog whose bar fills up, or
    // a cancel button that stops it without a failure message.
    void downloadOnScreen_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("completes and starts the installer") << false;
        QTest::newRow("cancel stops it quietly") << true;
    }
    void downloadOnScreen()
    {
        QFETCH(bool, cancel);
        QStandardPaths::setTestModeEnabled(true);
        chooseLanguage(QStringLiteral("en"));
        // Large enough to arrive in several pieces.
        mInstaller += "# " + QByteArray(512 * 1024, 'x') + "\n";
        // Computed after the padding was added, or the digest would not match. The padding is a
        // single shell comment line, so the installer still runs as before.
        publish("127.0.0.1", sha256Hex(mInstaller));
        FamilyReply reply = FamilyReply::raw(200, mInstaller, "application/octet-stream");
        // Only the cancel row is held back for two seconds, which leaves time to press the button
        // before the download can finish.
        mSite->route("GET", "/files/setup.exe", cancel ? reply.delayed(2000) : reply);
        AppUpdateController controller(options());
        QVERIFY(tlmtest::runTask(controller.checkForUpdate()));
        RootApplication root;
        std::optional<bool> result;
        auto running = installOnScreen(root, controller, result);
        QTRY_VERIFY(root.findChild<QProgressBar *>(QStringLiteral("updateProgress")));
        auto *bar = root.findChild<QProgressBar *>(QStringLiteral("updateProgress"));
        int highest = bar->value();
        // The download may already have filled the bar while it was looked for.
        bool full = bar->maximum() > 0 && bar->value() == bar->maximum();
        connect(bar, &QProgressBar::valueChanged, this, [&, bar](int value) {
            highest = std::max(highest, value);
            // A maximum of 0 is Qt's busy bar without a known length. Without the first condition
            // its value 0 would equal its maximum and count as full.
            full = full || (bar->maximum() > 0 && value == bar->maximum());
        });
        if (cancel) {
            // The cancel is pressed only when the double has seen the request, so it stops a
            // download that is really under way.
            QTRY_COMPARE(installerRequests(), 1);
            QTest::mouseClick(root.findChild<QPushButton *>(QStringLiteral("cancelButton")), Qt::LeftButton);
        }
        QTRY_VERIFY(result);
        QCOMPARE(*result, !cancel);
        // The bar has to reach its end exactly when the update completes; a cancelled one must not
        // be shown as full.
        QCOMPARE(full, !cancel);
        QCOMPARE(mExitCodes.size(), cancel ? 0 : 1);
        QCOMPARE(leftFiles().size(), cancel ? 0 : 1);
        // The dialog must close in both rows, and it may do so a little after the result is known,
        // hence the polling.
        QTRY_VERIFY(!root.findChild<QWidget *>(QStringLiteral("updateDownloadDialog")));
        // A cancelled download is no failure to report.
        QVERIFY(!root.findChild<QWidget *>(QStringLiteral("snackBar")));
    }
};

QTEST_MAIN(TestAccountUpdate)
#include "tst_update.moc"
