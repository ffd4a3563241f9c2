#pragma once

#include "app/kit/keyed_list_model.h"
#include "app/kit/screen.h"
#include "app/service/child_device.h"
#include "app/service/session_history_entry.h"

#include <QPointer>

class QLabel;
class QStackedWidget;
class SignedInSession;

// "512 B", "2 KB", "5.0 MB", "3.0 GB".
QString formatTransferSize(qint64 bytes);
// The trailing text of a history row: not ended, never connected, or the
// duration in whole minutes (1 ... 1048576) in the compact form.
QString sessionDurationText(const SessionHistoryEntry &entry);

// The past sessions of a history screen, in the service's order.
class SessionHistoryModel : public KeyedListModel<SessionHistoryEntry> {
public:
    explicit SessionHistoryModel(QObject *parent = nullptr)
        : KeyedListModel<SessionHistoryEntry>([](const SessionHistoryEntry &e) { return e.id; }, parent)
    {
    }
};

// The live sessions of one child device as the service records them; it
// reloads when the service says the device's log changed ("rcLog").
class SessionHistoryScreen : public Screen {
    Q_OBJECT
public:
    SessionHistoryScreen(SignedInSession &session, ChildDevice device, QWidget *parent = nullptr);

    const SessionHistoryModel &model() const { return m_model; }
    int loads() const { return m_loads; }

protected:
    void setupContent() override;
    void apply() override;

private:
    void load();

    QPointer<SignedInSession> m_session;
    ChildDevice m_device;
    SessionHistoryModel m_model;
    enum class State { loading, failed, loaded } m_state = State::loading;
    QString m_error;
    int m_generation = 0;
    int m_loads = 0;
    QStackedWidget *m_stack = nullptr;
    QLabel *m_errorHost = nullptr;
};
