#pragma once

#include "app/live/file_transfer_engine.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class FilesSession;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// The rows a transfer list shows: the running transfers in list order, then
// the last one that is not running; of these the first three.
QList<FileTransferPtr> chooseTransferRows(const QList<FileTransferPtr> &transfers);
// "tooLarge", "busy", or "failed" for any other error.
QString transferErrorKey(const std::optional<QString> &error);

// One transfer as a row, updated in place. `Style::files` is the file
// browser's panel ("f.saved", "Open folder"); `Style::remote` is the
// remote-control list (both directions, detail line, Open folder and Open
// file, Hide).
class TransferRowWidget : public QWidget {
    Q_OBJECT
public:
    enum class Style { files, remote };
    TransferRowWidget(FileTransferPtr transfer, Style style, std::function<void()> cancel, std::function<void()> hide,
                      QWidget *parent = nullptr);
    const FileTransferPtr &transfer() const { return m_transfer; }
    // Reads the transfer again.
    void update();

private:
    FileTransferPtr m_transfer;
    Style m_style;
    QLabel *m_mark = nullptr;
    QLabel *m_text = nullptr;
    QLabel *m_detail = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_trailing = nullptr;
    QPushButton *m_openFolder = nullptr;
    QPushButton *m_openFile = nullptr;
    std::function<void()> m_cancel;
    std::function<void()> m_hide;
};

// A column of transfer rows kept in step with a list: rows of transfers
// that stay keep their widgets.
class TransferRowColumn : public QWidget {
    Q_OBJECT
public:
    using Cancel = std::function<void(const FileTransferPtr &)>;
    using Hide = std::function<void(const FileTransferPtr &)>;
    TransferRowColumn(TransferRowWidget::Style style, Cancel cancel, Hide hide, QWidget *parent = nullptr);
    // Shows the chosen rows of `transfers`; false when none is shown.
    bool show(const QList<FileTransferPtr> &transfers);
    QList<TransferRowWidget *> rows() const { return m_rows; }

private:
    TransferRowWidget::Style m_style;
    Cancel m_cancel;
    Hide m_hide;
    QVBoxLayout *m_layout;
    QList<TransferRowWidget *> m_rows;
};

// The file browser's transfer panel: the folder download's progress with
// "Stop", then the chosen transfers. Takes no space when it has nothing.
class FilesTransferPanel : public QWidget {
    Q_OBJECT
public:
    explicit FilesTransferPanel(QWidget *parent = nullptr);
    // Follows this session (none: shows nothing).
    void setSession(FilesSession *session);
    void update();

private:
    QPointer<FilesSession> m_session;
    QWidget *m_folderRow;
    QLabel *m_folderText;
    QPushButton *m_stop;
    TransferRowColumn *m_column;
};
