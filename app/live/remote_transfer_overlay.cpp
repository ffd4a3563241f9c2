#include "app/live/remote_transfer_overlay.h"

#include "app/kit/app_theme.h"
#include "app/live/remote_control_screen.h"
#include "app/live/remote_control_session.h"
#include "app/live/remote_view_text.h"
#include "app/live/transfer_panels.h"
#include "app/service/detached_task.h"

#include <QFileDialog>
#include <QFrame>
#include <QVBoxLayout>

namespace {

FilePicker &filePicker()
{
    static FilePicker picker;
    return picker;
}

QCoro::Task<std::optional<QString>> pickFile(QString title)
{
    if (filePicker()) {
        const std::optional<QString> picked = co_await filePicker()(title);
        co_return picked;
    }
    const QString path = QFileDialog::getOpenFileName(nullptr, title);
    if (path.isEmpty())
        co_return std::nullopt;
    co_return path;
}

} // namespace

RemoteTransferOverlay::RemoteTransferOverlay(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("remote.transfers"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 0, 12, 12);
    m_column = new TransferRowColumn(
        TransferRowWidget::Style::remote,
        [this](const FileTransferPtr &t) {
            if (m_session)
                m_session->cancelTransfer(t);
        },
        [this](const FileTransferPtr &t) {
            if (m_session)
                m_session->hideTransfer(t);
        },
        this);
    m_column->setObjectName(QStringLiteral("remote.transferList"));
    // A card of its own, so the rows read over any picture.
    auto *card = new QFrame(this);
    card->setObjectName(QStringLiteral("remote.transferCard"));
    setStyleRole(card, QStringLiteral("card"));
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(4, 4, 4, 4);
    m_column->setParent(card);
    cardLayout->addWidget(m_column);
    layout->addWidget(card);
    update();
}

void RemoteTransferOverlay::setSession(RemoteControlSession *session)
{
    if (session != m_session) {
        if (m_session)
            disconnect(m_session, nullptr, this, nullptr);
        m_session = session;
        if (session)
            connect(session, &RemoteControlSession::changed, this, &RemoteTransferOverlay::update);
    }
    update();
}

void RemoteTransferOverlay::update()
{
    const bool shown = m_column->show(m_session ? m_session->transfers() : QList<FileTransferPtr>{});
    setVisible(shown);
}

void setFilePickerForTesting(FilePicker picker)
{
    filePicker() = std::move(picker);
}

void pickAndSendFile(RemoteControlScreen *screen)
{
    startDetached([](QPointer<RemoteControlScreen> screen) -> QCoro::Task<> {
        const std::optional<QString> path = co_await pickFile(remoteViewText(QStringLiteral("sendFile")));
        if (!path || !screen || screen->isFinished() || !screen->session())
            co_return;
        QPointer<RemoteControlSession> session(screen->session());
        const FileTransferPtr sent = co_await session->sendLocalFile(*path);
        Q_UNUSED(sent);
    }(screen));
}
