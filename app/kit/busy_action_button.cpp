/*
 * Runs a coroutine action on a click and swaps the button for a progress bar until it ends. The
 * click handler starts run(), which uses m_busy as its guard, awaits the action, then restores the
 * button and, after a caught failure, emits failed() with a message.
 */
#include "app/kit/busy_action_button.h"

#include "app/l10n/user_text.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QProgressBar>
#include <exception>

BusyActionButton::BusyActionButton(const QString &label, std::function<QCoro::Task<void>()> action, QWidget *parent)
    : QWidget(parent)
    , m_action(std::move(action))
{
    setObjectName(QStringLiteral("busyActionButton"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_button = new QPushButton(label, this);
    m_button->setObjectName(QStringLiteral("busyActionLabel"));
    m_button->setProperty("kind", "text");
    auto *bar = new QProgressBar(this);
    // An equal minimum and maximum puts the bar in Qt's endless mode, as no amount of progress is
    // known.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(24, 4);
    m_indicator = bar;
    m_indicator->setObjectName(QStringLiteral("busyIndicator"));
    m_indicator->hide();
    layout->addWidget(m_button);
    layout->addWidget(m_indicator, 0, Qt::AlignCenter);
    connect(m_button, &QPushButton::clicked, this, [this] { run(); });
}

void BusyActionButton::setBusy(bool busy)
{
    m_busy = busy;
    m_button->setVisible(!busy);
    m_indicator->setVisible(busy);
}

QCoro::Task<void> BusyActionButton::run()
{
    if (m_busy || !m_action)
        co_return;
    setBusy(true);
    QPointer<BusyActionButton> self(this);
    QString failure;
    bool failedRun = false;
    try {
        co_await m_action();
    } catch (const std::exception &) {
        failedRun = true;
        // Read inside the handler, because std::current_exception() is null once it ends; the
        // local text outlives the widget in the coroutine frame.
        failure = userText(std::current_exception());
    }
    // The button may have gone with its screen while the action ran.
    if (!self)
        co_return;
    setBusy(false);
    if (failedRun)
        Q_EMIT failed(failure);
}
