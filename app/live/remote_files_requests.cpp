// What a file session asks of the child: one file to keep or to view, a
// folder's size and a whole folder.
#include "app/home/screen_start_hooks.h"
#include "app/live/file_transfer_opening.h"
#include "app/live/file_transfer_protocol.h"
#include "app/live/remote_files_session.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonObject>

#include <deque>

QString viewCacheKey(const RemoteFileEntry &entry)
{
    return QStringLiteral("%1|%2|%3").arg(entry.path).arg(entry.size).arg(entry.modified.value_or(0));
}

bool isModifiedWithinDay(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    return info.lastModified().toUTC() > QDateTime::currentDateTimeUtc().addSecs(-24 * 3600);
}

void FilesSession::cancelTransfer(const FileTransferPtr &transfer)
{
    if (m_engine)
        m_engine->cancelTransfer(transfer);
}

std::unique_ptr<TransferSink> FilesSession::resolveSink(const QString &name)
{
    std::unique_ptr<TransferSink> sink;
    if (m_viewNames.contains(name)) {
        sink = resolveViewSink(name);
    } else {
        std::optional<QString> subfolder;
        if (m_folderFile && !m_folderFile->claimed && m_folderFile->name == name) {
            m_folderFile->claimed = true;
            subfolder = m_folderFile->subfolder;
        }
        sink = resolveSaveSink(name, filesSaveFolderSetting(), subfolder);
    }
    if (sink && m_sinkHook)
        m_sinkHook(*sink);
    return sink;
}

void FilesSession::requestRemoteFile(const RemoteFileEntry &entry, bool openAfter)
{
    if (!m_files || m_phase != FilesPhase::connected || entry.isDir)
        return;
    const QString name = safeLocalName(entry.name);
    if (openAfter) {
        const QString key = viewCacheKey(entry);
        const QString cached = m_viewCache.value(key);
        if (!cached.isEmpty() && isModifiedWithinDay(cached)) {
            openLocalFile(cached);
            return;
        }
        m_pendingViews.insert(name, key);
        m_viewNames.insert(name);
    } else {
        m_viewNames.remove(name);
    }
    m_lastGetError.reset();
    sendFilesText({{QStringLiteral("t"), QStringLiteral("get")}, {QStringLiteral("path"), entry.path}});
    notify();
}

void FilesSession::onFilesTransferUpdate(const FileTransferPtr &transfer)
{
    if (!m_transfers.contains(transfer))
        m_transfers.append(transfer);
    if (transfer->dir == TransferDir::incoming && transfer->state != TransferState::running && m_currentFileWait)
        m_currentFileWait->complete();
    if (transfer->state == TransferState::done && transfer->path && m_viewNames.remove(transfer->name) &&
        !m_opened.contains(transfer.get())) {
        m_opened.append(transfer.get());
        const QString key = m_pendingViews.take(transfer->name);
        if (!key.isEmpty())
            m_viewCache.insert(key, *transfer->path);
        openLocalFile(*transfer->path);
    }
    notify();
}

QCoro::Task<FilesSession::RecursiveListing> FilesSession::listRemoteFolderRecursively(RemoteFileEntry folder, int limit)
{
    QPointer<FilesSession> self(this);
    RecursiveListing result;
    std::deque<std::pair<QString, QString>> queue{{folder.path, folder.name}};
    while (!queue.empty() && m_phase == FilesPhase::connected) {
        const QString path = queue.front().first;
        const QString relative = queue.front().second;
        queue.pop_front();
        const FolderListing listing = co_await listRemoteFolder(path);
        if (!self)
            co_return result;
        if (listing.error) {
            result.partial = true;
            continue;
        }
        if (listing.more)
            result.partial = true;
        for (const RemoteFileEntry &entry : listing.entries) {
            if (entry.isDir) {
                queue.emplace_back(entry.path, relative + QLatin1Char('/') + entry.name);
                continue;
            }
            result.files.append({entry, relative});
            if (result.files.size() >= limit) {
                result.partial = true;
                co_return result;
            }
        }
    }
    co_return result;
}

QCoro::Task<FilesSession::FolderMeasure> FilesSession::measureRemoteFolder(RemoteFileEntry folder)
{
    const RecursiveListing listing = co_await listRemoteFolderRecursively(folder, kFolderMeasureLimit);
    FolderMeasure measure;
    for (qsizetype i = 0; i < listing.files.size(); ++i)
        measure.bytes += listing.files.at(i).first.size;
    measure.files = int(listing.files.size());
    measure.partial = listing.partial;
    co_return measure;
}

QCoro::Task<> FilesSession::downloadRemoteFolder(RemoteFileEntry folder)
{
    if (m_folderDownload || m_phase != FilesPhase::connected)
        co_return;
    QPointer<FilesSession> self(this);
    m_folderCancel = false;
    m_folderDownload = std::pair{0, 0};
    notify();
    const RecursiveListing listing = co_await listRemoteFolderRecursively(folder, kFolderDownloadLimit);
    if (!self)
        co_return;
    const int total = int(listing.files.size());
    m_folderDownload = std::pair{0, total};
    notify();
    int handled = 0;
    for (qsizetype i = 0; i < listing.files.size(); ++i) {
        if (m_folderCancel || m_phase != FilesPhase::connected)
            break;
        const RemoteFileEntry file = listing.files.at(i).first;
        ++handled;
        // Too large for the engine: never asked for; counted with the next.
        if (file.size > kMaxTransferBytes)
            continue;
        auto wait = std::make_shared<OneShot>();
        m_currentFileWait = wait;
        // The sub-folder goes with this request only: no other incoming
        // file (another request, another engine) can take it.
        m_folderFile = FolderFile{safeLocalName(file.name), listing.files.at(i).second, false};
        requestRemoteFile(file, false);
        co_await OneShot::wait(wait, m_timings.wait(FilesTimings::folderFileSeconds));
        if (!self)
            co_return;
        m_folderDownload = std::pair{handled, total};
        notify();
    }
    m_folderFile.reset();
    m_currentFileWait.reset();
    m_folderDownload.reset();
    notify();
}
