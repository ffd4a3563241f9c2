/*
 * Fills an HTML template with the outcome of a browser sign-in. buildSignInReplyPage first puts in
 * the fixed values for success or failure with plain replaces, then walks the page once and
 * inserts the outside texts, each passed through escapeHtml. Styles, drawings and script are all
 * inline, so the page loads nothing further.
 */
#include "app/account/sign_in_reply_page.h"

#include <QList>

#include <utility>

namespace {

// Names between percent signs are placeholders. One added here also needs a replacement in
// buildSignInReplyPage, or it reaches the browser as written. The hint starts hidden, and the
// script shows it if the tab is still open after trying to close itself.
const char *const kPage = R"HTML(<!DOCTYPE html>
<html lang="%LANG%" dir="%DIR%">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width,initial-scale=1">
<meta name="color-scheme" content="light dark">
<title>%TITLE% · Tarnevolt Lumenfold</title>
<style>
:root{--badge:%BADGE_LIGHT%;--bg:#F4F7F6;--card:#FFFFFF;--text:#1B2422;--muted:#5B6865}
@media (prefers-color-scheme: dark){:root{--badge:%BADGE_DARK%;--bg:#101615;--card:#1A2220;--text:#E6EEEC;--muted:#9AA9A5}}
html,body{height:100%;margin:0}
body{display:flex;align-items:center;justify-content:center;background:var(--bg);color:var(--text);font-family:system-ui,-apple-system,"Segoe UI",sans-serif}
main{max-width:420px;width:calc(100% - 48px);background:var(--card);border-radius:22px;padding:32px 24px;text-align:center;box-shadow:0 8px 28px rgba(0,0,0,.12);animation:rise .35s ease-out}
.logo{position:relative;width:72px;height:72px;margin:0 auto 16px}
.badge{position:absolute;inset-inline-end:-4px;bottom:-4px;width:28px;height:28px;border-radius:50%;background:var(--badge);border:3px solid var(--card);display:flex;align-items:center;justify-content:center}
h1{font-size:22px;margin:0 0 8px}
p{margin:0 0 12px;color:var(--muted);line-height:1.45}
#hint{display:none}
.product{font-size:12px;letter-spacing:.5px;color:var(--muted);margin:16px 0 0}
@keyframes rise{from{opacity:0;transform:translateY(8px)}to{opacity:1;transform:none}}
@media (prefers-reduced-motion: reduce){main{animation:none}}
</style>
</head>
<body>
<main role="status">
<div class="logo">
<svg width="72" height="72" viewBox="0 0 72 72" aria-hidden="true"><rect x="4" y="4" width="64" height="64" rx="18" fill="#0E6B5C"/><circle cx="36" cy="32" r="13" fill="none" stroke="#FFFFFF" stroke-width="5"/><path d="M24 54h24" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round"/></svg>
<span class="badge"><svg width="14" height="14" viewBox="0 0 14 14" aria-hidden="true">%MARK%</svg></span>
</div>
<h1>%TITLE%</h1>
<p>%BODY%</p>
<p id="hint">%HINT%</p>
<p class="product">Tarnevolt Lumenfold</p>
</main>
<script>
setTimeout(function(){try{window.open('','_self');window.close();}catch(e){}},%CLOSE_MS%);
setTimeout(function(){var h=document.getElementById('hint');if(h){h.style.display='block';}},%HINT_MS%);
</script>
</body>
</html>
)HTML";

} // namespace

// The ampersand goes first because the later steps insert ampersands of their own: done last, "<"
// would end as "&amp;lt;". As the single quote passes unchanged, an attribute that takes the
// result needs double quotes, as lang has in the template.
QString escapeHtml(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    out.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    out.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    out.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    return out;
}

QString buildSignInReplyPage(bool success, const SignInPageTexts &texts)
{
    // The template's title holds a non-ASCII middle dot, hence the UTF-8 conversion.
    QString page = QString::fromUtf8(kPage);
    const QString check = QStringLiteral(R"(<path d="M2.5 7.5l3 3 6-7" fill="none" stroke="#FFFFFF" stroke-width="2.2" stroke-linecap="round" stroke-linejoin="round"/>)");
    const QString cross = QStringLiteral(R"(<path d="M3 3l8 8M11 3l-8 8" fill="none" stroke="#FFFFFF" stroke-width="2.2" stroke-linecap="round"/>)");
    // Fixed markup first, outside texts last, so that a text holding a
    // placeholder name is never expanded.
    page.replace(QLatin1String("%BADGE_LIGHT%"), success ? QLatin1String("#0E6B5C") : QLatin1String("#C2502A"));
    page.replace(QLatin1String("%BADGE_DARK%"), success ? QLatin1String("#1C8C77") : QLatin1String("#D9653B"));
    page.replace(QLatin1String("%MARK%"), success ? check : cross);
    page.replace(QLatin1String("%CLOSE_MS%"), success ? QLatin1String("1800") : QLatin1String("3000"));
    // The hint follows the attempt to close by 800 ms in both cases: 1800 to 2600 on success, 3000
    // to 3800 on failure. It has to stay the later of the two, or it would flash up in a tab about
    // to close.
    page.replace(QLatin1String("%HINT_MS%"), success ? QLatin1String("2600") : QLatin1String("3800"));
    page.replace(QLatin1String("%DIR%"), texts.rightToLeft ? QLatin1String("rtl") : QLatin1String("ltr"));
    // One pass over the remaining placeholders.
    const QList<std::pair<QString, QString>> values{
        {QStringLiteral("%LANG%"), escapeHtml(texts.languageCode)},
        {QStringLiteral("%TITLE%"), escapeHtml(success ? texts.successTitle : texts.failureTitle)},
        {QStringLiteral("%BODY%"), escapeHtml(success ? texts.successBody : texts.failureBody)},
        {QStringLiteral("%HINT%"), escapeHtml(texts.hint)},
    };
    QString out;
    out.reserve(page.size() + 512);
    qsizetype pos = 0;
    while (pos < page.size()) {
        bool matched = false;
        if (page.at(pos) == QLatin1Char('%')) {
            for (const auto &[key, value] : values) {
                // Keys are looked for in page, never in out, so a body text of "%HINT%" is copied
                // as it stands. No key is the beginning of another, so their order in the list
                // does not matter.
                if (QStringView(page).mid(pos).startsWith(key)) {
                    out += value;
                    pos += key.size();
                    matched = true;
                    break;
                }
            }
        }
        // A percent sign that starts no key, as in the style's "height:100%", is copied like any
        // other character.
        if (!matched)
            out += page.at(pos++);
    }
    return out;
}
