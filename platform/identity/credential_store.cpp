#include "platform/identity/credential_store.h"

#include "platform/identity/signal_wait.h"

#include <memory>
#include <optional>
#include <qt6keychain/keychain.h>

namespace {

CredentialStore::Result resultOf(QKeychain::Job *job)
{
    CredentialStore::Result result;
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
    return result;
}

// Runs a configured job and turns its outcome into a Result. The keyring
// library calls back into a job until it has finished, so a job is never
// deleted before that: it belongs to no one and deletes itself once its
// outcome is read. A store (or caller) that goes away meanwhile just no
// longer hears the answer.
QCoro::Task<CredentialStore::Result> runJob(QKeychain::Job *job)
{
    job->setInsecureFallback(false); // never a plain file
    job->setAutoDelete(false);
    auto outcome = std::make_shared<std::optional<CredentialStore::Result>>();
    QObject::connect(job, &QKeychain::Job::finished, job, [job, outcome] {
        *outcome = resultOf(job);
        job->deleteLater();
    });
    SignalWait finished(job, &QKeychain::Job::finished);
    job->start();
    co_await finished;

    if (!*outcome) {
        CredentialStore::Result result;
        result.status = CredentialStore::Status::unavailable;
        co_return result;
    }
    co_return **outcome;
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
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(m_key);
    return runJob(job);
}

QCoro::Task<CredentialStore::Result> CredentialStore::write(QByteArray data)
{
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(m_key);
    job->setBinaryData(data);
    return runJob(job);
}

QCoro::Task<CredentialStore::Result> CredentialStore::remove()
{
    auto *job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(m_key);
    return runJob(job);
}
