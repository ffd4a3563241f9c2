#pragma once

#include "app/kit/screen.h"

#include <functional>

class FamilyStore;
class SignedInSession;
class QLabel;
class QProgressBar;

// The signed-in page shown until the home screen takes the frame's place:
// the logo, the signed-in address, the family load's state and the
// sign-out button. Built once; a change of the load's state updates it.
class SignedInPage : public Screen
{
    Q_OBJECT
public:
    SignedInPage(SignedInSession &session, QString email, std::function<void()> signOut, QWidget *parent = nullptr);

protected:
    void setupContent() override;
    void apply() override;

private:
    SignedInSession &m_session;
    FamilyStore &m_store;
    QString m_email;
    std::function<void()> m_signOut;
    QProgressBar *m_busy = nullptr;
    QLabel *m_error = nullptr;
};
