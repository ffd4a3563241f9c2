#include "app/l10n/user_text.h"

#include "app/l10n/current_catalogue.h"

QString userText(const ServiceFailure &failure)
{
    const S &s = currentCatalogue();
    using Kind = ServiceFailure::Kind;
    switch (failure.kind) {
    case Kind::offline: return s.commonNoInternetTryLater();
    case Kind::timeout:
    case Kind::unavailable: return s.commonServerUnavailable();
    case Kind::unauthorized:
    case Kind::forbidden:
    case Kind::notFound:
    case Kind::conflict:
    case Kind::rejected:
    case Kind::server: return s.commonErrorCode(failure.status);
    case Kind::untrusted:
    case Kind::badReply: return s.commonRequestFailed();
    }
    return s.commonRequestFailed();
}

bool showsServiceMessage(const ServiceFailure &failure)
{
    return failure.hasServiceMessage() && failure.status >= 400 && failure.status < 500 && failure.status != 401;
}

QString serviceMessageText(const ServiceFailure &failure)
{
    return showsServiceMessage(failure) ? failure.message : userText(failure);
}

QString serviceMessageText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ServiceFailure &failure) {
        return serviceMessageText(failure);
    } catch (...) {
        return userText(std::current_exception());
    }
}

QString userText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ServiceFailure &failure) {
        return userText(failure);
    } catch (...) {
        return currentCatalogue().commonRequestFailed();
    }
}

QString saveFailedText(std::exception_ptr error)
{
    return currentCatalogue().commonSaveFailed(userText(error));
}

QString savedRulesFailureText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ServiceFailure &failure) {
        if (failure.hasServiceMessage() && failure.status != 401)
            return failure.message;
    } catch (...) {
    }
    return saveFailedText(error);
}
