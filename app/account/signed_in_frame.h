#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class AppStateStore;
class IdentityClient;
class ServiceClient;

// Everything a signed-in parent sees hangs below this frame, made once per
// user: it owns that user's family-service client and state store. The
// store is made on first use, which starts the family load at once; the
// frame's end disposes of the store (its sockets close) and the client.
class SignedInFrame : public QWidget
{
    Q_OBJECT
public:
    // What the frame shows: the home screen, given the store and the
    // sign-out action.
    using ContentBuilder = std::function<QWidget *(AppStateStore &store, std::function<void()> signOut, QWidget *parent)>;

    SignedInFrame(QString userId, IdentityClient &identity, QWidget *parent = nullptr);
    ~SignedInFrame() override;

    const QString &userId() const { return m_userId; }
    ServiceClient &client() const { return *m_client; }
    // Made on first use; later uses return the same store.
    AppStateStore &store();

    // Signs out of the identity client; the sign-in gate then drops the frame.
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
    std::unique_ptr<ServiceClient> m_client;
    std::unique_ptr<AppStateStore> m_store;
};
