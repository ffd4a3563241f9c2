#pragma once

#include "app/account/pin_entry_screen.h"

#include <QPointer>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class LocalLockController;
class PinField;

// The screen the lock shows while the application is locked: the PIN
// field, the unlock button, the system-authentication button when a label
// is given, and the forgotten-PIN action. There is no way back from it.
class LockScreen : public PinEntryScreen
{
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> unlock;           // after a correct PIN
        std::function<void()> systemAuth;       // the system-authentication button
        std::function<void()> forgotPin;
    };

    LockScreen(LocalLockController *controller, std::optional<QString> systemAuthLabel, Actions actions,
               QWidget *parent = nullptr);

protected:
    void setupContent() override;
    void pinAccepted() override;

private:
    std::optional<QString> m_systemAuthLabel;
    Actions m_actions;
    // The message under the field when the screen opens.
    std::optional<QString> m_errorText;
};
