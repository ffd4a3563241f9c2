#pragma once

#include <QCryptographicHash>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>

#include <chrono>

class QNetworkAccessManager;
class QNetworkReply;

// One installer download into a partial file, hashed as it arrives. It
// finishes true only for a complete 200 reply whose SHA-256 equals the
// expected digest, with the bytes flushed to disk; on any failure, on the
// time limit, or when destroyed early, the partial file is removed.
class InstallerDownload : public QObject {
    Q_OBJECT
public:
    InstallerDownload(QNetworkAccessManager *network, QUrl url, QString partPath, QString sha256,
                      QSslConfiguration ssl, std::chrono::milliseconds limit, QObject *parent = nullptr);
    ~InstallerDownload() override;

    void start();
    // Stops the download: it finishes false and leaves no file.
    void cancel() { fail(); }

Q_SIGNALS:
    void progress(qint64 received, qint64 total);
    void finished(bool ok);

private:
    void onReadyRead();
    void onFinished();
    void fail();
    void discard();

    QNetworkAccessManager *mNetwork;
    QUrl mUrl;
    QFile mPart;
    QString mSha256;
    QSslConfiguration mSsl;
    QCryptographicHash mHash{QCryptographicHash::Sha256};
    QPointer<QNetworkReply> mReply;
    QTimer mLimit;
    bool mDone = false;
};
