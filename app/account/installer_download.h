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

// One installer download into a new partial file in a private folder,
// hashed over the bytes as they are written. It finishes true only for a
// complete 200 reply whose written bytes have the expected SHA-256, flushed
// to disk and closed; on any failure, on the time limit, or when destroyed
// early, the partial file is removed, and its folder when that is empty. The file is created without following
// a link and only where nothing stands yet (O_EXCL), mode 0600.
class InstallerDownload : public QObject {
    Q_OBJECT
public:
    InstallerDownload(QNetworkAccessManager *network, QUrl url, QString partPath, QString sha256,
                      QSslConfiguration ssl, std::chrono::milliseconds limit, QObject *parent = nullptr);
    ~InstallerDownload() override;

    void start();
    // Stops the download: it finishes false and leaves no file.
    void cancel() { fail(); }

    // The check right before the installer starts, on the closed file that
    // will run: a regular file of this user with one name whose SHA-256 is
    // `sha256`; only then is it made executable (0700). False otherwise.
    static bool checkAndMakeExecutable(const QString &path, const QString &sha256);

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
    QString mPartPath;
    QFile mPart;
    QString mSha256;
    QSslConfiguration mSsl;
    QCryptographicHash mHash{QCryptographicHash::Sha256};
    QPointer<QNetworkReply> mReply;
    QTimer mLimit;
    bool mCreated = false;
    bool mDone = false;
};
