#pragma once

#include <functional>

class QCoreApplication;

namespace stopsignals {

// SIGINT (Ctrl+C), SIGTERM and SIGHUP end `app`'s event loop with quit(),
// from the event loop itself, so the program stops as when its window is
// closed: sessions end and files are written. They are taken back also when
// the program was started with them ignored (a shell starts its background
// jobs with SIGINT ignored). `onStop` runs first with the signal's number.
// With `SecondSignal::endsAtOnce` a second stop signal while the first
// one's stop is under way ends the program at once, with that signal's
// default action; with `SecondSignal::waits` the stop goes on (a program
// whose stop must not be cut short, and that ends it within a bound).
enum class SecondSignal { endsAtOnce, waits };
void quitOnStopSignals(QCoreApplication &app, SecondSignal second, std::function<void(int)> onStop = {});

} // namespace stopsignals
