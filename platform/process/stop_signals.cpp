/*
 * Turns stop signals into an orderly quit by way of a pipe: the handler writes the signal's
 * number, and a notifier in the event loop reads it, runs the callback and quits. The state is
 * global because a signal handler gets no context.
 */
#include "platform/process/stop_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace stopsignals {

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

int gPipe[2] = {-1, -1};
volatile std::sig_atomic_t gStopping = 0;
volatile std::sig_atomic_t gSecondEndsAtOnce = 1;

void onStopSignal(int signal)
{
    if (gStopping) {
        if (!gSecondEndsAtOnce)
            return;
        // The clean stop did not end the program: this one does.
        std::signal(signal, SIG_DFL);
        // The signal is blocked while its handler runs, so the raised one takes its default action
        // once the handler returns.
        std::raise(signal);
        return;
    }
    gStopping = 1;
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const auto written = ::write(gPipe[1], &byte, 1);
}

} // namespace

void quitOnStopSignals(QCoreApplication &app, SecondSignal second, std::function<void(int)> onStop)
{
    gSecondEndsAtOnce = second == SecondSignal::endsAtOnce;
    // Non-blocking, so the write in the handler cannot stall.
    if (gPipe[0] < 0 && ::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto *notifier = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [notifier, onStop = std::move(onStop)] {
        unsigned char byte = 0;
        if (::read(gPipe[0], &byte, 1) != 1)
            return;
        notifier->setEnabled(false);
        if (onStop)
            onStop(byte);
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // Holds back the other stop signals during the handler, so none interrupts it between testing
    // and setting gStopping.
    for (const int signal : kStopSignals)
        sigaddset(&action.sa_mask, signal);
    action.sa_flags = SA_RESTART;
    for (const int signal : kStopSignals)
        ::sigaction(signal, &action, nullptr);
}

} // namespace stopsignals
