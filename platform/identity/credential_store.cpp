#include "platform/identity/credential_store.h"

#include "platform/identity/signal_wait.h"

#include "platform/on_demand/on_demand_libraries.h"

#include <memory>
#include <optional>
#include <qt6keychain/keychain.h>

namespace {

CredentialStore::Result resultOf(QKeychain::Job *job, bool reads)
{
    CredentialStore::Result result;
    switch (job->error()) {
    case QKeychain::NoError:
        if (reads)
            result.data = static_cast<QKeychain::ReadPasswordJob *>(job)->binaryData();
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

} // namespace

// Hears a job's end and reads its outcome. The keyring library is loaded on
// first use, so the job's signal is named rather than taken by address:
// nothing in the application refers to the library's data before then.
class CredentialJobWatch : public QObject
{
    Q_OBJECT
public:
    CredentialJobWatch(QKeychain::Job *job, bool reads) : QObject(job), m_job(job), m_reads(reads)
    {
        connect(job, SIGNAL(finished(QKeychain::Job *)), this, SLOT(onFinished()));
    }
    std::optional<CredentialStore::Result> outcome;

Q_SIGNALS:
    void done();

private Q_SLOTS:
    void onFinished()
    {
        outcome = resultOf(m_job, m_reads);
        Q_EMIT done();
        m_job->deleteLater();
    }

private:
    QKeychain::Job *m_job;
    bool m_reads;
};

namespace {

// Loads the keyring library before the first job is made.
void loadKeyring()
{
    ondemand::load("QtKeychain", ondemand::libraryList(TLM_KEYCHAIN_LIBRARIES));
}

// Runs a configured job and turns its outcome into a Result. The keyring
// library calls back into a job until it has finished, so a job is never
// deleted before that: it belongs to no one and deletes itself once its
// outcome is read. A store (or caller) that goes away meanwhile just no
// longer hears the answer.
QCoro::Task<CredentialStore::Result> runJob(QKeychain::Job *job, bool reads)
{
    job->setInsecureFallback(false); // never a plain file
    job->setAutoDelete(false);
    auto *watch = new CredentialJobWatch(job, reads);
    // The outcome outlives the watch, which goes with the job.
    auto outcome = std::make_shared<std::optional<CredentialStore::Result>>();
    QObject::connect(watch, &CredentialJobWatch::done, watch, [watch, outcome] { *outcome = watch->outcome; });
    SignalWait finished(watch, &CredentialJobWatch::done);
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
    loadKeyring();
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(m_key);
    return runJob(job, true);
}

QCoro::Task<CredentialStore::Result> CredentialStore::write(QByteArray data)
{
    loadKeyring();
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(m_key);
    job->setBinaryData(data);
    return runJob(job, false);
}

QCoro::Task<CredentialStore::Result> CredentialStore::remove()
{
    loadKeyring();
    auto *job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(m_key);
    return runJob(job, false);
}

#include "credential_store.moc"
