/*
 * Streams an installer into a private file while hashing it, and separately re-checks a closed
 * file before making it executable. start() creates the file and sends the request, arriving data
 * goes to file and hash together, and onFinished() drains the rest, compares the digest and syncs.
 * Success and failure both set mDone, which onFinished() and fail() test first, so finished() is
 * emitted at most once.
 */
#include "app/account/installer_download.h"

#include "platform/files/private_files.h"

#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

InstallerDownload::InstallerDownload(QNetworkAccessManager *network, QUrl url, QString partPath, QString sha256,
                                     QSslConfiguration ssl, std::chrono::milliseconds limit, QObject *parent)
    : QObject(parent), mNetwork(network), mUrl(std::move(url)), mPartPath(std::move(partPath)),
      mSha256(std::move(sha256)), mSsl(std::move(ssl))
{
    // Covers the whole transfer: arriving data does not restart it, so a slow but moving download
    // still fails at the limit.
    mLimit.setSingleShot(true);
    mLimit.setInterval(limit);
    connect(&mLimit, &QTimer::timeout, this, &InstallerDownload::fail);
}

InstallerDownload::~InstallerDownload()
{
    // Cleans up without emitting finished(). After a success the file stays.
    if (!mDone)
        discard();
}

void InstallerDownload::start()
{
    const int fd = openPrivateFile(mPartPath, PrivateOpen::CreateNew);
    // Only a file made here is ever removed: whatever stood at the name stays.
    mCreated = fd >= 0;
    // Once this open succeeds mPart owns the descriptor; it is closed by hand only when the open
    // failed.
    if (fd < 0 || !mPart.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0 && !mPart.isOpen())
            ::close(fd);
        // Reported after the caller started waiting.
        QMetaObject::invokeMethod(this, &InstallerDownload::fail, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(mUrl);
    request.setSslConfiguration(mSsl);
    // A redirect could leave the allowed hosts: it is answered as a failure.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    mReply = mNetwork->get(request);
    mReply->setParent(this);
    connect(mReply, &QNetworkReply::readyRead, this, &InstallerDownload::onReadyRead);
    connect(mReply, &QNetworkReply::downloadProgress, this, &InstallerDownload::progress);
    connect(mReply, &QNetworkReply::finished, this, &InstallerDownload::onFinished);
    mLimit.start();
}

void InstallerDownload::onReadyRead()
{
    const QByteArray chunk = mReply->readAll();
    const qint64 written = mPart.write(chunk);
    if (written > 0)
        mHash.addData(QByteArrayView(chunk).first(written));
    // A short write or an error (-1) ends the download. An empty chunk writes 0 bytes and passes.
    if (written != chunk.size())
        fail();
}

void InstallerDownload::onFinished()
{
    if (mDone)
        return;
    const int status = mReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (mReply->error() != QNetworkReply::NoError || status != 200) {
        fail();
        return;
    }
    // Takes whatever is still unread before the digest is computed; a failed write in here sets
    // mDone, hence the second test.
    onReadyRead();
    if (mDone)
        return;
    if (QString::fromLatin1(mHash.result().toHex()) != mSha256 || !mPart.flush() || ::fsync(mPart.handle()) != 0) {
        fail();
        return;
    }
    mPart.close();
    // Set before the signal, so a slot that calls cancel() or deletes this object does not remove
    // the finished file.
    mDone = true;
    mLimit.stop();
    Q_EMIT finished(true);
}

void InstallerDownload::fail()
{
    if (mDone)
        return;
    discard();
    Q_EMIT finished(false);
}

void InstallerDownload::discard()
{
    mDone = true;
    mLimit.stop();
    if (mReply) {
        // Disconnected first, because abort() makes the reply emit finished() and would call back
        // into onFinished().
        mReply->disconnect(this);
        mReply->abort();
    }
    if (mPart.isOpen())
        mPart.close();
    if (mCreated) {
        ::unlink(QFile::encodeName(mPartPath).constData());
        // The folder made for this download, once it is empty.
        ::rmdir(QFile::encodeName(QFileInfo(mPartPath).path()).constData());
    }
}

bool InstallerDownload::checkAndMakeExecutable(const QString &path, const QString &sha256)
{
    const int fd = openPrivateFile(path, PrivateOpen::ReadOnly);
    if (fd < 0)
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), size_t(buffer.size()));
        if (n < 0 && errno == EINTR)
            continue;
        // Zero is the end of the file; a negative count is a read error and makes the check fail.
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        hash.addData(QByteArrayView(buffer).first(n));
    }
    // The mode changes on the file just checked, not on a name.
    ok = ok && QString::fromLatin1(hash.result().toHex()) == sha256.toLower() && ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return ok;
}
