#pragma once

#include <QCoro/QCoroTask>
#include <QPushButton>
#include <QWidget>
#include <functional>

// A text button that runs an asynchronous action; while it runs a small
// progress indicator stands in its place. A failure clears the busy state
// and passes on to the caller's handler.
class BusyActionButton : public QWidget
{
    Q_OBJECT
public:
    BusyActionButton(const QString &label, std::function<QCoro::Task<void>()> action, QWidget *parent = nullptr);
    bool isBusy() const { return m_busy; }

Q_SIGNALS:
    void failed(const QString &message);

private:
    QCoro::Task<void> run();
    void setBusy(bool busy);

    std::function<QCoro::Task<void>()> m_action;
    QPushButton *m_button = nullptr;
    QWidget *m_indicator = nullptr;
    bool m_busy = false;
};
