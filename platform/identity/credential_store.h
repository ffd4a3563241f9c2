#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QString>

// One secret entry in the OS credential store (Secret Service on Linux,
// through QtKeychain). Nothing is ever written anywhere else.
class CredentialStore : public QObject
{
    Q_OBJECT
public:
    enum class Status { ok, notFound, unavailable };

    struct Result
    {
        Status status = Status::ok;
        QByteArray data;     // read: the stored secret
        QString errorString; // unavailable: the store's own explanation
    };

    CredentialStore(QString service, QString key, QObject *parent = nullptr);

    QCoro::Task<Result> read();
    QCoro::Task<Result> write(QByteArray data);
    QCoro::Task<Result> remove();

private:
    QString m_service;
    QString m_key;
};
