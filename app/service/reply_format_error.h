#pragma once

#include <QString>

#include <exception>
#include <string>

// A complete reply whose body could not be read: not valid UTF-8, or (for a
// successful status) not valid JSON. Like TransportError it is passed to the
// caller as is, not turned into a ServiceError.
class ReplyFormatError : public std::exception {
public:
    explicit ReplyFormatError(QString text) : text(std::move(text)), mWhat(this->text.toStdString()) {}

    const char *what() const noexcept override { return mWhat.c_str(); }

    QString text;

private:
    std::string mWhat;
};
