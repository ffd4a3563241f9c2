#pragma once

#include "app/kit/screen.h"

#include <QCoroTask>
#include <optional>

class FamilyStore;
class SignedInSession;
class QLineEdit;

// A parent types the invite code another parent sent and joins that family
// as a co-manager; on success the family loads again and the page closes.
class JoinFamilyScreen : public Screen
{
    Q_OBJECT
public:
    explicit JoinFamilyScreen(SignedInSession &session, QWidget *parent = nullptr);
    bool isBusy() const { return m_busy; }
    std::optional<QString> errorText() const { return m_errorText; }

    QCoro::Task<> joinFamilyByCode();

protected:
    void setupContent() override;

private:
    SignedInSession &m_session;
    QLineEdit *m_codeInput; // kept across rebuilds
    bool m_busy = false;
    std::optional<QString> m_errorText;
};
