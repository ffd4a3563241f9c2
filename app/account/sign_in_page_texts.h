#pragma once

#include <QString>

// The texts of the page that the browser shows after the Google sign-in
// hands back to the application, in the language of the application.
struct SignInPageTexts
{
    QString languageCode;
    bool rightToLeft = false;
    QString successTitle;
    QString successBody;
    QString failureTitle;
    QString failureBody;
    QString hint;

    // From the current catalogue: its language code up to the first "_";
    // right to left for ar, fa, he and ur.
    static SignInPageTexts fromCurrentCatalogue();
};
