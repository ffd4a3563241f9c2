#pragma once

#include <QString>
#include <functional>

// The few catalogue texts the service layer needs. The service layer sits
// below the catalogue, so the catalogue installs these at start-up; until
// then the language is "vi" and the texts are neutral.
struct ServiceTexts {
    std::function<QString()> languageCode;        // "accept-language"
    std::function<QString()> serviceUnavailable;  // statuses 502, 503, 504
    std::function<QString(int)> httpError;        // any other status >= 300
    std::function<QString()> realtimeSendFailed;  // live frame could not be sent
};

const ServiceTexts &serviceTexts();
void setServiceTexts(ServiceTexts texts);
