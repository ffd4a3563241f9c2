#include "app/account/signed_in_frame.h"

#include "app/account/signed_in_page.h"
#include "app/service/detached_task.h"
#include "app/service/family_store.h"
#include "app/service/service_client.h"
#include "app/service/signed_in_session.h"
#include "platform/identity/identity_client.h"

#include <QVBoxLayout>

namespace {
SignedInFrame::ContentBuilder &contentBuilder()
{
    static SignedInFrame::ContentBuilder builder;
    return builder;
}

std::function<void(SignedInFrame &)> &startHook()
{
    static std::function<void(SignedInFrame &)> hook;
    return hook;
}
} // namespace

SignedInFrame::SignedInFrame(QString userId, IdentityClient &identity, QWidget *parent)
    : QWidget(parent)
    , m_userId(std::move(userId))
    , m_identity(&identity)
{
    setObjectName(QStringLiteral("signedInFrame"));
    QPointer<IdentityClient> source(&identity);
    m_session = std::make_unique<SignedInSession>(
        std::make_unique<ServiceClient>([source]() -> QCoro::Task<std::optional<QString>> {
            std::optional<QString> token;
            if (source)
                token = co_await source->currentIdentityToken();
            co_return token;
        }));
    m_session->start();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto signOutAction = [self = QPointer<SignedInFrame>(this)] {
        if (self)
            self->signOut();
    };
    QWidget *content = nullptr;
    if (contentBuilder()) {
        content = contentBuilder()(*m_session, signOutAction, this);
    } else {
        const QString email = identity.currentUser() ? identity.currentUser()->email : QString();
        content = new SignedInPage(*m_session, email, signOutAction, this);
    }
    layout->addWidget(content);
    if (startHook())
        startHook()(*this);
}

SignedInFrame::~SignedInFrame()
{
    // The content goes first: its screens refer to the session.
    qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
    m_session.reset();
}

FamilyStore &SignedInFrame::store() const
{
    return m_session->store();
}

ServiceClient &SignedInFrame::client() const
{
    return m_session->client();
}

void SignedInFrame::signOut()
{
    m_session->close();
    if (m_identity)
        startDetached(m_identity->signOut());
}

void SignedInFrame::setContentBuilder(ContentBuilder builder)
{
    contentBuilder() = std::move(builder);
}

void SignedInFrame::setStartHook(std::function<void(SignedInFrame &)> hook)
{
    startHook() = std::move(hook);
}
