#include "app/account/pin_entry_screen.h"

#include "app/account/local_lock_controller.h"
#include "app/account/pin_error_text.h"

PinEntryScreen::PinEntryScreen(LocalLockController *controller, QWidget *parent)
    : Screen(parent)
    , m_controller(controller)
{
}

QCoro::Task<void> PinEntryScreen::submitPin()
{
    QPointer<PinEntryScreen> self(this);
    if (m_checking || !m_controller || !m_field)
        co_return;
    m_checking = true;
    const bool ok = co_await checkPinInField(m_controller, m_field);
    if (!self)
        co_return;
    m_checking = false;
    if (ok)
        pinAccepted();
}
