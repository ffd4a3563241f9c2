#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// A failure reported by the identity service or the identity client, with the
// service's short code ("wrong-password", "network-request-failed", ...) that
// callers compare as exact text, and a readable message.
class IdentityError : public std::exception
{
public:
    IdentityError(QString code, QString message);

    const QString &code() const { return m_code; }
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_what.constData(); }

    // Maps an error message of the identity REST protocol ("EMAIL_NOT_FOUND",
    // "WEAK_PASSWORD : Password should be at least 6 characters", ...) to its
    // code; the text after " : " becomes the message when present. Unknown
    // messages give "internal-error".
    static IdentityError fromServiceMessage(const QString &serviceMessage);

    // The client could not reach the service (no route, refused, timed out).
    static IdentityError networkRequestFailed(const QString &detail);

private:
    QString m_code;
    QString m_message;
    QByteArray m_what;
};
