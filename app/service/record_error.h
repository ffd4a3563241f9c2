#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// Failures of the record readers. A reader throws RecordTypeError when a
// JSON member holds a value of the wrong type (or a required member is
// missing) and RecordFormatError when a text cannot be read (a time of day,
// a number). Callers decide whether a failure drops one item or the whole
// reply.
class RecordError : public std::exception {
public:
    explicit RecordError(QString message) : m_message(std::move(message)), m_what(m_message.toUtf8()) {}
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};

class RecordTypeError : public RecordError {
public:
    using RecordError::RecordError;
};

class RecordFormatError : public RecordError {
public:
    using RecordError::RecordError;
};
