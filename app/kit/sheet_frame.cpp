/*
 * Stacks an optional row with the language button above the sheet's content, without margins of
 * its own.
 */
#include "app/kit/sheet_frame.h"

#include "app/kit/language_button.h"
#include <QHBoxLayout>
#include <QVBoxLayout>

SheetFrame::SheetFrame(QWidget *content, bool showLanguageButton, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("sheetFrame"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (showLanguageButton) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(16, 8, 16, 0);
        // The stretch takes the free width and pushes the button to the row's end.
        row->addStretch(1);
        row->addWidget(new LanguageButton(this));
        layout->addLayout(row);
    }
    // The content alone has a stretch factor, so it gets the remaining height.
    layout->addWidget(content, 1);
}
