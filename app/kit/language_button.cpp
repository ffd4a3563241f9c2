/*
 * Shows the language in force on a tool button and opens the picker on a click. updateLabel() sets
 * icon, text and tool tip together; it runs at construction, whenever LanguageSetting reports a
 * change, and on language or palette events.
 */
#include "app/kit/language_button.h"

#include "app/kit/app_icon.h"
#include "app/kit/app_theme.h"
#include "app/kit/language_choice.h"
#include "app/kit/language_sheet.h"
#include "app/kit/language_setting.h"
#include "app/l10n/current_catalogue.h"

#include <QEvent>

LanguageButton::LanguageButton(QWidget *parent)
    : QToolButton(parent)
{
    setObjectName(QStringLiteral("languageButton"));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setIconSize(QSize(20, 20));
    setMinimumSize(48, 44);
    setStyleRole(this, QStringLiteral("language"));
    setFont(appFont(TextStyle::choiceTitle, currentTheme().body));
    setCursor(Qt::PointingHandCursor);
    connect(this, &QToolButton::clicked, this, [this] { openLanguagePicker(this); });
    connect(&LanguageSetting::instance(), &LanguageSetting::changed, this, &LanguageButton::updateLabel);
    updateLabel();
}

void LanguageButton::changeEvent(QEvent *event)
{
    // The icon is made with the theme's text colour, so a palette change needs a new icon even
    // when the language stays the same.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange)
        updateLabel();
    QToolButton::changeEvent(event);
}

void LanguageButton::updateLabel()
{
    setIcon(appIcon(AppIconName::language, currentTheme().text));
    setText(currentLanguageName());
    // Readable for a parent who cannot read the language in force.
    setToolTip(currentCatalogue().languageSwitchLabel());
}
