#pragma once

#include "app/service/api/usage_api.h"

#include <QCoroTask>
#include <QList>
#include <QString>

class QWidget;

// A finished usage load: the days, or the failure's text for the parent.
struct UsageLoad {
    bool failed = false;
    QList<UsageDay> days;
    QString error;
};

// fetchDeviceUsage with its ServiceFailure turned into the result.
QCoro::Task<UsageLoad> loadUsage(UsageApi api, ChildDevice device, QString from, QString to);

// The centred progress indicator a report shows while it loads.
QWidget *loadingIndicator(const QString &name);
