#pragma once

#include "app/kit/screen.h"

#include <QCoro/QCoroTask>

#include <optional>

struct ChildDevice;

// Asks whether a new device is added for the child (false) or replaces
// the given device (true); none when dismissed.
class AddOrReplaceSheet : public Screen
{
    Q_OBJECT
public:
    AddOrReplaceSheet(QString childLabel, QString deviceName, QWidget *parent = nullptr);

protected:
    void setupContent() override;

private:
    QString m_child;
    QString m_device;
};

// The child label is the device's child name without surrounding blanks,
// or the device's own name when that is empty.
QString addOrReplaceChildLabel(const ChildDevice &device);

QCoro::Task<std::optional<bool>> askAddOrReplaceDevice(QWidget *context, const ChildDevice &device);
