#include "app/devices/device_action_runner.h"

#include "app/l10n/current_catalogue.h"
#include "app/l10n/user_text.h"
#include "app/kit/snack_bar.h"

#include <QTimer>

namespace {

DeviceActionRunner::Phase phaseOf(const ServiceFailure &failure)
{
    using Phase = DeviceActionRunner::Phase;
    switch (failure.kind) {
    case ServiceFailure::Kind::offline:
    case ServiceFailure::Kind::untrusted: return Phase::offline;
    case ServiceFailure::Kind::timeout: return Phase::timedOut;
    case ServiceFailure::Kind::badReply: return Phase::failed;
    default: return Phase::refused;
    }
}

// Runs the action and turns its end into an outcome; never throws.
QCoro::Task<DeviceActionRunner::Outcome> runToOutcome(std::function<QCoro::Task<>()> action, QString successText)
{
    using Phase = DeviceActionRunner::Phase;
    try {
        co_await action();
        co_return DeviceActionRunner::Outcome{Phase::succeeded, successText};
    } catch (const ServiceFailure &failure) {
        co_return DeviceActionRunner::Outcome{phaseOf(failure), userText(failure)};
    } catch (const std::exception &) {
        co_return DeviceActionRunner::Outcome{Phase::failed, saveFailedText(std::current_exception())};
    }
}

} // namespace

DeviceActionRunner::DeviceActionRunner(QWidget *context, QObject *parent)
    : QObject(parent), m_context(context)
{
}

bool DeviceActionRunner::run(const QString &key, std::function<QCoro::Task<>()> action, QString successText)
{
    if (m_disposed || isRunning(key))
        return false;
    const quint64 generation = m_nextGeneration++;
    m_generations.insert(key, generation);
    m_outcomes.insert(key, {Phase::running, {}});
    Q_EMIT changed(key);

    auto *timeout = new QTimer(this);
    timeout->setSingleShot(true);
    connect(timeout, &QTimer::timeout, this, [this, timeout, key, generation] {
        timeout->deleteLater();
        finish(key, generation, {Phase::timedOut, currentCatalogue().commonServerUnavailable()});
    });
    timeout->start(m_timeoutMs);
    // The callback is dropped when the runner goes away first.
    QCoro::connect(runToOutcome(std::move(action), std::move(successText)), this,
                   [this, key, generation](Outcome outcome) { finish(key, generation, std::move(outcome)); });
    return true;
}

void DeviceActionRunner::dispose()
{
    m_disposed = true;
    m_context = nullptr;
    qDeleteAll(findChildren<QTimer *>(Qt::FindDirectChildrenOnly));
    // Answers still on their way find no running action.
    m_generations.clear();
    m_outcomes.clear();
}

void DeviceActionRunner::finish(const QString &key, quint64 generation, Outcome outcome)
{
    // A timed-out action's late answer, or the timer of one that answered.
    if (m_generations.value(key) != generation || !isRunning(key))
        return;
    m_outcomes.insert(key, outcome);
    if (m_context && !outcome.text.isEmpty())
        showSnackBar(m_context, outcome.text);
    Q_EMIT changed(key);
}
