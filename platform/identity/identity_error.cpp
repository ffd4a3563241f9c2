#include "platform/identity/identity_error.h"

#include <QHash>

namespace {

struct CodeAndMessage
{
    const char *code;
    const char *message;
};

// REST protocol messages and the client codes they become.
const QHash<QString, CodeAndMessage> &serviceCodes()
{
    static const QHash<QString, CodeAndMessage> codes = {
        {QStringLiteral("EMAIL_NOT_FOUND"),
         {"user-not-found", "There is no account with this e-mail address."}},
        {QStringLiteral("INVALID_PASSWORD"), {"wrong-password", "The password is wrong."}},
        {QStringLiteral("INVALID_LOGIN_CREDENTIALS"),
         {"invalid-credential", "The e-mail address or the password is wrong."}},
        {QStringLiteral("INVALID_IDP_RESPONSE"),
         {"invalid-credential", "The sign-in provider's credential was refused."}},
        {QStringLiteral("INVALID_PENDING_TOKEN"),
         {"invalid-credential", "The sign-in provider's credential was refused."}},
        {QStringLiteral("EMAIL_EXISTS"),
         {"email-already-in-use", "An account with this e-mail address exists already."}},
        {QStringLiteral("WEAK_PASSWORD"), {"weak-password", "The password is too weak."}},
        {QStringLiteral("INVALID_EMAIL"), {"invalid-email", "The e-mail address is not valid."}},
        {QStringLiteral("MISSING_EMAIL"), {"invalid-email", "The e-mail address is missing."}},
        {QStringLiteral("MISSING_PASSWORD"), {"missing-password", "The password is missing."}},
        {QStringLiteral("TOO_MANY_ATTEMPTS_TRY_LATER"),
         {"too-many-requests", "Too many attempts. Try again later."}},
        {QStringLiteral("RESET_PASSWORD_EXCEED_LIMIT"),
         {"too-many-requests", "Too many attempts. Try again later."}},
        {QStringLiteral("QUOTA_EXCEEDED"), {"quota-exceeded", "The service's quota is exceeded."}},
        {QStringLiteral("USER_DISABLED"), {"user-disabled", "This account has been disabled."}},
        {QStringLiteral("OPERATION_NOT_ALLOWED"),
         {"operation-not-allowed", "This sign-in method is not enabled."}},
        {QStringLiteral("PASSWORD_LOGIN_DISABLED"),
         {"operation-not-allowed", "This sign-in method is not enabled."}},
        {QStringLiteral("TOKEN_EXPIRED"),
         {"user-token-expired", "The sign-in has expired. Sign in again."}},
        {QStringLiteral("USER_NOT_FOUND"),
         {"user-token-expired", "The account no longer exists or the sign-in has expired."}},
        {QStringLiteral("INVALID_ID_TOKEN"),
         {"invalid-user-token", "The sign-in is no longer valid. Sign in again."}},
        {QStringLiteral("INVALID_REFRESH_TOKEN"),
         {"invalid-user-token", "The sign-in is no longer valid. Sign in again."}},
        {QStringLiteral("CREDENTIAL_TOO_OLD_LOGIN_AGAIN"),
         {"requires-recent-login", "This needs a recent sign-in. Sign in again first."}},
        {QStringLiteral("FEDERATED_USER_ID_ALREADY_LINKED"),
         {"credential-already-in-use", "This credential belongs to another account."}},
        {QStringLiteral("NEED_CONFIRMATION"),
         {"account-exists-with-different-credential",
          "An account with this e-mail address exists with another sign-in method."}},
        {QStringLiteral("EXPIRED_OOB_CODE"), {"expired-action-code", "The code has expired."}},
        {QStringLiteral("INVALID_OOB_CODE"), {"invalid-action-code", "The code is not valid."}},
        {QStringLiteral("INVALID_API_KEY"), {"invalid-api-key", "The API key is not valid."}},
        {QStringLiteral("API_KEY_INVALID"), {"invalid-api-key", "The API key is not valid."}},
    };
    return codes;
}

} // namespace

IdentityError::IdentityError(QString code, QString message)
    : m_code(std::move(code))
    , m_message(std::move(message))
    , m_what((m_code + QStringLiteral(": ") + m_message).toUtf8())
{
}

IdentityError IdentityError::fromServiceMessage(const QString &serviceMessage)
{
    const QString trimmed = serviceMessage.trimmed();
    const qsizetype separator = trimmed.indexOf(QStringLiteral(" : "));
    const QString name = separator < 0 ? trimmed : trimmed.left(separator).trimmed();
    const QString detail = separator < 0 ? QString() : trimmed.mid(separator + 3).trimmed();

    const auto known = serviceCodes().constFind(name);
    if (known == serviceCodes().constEnd()) {
        // "API key not valid. Please pass a valid API key." comes as a sentence.
        if (trimmed.startsWith(QStringLiteral("API key not valid")))
            return {QStringLiteral("invalid-api-key"), trimmed};
        return {QStringLiteral("internal-error"),
                trimmed.isEmpty() ? QStringLiteral("The identity service failed.") : trimmed};
    }
    return {QString::fromLatin1(known->code),
            detail.isEmpty() ? QString::fromLatin1(known->message) : detail};
}

IdentityError IdentityError::networkRequestFailed(const QString &detail)
{
    return {QStringLiteral("network-request-failed"),
            detail.isEmpty() ? QStringLiteral("The identity service could not be reached.")
                             : QStringLiteral("The identity service could not be reached: ") + detail};
}
