#pragma once

#include "app/service/service_failure.h"

#include <QString>
#include <functional>

// The catalogue's part the service layer needs. The service layer sits
// below the catalogue, so the catalogue installs these at start-up; until
// then the language is "vi" and a failure reads as its log text.
struct ServiceTexts {
    std::function<QString()> languageCode;                    // "accept-language"
    std::function<QString(const ServiceFailure &)> failure;   // userText()
};

const ServiceTexts &serviceTexts();
void setServiceTexts(ServiceTexts texts);
