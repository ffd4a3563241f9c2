#pragma once

#include "app/account/clock.h"
#include "app/account/update_manifest.h"

#include <QDateTime>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

class QNetworkAccessManager;

// The self-update of this program: reads the update manifest (at most every
// 6 hours for the automatic checks), offers this program's newer release,
// and installs it: download into a private folder made for this download,
// SHA-256 check of the closed file right before it starts, detached start
// of the installer with its silent-install arguments, then exit. Nothing
// downloaded is run, made executable, or kept unless its digest matched.
//
// Its waits end with it: when it is destroyed, a running check or download
// is abandoned (the partial file removed) and never resumes.
class AppUpdateController : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::hours kCheckInterval{6};
    static constexpr std::chrono::seconds kManifestTimeout{20};
    static constexpr std::chrono::seconds kDownloadTimeout{300};

    struct Options {
        QString manifestUrl;         // config::updateManifestUrl()
        QStringList allowedHosts;    // config::updateAllowedHosts()
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        Clock clock = systemClock();
        // The program's own version and build number.
        std::function<std::pair<QString, QString>()> readInstalledVersion;
        // Ends the process after the installer started.
        std::function<void(int)> exitProcess;
        // For tests that attack the download: called with the partial
        // file's path once its private folder is made, and with the
        // installer's path after the download, before the last check.
        std::function<void(const QString &partPath)> beforeDownload;
        std::function<void(const QString &installerPath)> beforeStart;
    };

    // Options from the configuration, the application's version and a
    // normal exit of the event loop.
    static Options defaultOptions();

    explicit AppUpdateController(Options options, QObject *parent = nullptr);
    ~AppUpdateController() override;

    QString installedVersion() const { return mInstalledVersion; }
    QString buildNumber() const { return mBuildNumber; }
    const UpdateManifest &manifest() const { return mManifest; }
    bool installing() const { return mInstalling; }
    std::optional<QDateTime> lastCheck() const { return mLastCheck; }
    void clearLastCheck() { mLastCheck.reset(); }

    // This program's entry when it is newer than the running version.
    std::optional<UpdateEntry> availableAppUpdate() const;

    // True when a usable manifest is at hand afterwards: fresh from the site
    // or read less than 6 hours ago.
    QCoro::Task<bool> checkForUpdate();
    // The manifest read afresh for the child programs' versions (no cache,
    // at most once a minute, 10 s at most); failures change nothing.
    QCoro::Task<> refreshChildAppManifest();
    // Installs availableAppUpdate(); false when there is none, one is being
    // installed, or any step failed. On success the process ends.
    QCoro::Task<bool> installUpdate();
    QCoro::Task<bool> downloadAndRunInstaller(UpdateEntry entry);
    // Stops a running installer download: the installation yields false,
    // nothing is started and no file stays behind.
    void cancelInstall();

    // The manifest address with "t" = now in whole minutes since the epoch,
    // so caches between here and the site answer afresh.
    QUrl manifestRefreshUrl() const;

    // "TarnevoltLumen-update" in the system's temporary folder. Each
    // download gets a new private folder in it; when it is a link or
    // another user's, a new private "TarnevoltLumen-update-XXXXXX" beside it.
    static QString installerFolder();
    static QString makeDownloadFolder();
    static QStringList installerArguments();

Q_SIGNALS:
    void changed();
    // Bytes of the installer received so far, of total (-1 when unknown).
    void downloadProgress(qint64 received, qint64 total);

private:
    QCoro::Task<std::optional<QByteArray>> fetchManifest(QUrl url, bool uncached, std::chrono::milliseconds timeout);
    QDateTime now() const { return mOptions.clock(); }

    Options mOptions;
    QNetworkAccessManager *mNetwork;
    QString mInstalledVersion;
    QString mBuildNumber;
    UpdateManifest mManifest;
    bool mInstalling = false;
    std::optional<QDateTime> mLastCheck;
    std::optional<QDateTime> mLastManifestRefresh;
};

// The process's update controller with the default options, created at
// first use and owned by the application object. UI thread only.
AppUpdateController &appUpdateController();
