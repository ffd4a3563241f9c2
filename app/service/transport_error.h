#pragma once

#include <QNetworkReply>
#include <QString>

#include <exception>
#include <string>

// A request that never produced a complete HTTP reply: the connection was
// refused or reset, TLS verification failed, the body was cut short. It is
// deliberately not a ServiceError: callers see the network failure itself.
class TransportError : public std::exception {
public:
    TransportError(QNetworkReply::NetworkError error, QString text)
        : error(error), text(std::move(text)), mWhat(this->text.toStdString())
    {
    }

    const char *what() const noexcept override { return mWhat.c_str(); }

    QNetworkReply::NetworkError error;
    QString text;

private:
    std::string mWhat;
};
