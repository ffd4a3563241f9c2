#pragma once

#include <QWidget>
#include <functional>

// A failure message with a retry button, centred.
class RetryMessage : public QWidget
{
    Q_OBJECT
public:
    RetryMessage(const QString &message, std::function<void()> onRetry, QWidget *parent = nullptr);
};
