/*
 * Shows file transfers as rows of text, progress and buttons, and keeps those rows in step with
 * transfers that change while they are on screen. In the file browser, the session's change signal
 * runs FilesTransferPanel::update, which hands the session's list to TransferRowColumn::show; that
 * picks the transfers, reuses or makes their row widgets and has the reused ones read their
 * transfer again. Button presses travel the other way, from a row through the column's callbacks
 * to the owner. A row holds a pointer to the live transfer, so it shows a change only once its
 * update has run.
 */
#include "app/live/transfer_panels.h"

#include "app/kit/app_theme.h"
#include "app/live/file_transfer_opening.h"
#include "app/live/remote_files_session.h"
#include "app/live/remote_view_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

QList<FileTransferPtr> chooseTransferRows(const QList<FileTransferPtr> &transfers)
{
    QList<FileTransferPtr> rows;
    FileTransferPtr lastFinished;
    for (const FileTransferPtr &t : transfers) {
        if (t->state == TransferState::running)
            rows << t;
        else
            lastFinished = t;
    }
    if (lastFinished)
        rows << lastFinished;
    // Running transfers come first, so the finished one is what drops out when space is short.
    // Running A, done B, running C, failed D gives A, C, D; with three running transfers no
    // finished row is left, and a shorter list passes through whole.
    return rows.mid(0, 3);
}

QString transferErrorKey(const std::optional<QString> &error)
{
    // An empty optional equals neither string, so a missing error falls through to "failed", and
    // the dereference is reached only after a match.
    if (error == QLatin1String("tooLarge") || error == QLatin1String("busy"))
        return *error;
    return QStringLiteral("failed");
}

namespace {

QString rowText(const FileTransfer &t, TransferRowWidget::Style style)
{
    const PlaceholderValues name{{QStringLiteral("name"), t.name}};
    const bool files = style == TransferRowWidget::Style::files;
    // A failed transfer leaves the switch and gets its text below, because its wording depends on
    // the error and not on the direction.
    switch (t.state) {
    case TransferState::running:
        return remoteViewText(t.dir == TransferDir::outgoing ? QStringLiteral("sending") : QStringLiteral("receiving"), name);
    case TransferState::done:
        if (files)
            return remoteViewText(QStringLiteral("f.saved"), name);
        return remoteViewText(t.dir == TransferDir::outgoing ? QStringLiteral("sent") : QStringLiteral("received"), name);
    case TransferState::cancelled:
        return remoteViewText(QStringLiteral("cancelled"), name);
    case TransferState::failed:
        break;
    }
    // The files style has no text of its own for "busy": that error reads as "failed" here, while
    // the remote style passes it on through transferErrorKey.
    if (files)
        return remoteViewText(t.error == QLatin1String("tooLarge") ? QStringLiteral("tooLarge") : QStringLiteral("failed"), name);
    return remoteViewText(transferErrorKey(t.error), name);
}

QString detailText(const FileTransfer &t)
{
    // An empty result is the signal to update() to hide the detail line, so running, failed and
    // cancelled rows take no space for it.
    if (t.state != TransferState::done)
        return {};
    if (t.dir == TransferDir::outgoing) {
        // An outgoing file may be done without a known destination; a missing or empty path then
        // gets the general text.
        if (t.path && !t.path->isEmpty())
            return remoteViewText(QStringLiteral("childSavedAt"), {{QStringLiteral("path"), *t.path}});
        return remoteViewText(QStringLiteral("childGot"));
    }
    if (t.path)
        return remoteViewText(QStringLiteral("savedAt"), {{QStringLiteral("path"), *t.path}});
    return {};
}

QPushButton *smallButton(const QString &text, const QString &name, const QString &roles, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    setStyleRole(b, roles);
    return b;
}

} // namespace

TransferRowWidget::TransferRowWidget(FileTransferPtr transfer, Style style, std::function<void()> cancel,
                                     std::function<void()> hide, QWidget *parent)
    : QWidget(parent), m_transfer(std::move(transfer)), m_style(style), m_cancel(std::move(cancel)), m_hide(std::move(hide))
{
    setObjectName(QStringLiteral("transfer.row"));
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(8, 4, 8, 4);
    // m_mark, m_detail and m_openFile exist in the remote style alone and stay null in the files
    // style, so code that uses them must test them first, as update() does.
    if (style == Style::remote) {
        m_mark = new QLabel(this);
        m_mark->setObjectName(QStringLiteral("transfer.mark"));
        outer->addWidget(m_mark, 0, Qt::AlignTop);
    }
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("transfer.text"));
    m_text->setWordWrap(true);
    // The Ignored policy keeps a long file name from widening the panel: the label takes the width
    // it is given and wraps. The height limit then stops it after about two lines.
    m_text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_text->setMaximumHeight(m_text->fontMetrics().lineSpacing() * 2 + 4);
    column->addWidget(m_text);
    if (style == Style::remote) {
        m_detail = new QLabel(this);
        m_detail->setObjectName(QStringLiteral("transfer.detail"));
        m_detail->setWordWrap(true);
        m_detail->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setStyleRole(m_detail, QStringLiteral("secondary caption"));
        column->addWidget(m_detail);
    }
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("transfer.progress"));
    m_progress->setTextVisible(false);
    m_progress->setMaximumHeight(6);
    column->addWidget(m_progress);
    if (style == Style::remote) {
        auto *buttons = new QHBoxLayout;
        m_openFolder = smallButton(remoteViewText(QStringLiteral("openFolder")), QStringLiteral("transfer.openFolder"),
                                   QStringLiteral("text"), this);
        m_openFile = smallButton(remoteViewText(QStringLiteral("openFile")), QStringLiteral("transfer.openFile"),
                                 QStringLiteral("text"), this);
        buttons->addWidget(m_openFolder);
        buttons->addWidget(m_openFile);
        buttons->addStretch(1);
        column->addLayout(buttons);
        connect(m_openFile, &QPushButton::clicked, this, [this] {
            if (m_transfer->path)
                openLocalFile(*m_transfer->path);
        });
    } else {
        m_openFolder = smallButton(remoteViewText(QStringLiteral("f.openFolder")), QStringLiteral("transfer.openFolder"),
                                   QStringLiteral("text"), this);
        column->addWidget(m_openFolder, 0, Qt::AlignLeading);
    }
    // The path is read at the moment of the click, since the transfer usually has none yet when
    // the row is built.
    connect(m_openFolder, &QPushButton::clicked, this, [this] {
        if (m_transfer->path)
            showInFolder(*m_transfer->path);
    });
    outer->addLayout(column, 1);
    m_trailing = smallButton(QString(), QStringLiteral("transfer.cancel"), QStringLiteral("text"), this);
    // One button serves for both cancelling and hiding. The state is tested on the click itself,
    // so a transfer that ended after the last update() is hidden and not cancelled.
    connect(m_trailing, &QPushButton::clicked, this, [this] {
        if (m_transfer->state == TransferState::running) {
            if (m_cancel)
                m_cancel();
        } else if (m_hide) {
            m_hide();
        }
    });
    outer->addWidget(m_trailing, 0, Qt::AlignTop);
    // Must come last: update() uses the text, progress, folder and trailing widgets without a null
    // test.
    update();
}

void TransferRowWidget::update()
{
    const FileTransfer &t = *m_transfer;
    const bool running = t.state == TransferState::running;
    const bool done = t.state == TransferState::done;
    m_text->setText(rowText(t, m_style));
    setStyleRole(m_text, done && m_style == Style::remote ? QStringLiteral("bold") : QString());
    if (m_mark) {
        m_mark->setText(done ? QStringLiteral("✔") : t.dir == TransferDir::outgoing ? QStringLiteral("⬆") : QStringLiteral("⬇"));
        setStyleRole(m_mark, done ? QStringLiteral("green") : QStringLiteral("secondary"));
    }
    if (m_detail) {
        const QString detail = detailText(t);
        m_detail->setText(detail);
        // A finished transfer's tooltip is the bare path, which stays readable in full when the
        // label's sentence wraps.
        m_detail->setToolTip(t.path && done ? *t.path : detail);
        m_detail->setVisible(!detail.isEmpty());
    }
    m_progress->setVisible(running);
    // With an unknown or zero size there is nothing to divide by; the range 0 to 0 makes
    // QProgressBar show its busy animation.
    if (t.size < 1) {
        m_progress->setRange(0, 0);
    } else {
        m_progress->setRange(0, 1000);
        // The bar counts in thousandths, so file sizes need not fit its int range: 512 of 2048
        // bytes gives 250. The bound keeps a byte count beyond the size at 1000.
        m_progress->setValue(int(qBound(0.0, double(t.bytes) / double(t.size), 1.0) * 1000));
    }
    // The buttons act on local files, so an outgoing transfer gets none even when it has a path,
    // which detailText words as a place on the other side.
    const bool withPath = done && t.dir == TransferDir::incoming && t.path.has_value();
    m_openFolder->setVisible(withPath);
    if (m_openFile)
        m_openFile->setVisible(withPath);
    if (running) {
        // The object name follows the button's current role, so a lookup by name has to expect
        // "transfer.cancel" while running and "transfer.dismiss" afterwards.
        m_trailing->setObjectName(QStringLiteral("transfer.cancel"));
        m_trailing->setText(QStringLiteral("✕"));
        m_trailing->setToolTip(remoteViewText(QStringLiteral("cancel")));
        m_trailing->setVisible(true);
    } else {
        m_trailing->setObjectName(QStringLiteral("transfer.dismiss"));
        m_trailing->setText(QStringLiteral("✕"));
        m_trailing->setToolTip(remoteViewText(QStringLiteral("dismiss")));
        // The file browser's panel has no Hide.
        m_trailing->setVisible(m_style == Style::remote);
    }
}

TransferRowColumn::TransferRowColumn(TransferRowWidget::Style style, Cancel cancel, Hide hide, QWidget *parent)
    : QWidget(parent), m_style(style), m_cancel(std::move(cancel)), m_hide(std::move(hide)), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(2);
}

bool TransferRowColumn::show(const QList<FileTransferPtr> &transfers)
{
    const QList<FileTransferPtr> chosen = chooseTransferRows(transfers);
    QList<TransferRowWidget *> next;
    for (const FileTransferPtr &t : chosen) {
        TransferRowWidget *row = nullptr;
        for (TransferRowWidget *r : std::as_const(m_rows)) {
            // Rows are matched by the transfer pointer, not by name, so two transfers of the same
            // file keep separate rows.
            if (r->transfer() == t)
                row = r;
        }
        if (!row) {
            row = new TransferRowWidget(
                t, m_style, [this, t] { if (m_cancel) m_cancel(t); }, [this, t] { if (m_hide) m_hide(t); }, this);
        } else {
            row->update();
        }
        next << row;
    }
    for (TransferRowWidget *r : std::as_const(m_rows)) {
        if (!next.contains(r)) {
            r->hide();
            // Deletion waits for the event loop, so a row whose own button led here is not
            // destroyed inside its click handler. Until then it is hidden, which also makes the
            // layout skip it.
            r->deleteLater();
        }
    }
    for (int i = 0; i < next.size(); ++i) {
        // Taking the row out and putting it back at i gives the layout the chosen order. If A
        // finishes while B runs, A, B becomes B, A without new widgets. For a new row the removal
        // does nothing.
        m_layout->removeWidget(next.at(i));
        m_layout->insertWidget(i, next.at(i));
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        next.at(i)->setVisible(true);
    }
    m_rows = next;
    setVisible(!m_rows.isEmpty());
    return !m_rows.isEmpty();
}

FilesTransferPanel::FilesTransferPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("files.panel"));
    setStyleRole(this, QStringLiteral("panel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    m_folderRow = new QWidget(this);
    m_folderRow->setObjectName(QStringLiteral("files.folderRow"));
    auto *fr = new QHBoxLayout(m_folderRow);
    fr->setContentsMargins(8, 0, 8, 0);
    m_folderText = new QLabel(m_folderRow);
    m_folderText->setObjectName(QStringLiteral("files.folderText"));
    fr->addWidget(m_folderText, 1);
    m_stop = smallButton(remoteViewText(QStringLiteral("f.stop")), QStringLiteral("files.stop"), QStringLiteral("text"), m_folderRow);
    fr->addWidget(m_stop);
    // The session is looked up on the click, so this one connection serves whichever session is
    // set later.
    connect(m_stop, &QPushButton::clicked, this, [this] {
        if (m_session)
            m_session->stopFolderDownload();
    });
    layout->addWidget(m_folderRow);
    m_column = new TransferRowColumn(
        TransferRowWidget::Style::files,
        [this](const FileTransferPtr &t) {
            if (m_session)
                m_session->cancelTransfer(t);
        },
        {}, this);
    layout->addWidget(m_column);
    update();
}

void FilesTransferPanel::setSession(FilesSession *session)
{
    // Without this, a replaced session would go on refreshing the panel. It also keeps a repeated
    // call with the same session from connecting twice.
    if (m_session)
        disconnect(m_session, nullptr, this, nullptr);
    m_session = session;
    if (session)
        connect(session, &FilesSession::changed, this, &FilesTransferPanel::update);
    update();
}

void FilesTransferPanel::update()
{
    const auto folder = m_session ? m_session->folderDownload() : std::nullopt;
    if (folder) {
        // The pair holds the files done and the total. A total of 0 means the count is not known
        // yet and selects the listing text; 3 and 12 fill the "done" and "total" placeholders.
        m_folderText->setText(folder->second != 0
                                  ? remoteViewText(QStringLiteral("f.folderGetting"),
                                                   {{QStringLiteral("done"), QString::number(folder->first)},
                                                    {QStringLiteral("total"), QString::number(folder->second)}})
                                  : remoteViewText(QStringLiteral("f.folderListing")));
    }
    m_folderRow->setVisible(folder.has_value());
    const bool rows = m_column->show(m_session ? m_session->transfers() : QList<FileTransferPtr>{});
    // Uses the result of show() and not the column's isVisible(), which is false as long as this
    // panel itself is hidden and would keep it hidden for good.
    setVisible(folder.has_value() || rows);
}
