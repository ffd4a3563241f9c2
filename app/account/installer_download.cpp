#include "app/account/installer_download.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <unistd.h>

InstallerDownload::InstallerDownload(QNetworkAccessManager *network, QUrl url, QString partPath, QString sha256,
                                     QSslConfiguration ssl, std::chrono::milliseconds limit, QObject *parent)
    : QObject(parent), mNetwork(network), mUrl(std::move(url)), mPart(partPath), mSha256(std::move(sha256)),
      mSsl(std::move(ssl))
{
    mLimit.setSingleShot(true);
    mLimit.setInterval(limit);
    connect(&mLimit, &QTimer::timeout, this, &InstallerDownload::fail);
}

InstallerDownload::~InstallerDownload()
{
    if (!mDone)
        discard();
}

void InstallerDownload::start()
{
    if (!mPart.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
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
    mHash.addData(chunk);
    if (mPart.write(chunk) != chunk.size())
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
    onReadyRead();
    if (mDone)
        return;
    if (QString::fromLatin1(mHash.result().toHex()) != mSha256 || !mPart.flush() || ::fsync(mPart.handle()) != 0) {
        fail();
        return;
    }
    mPart.close();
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
        mReply->disconnect(this);
        mReply->abort();
    }
    if (mPart.isOpen())
        mPart.close();
    mPart.remove();
}
