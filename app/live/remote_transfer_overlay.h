#pragma once

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class RemoteControlSession;
class TransferRowColumn;

// The remote-control window's transfer list along the bottom: the chosen
// transfers of the session (both ways), with cancel and hide.
class RemoteTransferOverlay : public QWidget {
    Q_OBJECT
public:
    explicit RemoteTransferOverlay(QWidget *parent = nullptr);
    void setSession(RemoteControlSession *session);
    void update();
    TransferRowColumn *column() const { return m_column; }

private:
    QPointer<RemoteControlSession> m_session;
    TransferRowColumn *m_column;
};

// The system's file picker for "Send file to child" (title); tests replace it.
using FilePicker = std::function<QCoro::Task<std::optional<QString>>(QString title)>;
void setFilePickerForTesting(FilePicker picker);
// Picks a file and sends it on the session of `screen` (a RemoteControlScreen)
// while that screen is still shown; the result shows in the transfer list.
class RemoteControlScreen;
void pickAndSendFile(RemoteControlScreen *screen);
