/*
 * Fetches the update manifest, compares its entry for this program with the installed version, and
 * downloads and starts the installer. checkForUpdate and refreshChildAppManifest both go through
 * fetchManifest and replace mManifest only with a non-empty result, so a failed read keeps the
 * earlier one. availableAppUpdate reads that manifest, and installUpdate passes its entry to
 * downloadAndRunInstaller. The changed signal tells listeners when the version, manifest or
 * installing flag may have moved.
 */
#include "app/account/app_update_controller.h"

#include "app/account/installer_download.h"
#include "app/kit/versions.h"
#include "app/l10n/parent_windows_client_kind.h"
#include "app/service/config.h"
#include "platform/files/private_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QProcess>
#include <QSslCertificate>
#include <QRegularExpression>
#include <QUrlQuery>

#include <qcoro/qcorosignal.h>

#include <cstdio>
#include <fcntl.h>

namespace {

// A version that is safe inside a file name: no separators, no "..".
bool isFileNameSafe(const QString &version)
{
    static const QRegularExpression safe(QStringLiteral("\\A[0-9A-Za-z][0-9A-Za-z._+-]*\\z"));
    return safe.match(version).hasMatch() && !version.contains(QLatin1String(".."));
}

} // namespace

// The clock keeps its default and the two download hooks stay empty, which the callers test for.
// The build number is an empty string here.
AppUpdateController::Options AppUpdateController::defaultOptions()
{
    Options options;
    options.manifestUrl = config::updateManifestUrl();
    options.allowedHosts = config::updateAllowedHosts();
    // A local download site (the stand-in) with its own root, beside the system's.
    const QList<QSslCertificate> extra = QSslCertificate::fromData(config::updateExtraRootPem(), QSsl::Pem);
    if (!extra.isEmpty())
        options.ssl.setCaCertificates(options.ssl.caCertificates() + extra);
    options.readInstalledVersion = [] {
        return std::pair<QString, QString>(QCoreApplication::applicationVersion(), QString());
    };
    options.exitProcess = [](int code) { QCoreApplication::exit(code); };
    return options;
}

AppUpdateController::AppUpdateController(Options options, QObject *parent)
    : QObject(parent), mOptions(std::move(options)), mNetwork(new QNetworkAccessManager(this))
{
}

// QObject's own cleanup of children knows nothing of this dependency, so the downloads are deleted
// here, while mNetwork still exists.
AppUpdateController::~AppUpdateController()
{
    // Downloads abort their replies, which the network manager must outlive.
    qDeleteAll(findChildren<InstallerDownload *>(Qt::FindDirectChildrenOnly));
}

std::optional<UpdateEntry> AppUpdateController::availableAppUpdate() const
{
    const QString key = parentWindowsClientKind();
    const auto it = mManifest.constFind(key);
    if (key.isEmpty() || it == mManifest.cend())
        return std::nullopt;
    // Only a strictly newer release counts: with 2.1.0 installed, an entry for 2.1.0 or 2.0.9
    // yields nothing. An installed version that isn't valid yields nothing either.
    if (isValidVersion(mInstalledVersion) && compareVersions(it->version, mInstalledVersion) > 0)
        return *it;
    return std::nullopt;
}

QCoro::Task<std::optional<QByteArray>> AppUpdateController::fetchManifest(QUrl url, bool uncached,
                                                                          std::chrono::milliseconds timeout)
{
    if (url.scheme() != u"https")
        co_return std::nullopt;
    QNetworkRequest request(url);
    request.setSslConfiguration(mOptions.ssl);
    if (uncached) {
        request.setRawHeader("Cache-Control", "no-cache");
        request.setRawHeader("Pragma", "no-cache");
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    }
    // Redirects aren't followed, so the manifest comes from the requested address alone; a 301 or
    // 302 ends in the status test below, which accepts only 200.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QPointer<QNetworkReply> reply = mNetwork->get(request);
    // Never resumes when this controller (and with it the reply) is gone.
    const auto finished = co_await qCoro(reply.data(), &QNetworkReply::finished, timeout);
    if (!reply)
        co_return std::nullopt;
    // Deletion waits for the event loop, so the reply can still be aborted or read below, and each
    // later return is covered.
    reply->deleteLater();
    if (!finished) {
        reply->abort();
        co_return std::nullopt;
    }
    if (reply->error() != QNetworkReply::NoError
        || reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
        co_return std::nullopt;
    co_return reply->readAll();
}

QCoro::Task<bool> AppUpdateController::checkForUpdate()
{
    if (mInstalledVersion.isEmpty()) {
        if (mOptions.readInstalledVersion) {
            const auto [version, build] = mOptions.readInstalledVersion();
            // An empty version is not stored, so the next check asks for it again.
            if (!version.isEmpty()) {
                mInstalledVersion = version;
                mBuildNumber = build;
            }
        }
        Q_EMIT changed();
    }
    // Six hours are 21,600,000 ms: after a good read at 08:00, a call at 13:59 returns true
    // without a request and one at 14:00 fetches again. mLastCheck moves only on success, so a
    // failed check may be repeated at once.
    if (mLastCheck && mLastCheck->msecsTo(now()) < std::chrono::milliseconds(kCheckInterval).count())
        co_return true;
    const std::optional<QByteArray> body = co_await fetchManifest(
        QUrl(mOptions.manifestUrl), false, std::chrono::duration_cast<std::chrono::milliseconds>(kManifestTimeout));
    if (!body)
        co_return false;
    // Malformed UTF-8 is replaced, not rejected.
    UpdateManifest manifest = parseUpdateManifest(QString::fromUtf8(*body), mOptions.allowedHosts);
    if (manifest.isEmpty())
        co_return false;
    mManifest = std::move(manifest);
    mLastCheck = now();
    Q_EMIT changed();
    co_return true;
}

QCoro::Task<> AppUpdateController::refreshChildAppManifest()
{
    // Counts from the last successful refresh, so a failure doesn't start the one-minute pause.
    if (mLastManifestRefresh && mLastManifestRefresh->msecsTo(now()) < 60 * 1000)
        co_return;
    QPointer<AppUpdateController> self(this);
    const std::optional<QByteArray> body = co_await fetchManifest(manifestRefreshUrl(), true, std::chrono::seconds(10));
    if (!self || !body)
        co_return;
    UpdateManifest manifest = parseUpdateManifest(QString::fromUtf8(*body), mOptions.allowedHosts);
    if (manifest.isEmpty())
        co_return;
    mManifest = std::move(manifest);
    // A refresh also counts as a check: after one at 10:00, checkForUpdate sends no request before
    // 16:00.
    mLastCheck = now();
    mLastManifestRefresh = now();
    Q_EMIT changed();
}

QCoro::Task<bool> AppUpdateController::installUpdate()
{
    const std::optional<UpdateEntry> entry = availableAppUpdate();
    if (!entry || mInstalling)
        co_return false;
    // Set before the first wait, so a second call during the download returns false. The entry is
    // passed by value, so a manifest replaced meanwhile doesn't change what is being installed.
    mInstalling = true;
    Q_EMIT changed();
    const bool result = co_await downloadAndRunInstaller(*entry);
    mInstalling = false;
    Q_EMIT changed();
    co_return result;
}

QCoro::Task<bool> AppUpdateController::downloadAndRunInstaller(UpdateEntry entry)
{
    // An installer is only run after its digest has been checked.
    if (!entry.sha256)
        co_return false;
    // This method is public and may get an entry that didn't come from availableAppUpdate, so the
    // address is checked here. The version becomes part of a path, so it must not contain a
    // separator.
    if (!isAllowedUpdateUrl(entry.url, mOptions.allowedHosts) || !isFileNameSafe(entry.version))
        co_return false;
    const QString folder = makeDownloadFolder();
    if (folder.isEmpty())
        co_return false;
    const QString target = folder + QStringLiteral("/TarnevoltLumen-Parvale-Setup-") + entry.version + QStringLiteral(".exe");
    const QString part = target + QStringLiteral(".part");
    if (mOptions.beforeDownload)
        mOptions.beforeDownload(part);

    // Being a direct child of the controller is what lets cancelInstall and the destructor find
    // the download.
    auto *download = new InstallerDownload(mNetwork, QUrl(entry.url), part, *entry.sha256, mOptions.ssl,
                                           std::chrono::duration_cast<std::chrono::milliseconds>(kDownloadTimeout), this);
    connect(download, &InstallerDownload::progress, this, &AppUpdateController::downloadProgress);
    download->start();
    // Never resumes when this controller (and with it the download) is gone.
    const std::optional<bool> ok = co_await qCoro(download, &InstallerDownload::finished);
    download->deleteLater();
    if (!ok || !*ok) {
        removePrivateFolder(folder);
        co_return false;
    }
    // The checked file is the one that runs: it is renamed only where
    // nothing stands, checked again once closed, and made executable only
    // then. Any failure leaves nothing behind.
    const bool placed = ::renameat2(AT_FDCWD, QFile::encodeName(part).constData(), AT_FDCWD,
                                    QFile::encodeName(target).constData(), RENAME_NOREPLACE)
                        == 0;
    if (placed && mOptions.beforeStart)
        mOptions.beforeStart(target);
    // Evaluated left to right, so the file is checked only if the rename worked and started only
    // if the check passed.
    if (!placed || !InstallerDownload::checkAndMakeExecutable(target, *entry.sha256)
        || !QProcess::startDetached(target, installerArguments(), folder)) {
        removePrivateFolder(folder);
        co_return false;
    }
    // With the default options this only asks the event loop to end, so the coroutine still
    // returns true and installUpdate still clears mInstalling.
    if (mOptions.exitProcess)
        mOptions.exitProcess(0);
    co_return true;
}

// Reaches installer downloads only; a manifest request keeps running. Once a download has
// finished, the steps from rename to start contain no wait, so a cancel from the event loop can't
// fall between them.
void AppUpdateController::cancelInstall()
{
    for (InstallerDownload *download : findChildren<InstallerDownload *>(Qt::FindDirectChildrenOnly))
        download->cancel();
}

QUrl AppUpdateController::manifestRefreshUrl() const
{
    QUrl url(mOptions.manifestUrl);
    QUrlQuery query(url);
    // Drops a "t" already in the configured address, so it appears once; other parameters stay.
    // Whole-number division keeps the value the same for a minute: 120,059,999 ms gives 2000 and
    // 120,060,000 ms gives 2001.
    query.removeAllQueryItems(QStringLiteral("t"));
    query.addQueryItem(QStringLiteral("t"), QString::number(now().toMSecsSinceEpoch() / 60000));
    url.setQuery(query);
    return url;
}

QString AppUpdateController::installerFolder()
{
    return QDir::tempPath() + QStringLiteral("/TarnevoltLumen-update");
}

// Any result but Ready leads to the fallback beside the shared folder. downloadAndRunInstaller
// treats an empty path as failure.
QString AppUpdateController::makeDownloadFolder()
{
    const QString base = installerFolder();
    if (ensurePrivateFolder(base) == PrivatePlace::Ready)
        return makeFreshPrivateFolder(base, QStringLiteral("download-"));
    return makeFreshPrivateFolder(QDir::tempPath(), QStringLiteral("TarnevoltLumen-update-"));
}

QStringList AppUpdateController::installerArguments()
{
    return {QStringLiteral("/SILENT"), QStringLiteral("/SUPPRESSMSGBOXES"), QStringLiteral("/NORESTART"),
            QStringLiteral("/CLOSEAPPLICATIONS"), QStringLiteral("/RELAUNCH=1")};
}

// The QPointer turns null when the application object deletes the controller, so a later call
// creates a new one.
AppUpdateController &appUpdateController()
{
    static QPointer<AppUpdateController> controller;
    if (!controller)
        controller = new AppUpdateController(AppUpdateController::defaultOptions(), QCoreApplication::instance());
    return *controller;
}
