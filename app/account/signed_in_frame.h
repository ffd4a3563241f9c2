#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class FamilyStore;
class IdentityClient;
class ServiceClient;
class SignedInSession;

// Everything a signed-in parent sees hangs below this frame, made once per
// user: it owns that user's session (service client, realtime channel,
// family store and controllers). The session starts the family load when
// the frame is made; signing out and the frame's end close it.
class SignedInFrame : public QWidget
{
    Q_OBJECT
public:
    // What the frame shows: the home screen, given the session and the
    // sign-out action.
    using ContentBuilder = std::function<QWidget *(SignedInSession &session, std::function<void()> signOut, QWidget *parent)>;

    SignedInFrame(QString userId, IdentityClient &identity, QWidget *parent = nullptr);
    ~SignedInFrame() override;

    const QString &userId() const { return m_userId; }
    SignedInSession &session() const { return *m_session; }
    FamilyStore &store() const;
    ServiceClient &client() const;

    // Closes the session, then signs out of the identity client; the
    // sign-in gate then drops the frame.
    void signOut();

    // Replaces what frames show (the home screen plugs in here); empty
    // restores the built-in signed-in page.
    static void setContentBuilder(ContentBuilder builder);
    // Runs for every frame once its content is there (the local lock lays
    // itself over the window here); empty for none.
    static void setStartHook(std::function<void(SignedInFrame &)> hook);

private:
    QString m_userId;
    QPointer<IdentityClient> m_identity;
    std::unique_ptr<SignedInSession> m_session;
};
