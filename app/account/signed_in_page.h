#pragma once

#include "app/kit/screen.h"

#include <functional>

class AppStateStore;

// The signed-in page shown until the home screen takes the frame's place:
// the logo, the signed-in address, the family load's state and the
// sign-out button.
class SignedInPage : public Screen
{
    Q_OBJECT
public:
    SignedInPage(AppStateStore &store, QString email, std::function<void()> signOut, QWidget *parent = nullptr);

protected:
    void setupContent() override;

private:
    AppStateStore &m_store;
    QString m_email;
    std::function<void()> m_signOut;
};
