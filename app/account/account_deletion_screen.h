#pragma once

#include "app/kit/screen.h"

#include <QCoroTask>

#include <functional>
#include <optional>

class AccountApi;

// Deletes the parent's own account: explains what goes, asks for an
// acknowledgement, then the type-to-confirm dialog and the local lock,
// removes the account at the family service and at the identity service,
// signs out and returns to the first screen.
class AccountDeletionScreen : public Screen
{
    Q_OBJECT
public:
    // Asks the local lock (PIN or system authentication) with a reason;
    // true when no lock is set or it was passed.
    using LockConfirm = std::function<QCoro::Task<bool>(QString reason, QWidget *context)>;

    AccountDeletionScreen(const AccountApi &account, bool isOwner, QWidget *parent = nullptr);

    bool isBusy() const { return m_busy; }
    bool isConfirmed() const { return m_confirmed; }
    std::optional<QString> errorText() const { return m_error; }

    QCoro::Task<> runAccountDeletion();

    // The local lock plugs in here; without one, nothing is asked.
    static void setLockConfirm(LockConfirm confirm);

protected:
    void setupContent() override;

private:
    QString warning() const;

    const AccountApi &m_account;
    bool m_isOwner;
    bool m_confirmed = false;
    bool m_busy = false;
    std::optional<QString> m_error;
};
