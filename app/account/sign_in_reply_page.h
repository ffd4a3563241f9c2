#pragma once

#include "app/account/sign_in_page_texts.h"

#include <QString>

// "&" first, then "<", ">" and the double quote; the single quote stays.
QString escapeHtml(const QString &text);

// The HTML page the loopback server answers the browser's redirect with:
// the outcome, a hint shown when the tab cannot close itself, in the
// application's language and direction.
QString buildSignInReplyPage(bool success, const SignInPageTexts &texts);
