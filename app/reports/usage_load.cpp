/*
 * Runs a usage fetch as a coroutine that hands a service failure back as data, and builds the bar
 * shown during a load.
 */
#include "app/reports/usage_load.h"

#include "app/l10n/user_text.h"
#include "app/service/service_failure.h"

#include <QProgressBar>
#include <QVBoxLayout>

// The arguments are held by value, since references could dangle while the coroutine is suspended.
QCoro::Task<UsageLoad> loadUsage(UsageApi api, ChildDevice device, QString from, QString to)
{
    UsageLoad load;
    try {
        load.days = co_await api.fetchDeviceUsage(device, from, to);
    } catch (const ServiceFailure &failure) {
        load.failed = true;
        load.error = userText(failure);
    }
    co_return load;
}

QWidget *loadingIndicator(const QString &name)
{
    auto *holder = new QWidget;
    auto *layout = new QVBoxLayout(holder);
    auto *progress = new QProgressBar(holder);
    progress->setObjectName(name);
    // A range of 0 to 0 turns the bar into a busy indicator.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setMaximumWidth(160);
    layout->addWidget(progress, 0, Qt::AlignCenter);
    return holder;
}
