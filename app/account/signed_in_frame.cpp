#include "app/account/signed_in_frame.h"

#include "app/account/signed_in_page.h"
#include "app/service/app_state_store.h"
#include "app/service/detached_task.h"
#include "app/service/family_operations.h"
#include "app/service/service_client.h"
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
    m_client = std::make_unique<ServiceClient>([source]() -> QCoro::Task<std::optional<QString>> {
        std::optional<QString> token;
        if (source)
            token = co_await source->currentIdentityToken();
        co_return token;
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto signOutAction = [self = QPointer<SignedInFrame>(this)] {
        if (self)
            self->signOut();
    };
    QWidget *content = nullptr;
    if (contentBuilder()) {
        content = contentBuilder()(store(), signOutAction, this);
    } else {
        const QString email = identity.currentUser() ? identity.currentUser()->email : QString();
        content = new SignedInPage(store(), email, signOutAction, this);
    }
    layout->addWidget(content);
    if (startHook())
        startHook()(*this);
}

SignedInFrame::~SignedInFrame()
{
    // The store's sockets and timers go first; it refers to the client.
    if (m_store)
        m_store->dispose();
    m_store.reset();
    m_client.reset();
}

AppStateStore &SignedInFrame::store()
{
    if (!m_store) {
        m_store = std::make_unique<AppStateStore>(*m_client);
        startDetached(loadFamily(*m_store));
    }
    return *m_store;
}

void SignedInFrame::signOut()
{
    if (m_store)
        m_store->dispose();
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
