/*
 * Collects the reply page's texts from the current catalogue in one go.
 */
#include "app/account/sign_in_page_texts.h"

#include "app/l10n/current_catalogue.h"

#include <QStringList>

SignInPageTexts SignInPageTexts::fromCurrentCatalogue()
{
    const S &s = currentCatalogue();
    SignInPageTexts texts;
    // "ar_EG" becomes "ar", and a code without "_" stays whole. The lookup below needs this short
    // form, as it compares whole strings.
    texts.languageCode = currentLanguageCode().section(QLatin1Char('_'), 0, 0);
    static const QStringList rtl{QStringLiteral("ar"), QStringLiteral("fa"), QStringLiteral("he"), QStringLiteral("ur")};
    texts.rightToLeft = rtl.contains(texts.languageCode);
    texts.successTitle = s.signInSucceeded();
    texts.successBody = s.browserSignInReturning();
    texts.failureTitle = s.signInFailedTitle();
    texts.failureBody = s.browserSignInCancelled();
    texts.hint = s.browserSignInCloseTab();
    return texts;
}
