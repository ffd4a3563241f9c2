#include "platform/identity/credential_store.h"

#include "platform/identity/signal_wait.h"

#include <QPointer>
#include <qt6keychain/keychain.h>

namespace {

// Runs a configured job and turns its outcome into a Result. The job belongs
// to the store, so a store that goes away takes its jobs (and their waiting
// callers) with it.
QCoro::Task<CredentialStore::Result> runJob(QKeychain::Job *job)
{
    job->setInsecureFallback(false); // never a plain file
    QPointer<QKeychain::Job> guard(job);
    SignalWait finished(job, &QKeychain::Job::finished);
    job->start();
    co_await finished;

    CredentialStore::Result result;
    if (!guard) {
        result.status = CredentialStore::Status::unavailable;
        co_return result;
    }
    switch (job->error()) {
    case QKeychain::NoError:
        if (auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(job))
            result.data = read->binaryData();
        break;
    case QKeychain::EntryNotFound:
        result.status = CredentialStore::Status::notFound;
        break;
    default:
        // No session bus, no secret service, a locked or refused collection:
        // all mean the sign-in cannot be kept.
        result.status = CredentialStore::Status::unavailable;
        result.errorString = job->errorString();
        break;
    }
    co_return result;
}

} // namespace

CredentialStore::CredentialStore(QString service, QString key, QObject *parent)
    : QObject(parent)
    , m_service(std::move(service))
    , m_key(std::move(key))
{
}

QCoro::Task<CredentialStore::Result> CredentialStore::read()
{
    auto *job = new QKeychain::ReadPasswordJob(m_service, this);
    job->setKey(m_key);
    return runJob(job);
}

QCoro::Task<CredentialStore::Result> CredentialStore::write(QByteArray data)
{
    auto *job = new QKeychain::WritePasswordJob(m_service, this);
    job->setKey(m_key);
    job->setBinaryData(data);
    return runJob(job);
}

QCoro::Task<CredentialStore::Result> CredentialStore::remove()
{
    auto *job = new QKeychain::DeletePasswordJob(m_service, this);
    job->setKey(m_key);
    return runJob(job);
}
