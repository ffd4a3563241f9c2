#include "app/service/service_texts.h"

namespace {

ServiceTexts defaults()
{
    return {
        [] { return QStringLiteral("vi"); },
        [] { return QStringLiteral("503"); },
        [](int status) { return QString::number(status); },
        [] { return QStringLiteral("0"); },
    };
}

ServiceTexts &current()
{
    static ServiceTexts texts = defaults();
    return texts;
}

} // namespace

const ServiceTexts &serviceTexts()
{
    return current();
}

void setServiceTexts(ServiceTexts texts)
{
    const ServiceTexts fallback = defaults();
    if (!texts.languageCode) texts.languageCode = fallback.languageCode;
    if (!texts.serviceUnavailable) texts.serviceUnavailable = fallback.serviceUnavailable;
    if (!texts.httpError) texts.httpError = fallback.httpError;
    if (!texts.realtimeSendFailed) texts.realtimeSendFailed = fallback.realtimeSendFailed;
    current() = std::move(texts);
}
