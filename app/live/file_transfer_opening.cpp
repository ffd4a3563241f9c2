#include "app/live/file_transfer_opening.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>
#include <QUuid>

namespace {

std::function<void(const QString &, const QString &)> &testOpener()
{
    static std::function<void(const QString &, const QString &)> opener;
    return opener;
}

void openFolder(const QString &folder)
{
    if (testOpener()) {
        testOpener()(QStringLiteral("folder"), folder);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void selectInFileManager(const QString &file)
{
    if (testOpener()) {
        testOpener()(QStringLiteral("select"), file);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                                       QStringLiteral("/org/freedesktop/FileManager1"),
                                                       QStringLiteral("org.freedesktop.FileManager1"),
                                                       QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(file).toString()} << QString();
    const QString folder = QFileInfo(file).absolutePath();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolder(folder);
        return;
    }
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [folder](QDBusPendingCallWatcher *w) {
        if (w->isError())
            openFolder(folder);
        w->deleteLater();
    });
}

} // namespace

void setLocalOpenerForTesting(std::function<void(const QString &, const QString &)> opener)
{
    testOpener() = std::move(opener);
}

bool isLaunchableFile(const QString &path)
{
    const QFileInfo info(path);
    if (info.isExecutable())
        return true;
    static const QStringList kinds{QStringLiteral("application/x-desktop"),
                                   QStringLiteral("application/x-executable"),
                                   QStringLiteral("application/x-pie-executable"),
                                   QStringLiteral("application/x-sharedlib"),
                                   QStringLiteral("application/x-shellscript"),
                                   QStringLiteral("application/x-ms-dos-executable"),
                                   QStringLiteral("application/x-msdownload"),
                                   QStringLiteral("application/x-msi"),
                                   QStringLiteral("application/vnd.microsoft.portable-executable"),
                                   QStringLiteral("application/vnd.appimage"),
                                   QStringLiteral("application/x-java-archive"),
                                   QStringLiteral("application/x-ms-shortcut")};
    const QMimeDatabase db;
    // By name and by content: a launcher with another extension still counts.
    for (const QMimeType &type : {db.mimeTypeForFile(info, QMimeDatabase::MatchExtension),
                                  db.mimeTypeForFile(info, QMimeDatabase::MatchContent)}) {
        for (const QString &kind : kinds) {
            if (type.inherits(kind))
                return true;
        }
    }
    return false;
}

void openLocalFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile()) {
        openFolder(info.absolutePath());
        return;
    }
    if (isLaunchableFile(path)) {
        showInFolder(path);
        return;
    }
    if (testOpener()) {
        testOpener()(QStringLiteral("open"), path);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void showInFolder(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        openFolder(path);
    else if (info.exists())
        selectInFileManager(path);
    else
        openFolder(info.absolutePath());
}
