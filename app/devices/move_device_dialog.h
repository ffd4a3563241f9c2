#pragma once

#include "app/kit/screen.h"

#include <QCoroTask>
#include <QStringList>

#include <optional>

// Picks the child a device moves to: one row per other child of the
// family, or a new child's name typed in the field. Closes with the chosen
// name (trimmed); cancelled or dismissed, with none.
class MoveDeviceDialog : public Screen
{
    Q_OBJECT

public:
    explicit MoveDeviceDialog(QStringList children, QWidget *parent = nullptr);

protected:
    void setupContent() override;

private:
    QStringList m_children;
};

QCoro::Task<std::optional<QString>> showMoveDeviceDialog(QWidget *context, QStringList children);
