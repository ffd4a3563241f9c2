#pragma once

#include "app/kit/screen.h"

#include <QPointer>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class LocalLockController;
class PinField;

// Sets the parent PIN: a new PIN and the same again. In its mandatory form
// (the first PIN, shown by the lock) it has the language button and no way
// back; in its change form a title bar with the way back. After the PIN is
// saved it runs done.
class PinSetupScreen : public Screen
{
    Q_OBJECT
public:
    PinSetupScreen(LocalLockController *controller, std::function<void()> done, bool change,
                   QWidget *parent = nullptr);

    QCoro::Task<void> save();
    void setDoneAction(std::function<void()> done) { m_done = std::move(done); }

protected:
    void setupContent() override;

private:
    QPointer<LocalLockController> m_controller;
    std::function<void()> m_done;
    bool m_change = false;
    PinField *m_first = nullptr;
    PinField *m_second = nullptr;
    std::optional<QString> m_errorText;
    bool m_saving = false;
};
