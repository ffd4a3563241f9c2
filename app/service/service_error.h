#pragma once

#include <QString>

#include <exception>
#include <string>

// The one error record of an unsuccessful service reply: the HTTP status
// (0 for a live-session frame that could not be sent) and a message that
// screens show unchanged.
class ServiceError : public std::exception {
public:
    ServiceError(int status, QString message)
        : status(status), message(std::move(message)), mWhat(this->message.toStdString())
    {
    }

    const char *what() const noexcept override { return mWhat.c_str(); }

    int status;
    QString message;

private:
    std::string mWhat;
};
