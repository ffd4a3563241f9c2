// Files between the parent and the child computer on the "ctl" channel of
// a remote-control session.
#include "app/home/screen_start_hooks.h"
#include "app/live/file_transfer_sink.h"
#include "app/live/remote_control_session.h"
#include "platform/webrtc/data_channel.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

void RemoteControlSession::makeTransferEngine()
{
    closeTransferEngine();
    QPointer<webrtc::DataChannel> ctl = m_ctl;
    FileTransferEngine::Owner owner;
    owner.sendText = [ctl](const QString &text) {
        if (ctl)
            ctl->sendText(text);
    };
    owner.sendBinary = [ctl](const QByteArray &bytes) {
        if (!ctl)
            throw std::runtime_error("closed");
        ctl->sendBinary(bytes);
    };
    owner.bufferedAmount = [ctl] { return ctl ? ctl->bufferedAmount() : quint64(0); };
    owner.resolveSink = [](const QString &name, qint64) { return resolveSaveSink(name, filesSaveFolderSetting()); };
    owner.onUpdate = [this](const FileTransferPtr &transfer) {
        if (!m_transferList.contains(transfer))
            m_transferList.append(transfer);
        notify();
    };
    m_transfers = std::make_unique<FileTransferEngine>(std::move(owner));
    FileTransferEngine *engine = m_transfers.get();
    connect(m_ctl, &webrtc::DataChannel::binaryMessage, engine, &FileTransferEngine::receiveFileChunk);
}

void RemoteControlSession::closeTransferEngine()
{
    if (!m_transfers)
        return;
    m_transfers->closeTransferEngine();
    // A send of it may still be suspended: it notices the engine is gone.
    m_transfers.release()->deleteLater();
}

void RemoteControlSession::cancelTransfer(const FileTransferPtr &transfer)
{
    if (m_transfers)
        m_transfers->cancelTransfer(transfer);
}

void RemoteControlSession::hideTransfer(const FileTransferPtr &transfer)
{
    if (!transfer || transfer->state == TransferState::running)
        return;
    if (m_transferList.removeAll(transfer) > 0)
        notify();
}

QCoro::Task<FileTransferPtr> RemoteControlSession::sendLocalFile(QString path)
{
    QPointer<FileTransferEngine> engine(m_transfers.get());
    if (!engine)
        co_return FileTransferPtr();
    auto file = std::make_unique<QFile>(path);
    const QString name = QFileInfo(path).fileName();
    qint64 size = 0;
    if (file->open(QIODevice::ReadOnly))
        size = file->size();
    const FileTransferPtr transfer = co_await engine->sendFileOverChannel(name, size, file.get());
    co_return transfer;
}
