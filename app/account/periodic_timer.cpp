#include "app/account/periodic_timer.h"

#include <QTimer>

namespace {

class QtPeriodicTimer : public PeriodicTimer {
public:
    void start(std::chrono::milliseconds interval, std::function<void()> tick) override
    {
        QObject::disconnect(&mTimer, nullptr, nullptr, nullptr);
        QObject::connect(&mTimer, &QTimer::timeout, &mTimer, std::move(tick));
        mTimer.start(interval);
    }
    void stop() override { mTimer.stop(); }

private:
    QTimer mTimer;
};

} // namespace

std::unique_ptr<PeriodicTimer> createPeriodicTimer()
{
    return std::make_unique<QtPeriodicTimer>();
}
