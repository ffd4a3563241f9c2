#include "app/service/service_texts.h"

namespace {

ServiceTexts defaults()
{
    return {
        [] { return QStringLiteral("vi"); },
        [](const ServiceFailure &failure) { return failure.detail(); },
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
    if (!texts.failure) texts.failure = fallback.failure;
    current() = std::move(texts);
}
