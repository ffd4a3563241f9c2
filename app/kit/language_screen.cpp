/*
 * Puts a top bar above a scrolling language picker, which takes the remaining height. The picker
 * gets an empty callback, so it runs nothing further after a choice.
 */
#include "app/kit/language_screen.h"

#include "app/l10n/current_catalogue.h"
#include "app/kit/app_theme.h"
#include "app/kit/language_picker.h"
#include "app/kit/screen_top_bar.h"
#include "app/kit/vertical_scroll_area.h"

#include <QScrollArea>
#include <QVBoxLayout>

LanguageScreen::LanguageScreen(QWidget *parent)
    : Screen(parent)
{
    setObjectName(QStringLiteral("languageScreen"));
    setProperty("kind", "page");
    // A QWidget subclass does not paint a style sheet background by itself without this attribute.
    setAttribute(Qt::WA_StyledBackground);
}

void LanguageScreen::setupContent()
{
    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new ScreenTopBar(this, currentTexts().homeLanguage(), body()));
    layout->addWidget(verticalScrollArea(new LanguagePicker(std::function<void()>()), body()), 1);
}

