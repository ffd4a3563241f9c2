#include "app/kit/language_sheet.h"

#include "app/l10n/current_catalogue.h"
#include "app/kit/app_theme.h"
#include "app/kit/language_picker.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/vertical_scroll_area.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

LanguageSheet::LanguageSheet(QWidget *parent)
    : Screen(parent)
{
    setObjectName(QStringLiteral("languageSheet"));
}

void LanguageSheet::setupContent()
{
    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *title = new QLabel(currentTexts().homeLanguage(), body());
    title->setObjectName(QStringLiteral("languageSheetTitle"));
    title->setFont(appFont(TextStyle::strong, currentTheme().heading3));
    title->setContentsMargins(24, 0, 24, 8);
    layout->addWidget(title);
    auto *picker = new LanguagePicker([this] { close(); });
    auto *area = verticalScrollArea(picker, body());
    picker->ensureBuilt();
    area->setMinimumHeight(std::min(picker->sizeHint().height(), 520));
    layout->addWidget(area, 1);
}

QCoro::Task<void> openLanguagePicker(QWidget *context)
{
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    SheetOptions options;
    options.scrollControlled = true;
    options.useSafeArea = true;
    options.enableDrag = true;
    options.maxHeightFraction = 0.85;
    co_await showModalSheet(context, new LanguageSheet, options);
}
