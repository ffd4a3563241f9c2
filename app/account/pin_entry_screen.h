#pragma once

#include "app/kit/screen.h"

#include <QPointer>

#include <qcoro/qcorotask.h>

class LocalLockController;
class PinField;

// A screen around one PIN field that the lock checks: a right PIN runs
// pinAccepted(); anything else empties the field and shows why. A second
// submit while a check runs does nothing.
class PinEntryScreen : public Screen
{
    Q_OBJECT
public:
    explicit PinEntryScreen(LocalLockController *controller, QWidget *parent = nullptr);

    QCoro::Task<void> submitPin();

protected:
    virtual void pinAccepted() = 0;
    LocalLockController *controller() const { return m_controller; }
    // Set by setupContent().
    PinField *m_field = nullptr;

private:
    QPointer<LocalLockController> m_controller;
    bool m_checking = false;
};
