/*
 * Builds the frame that the lock pages share and the wide buttons placed in it. The content column
 * sits in a page widget, the page in a vertical scroll area, and that in a sheet frame which fills
 * the body. Callers get the column back and append their own widgets under the subtitle.
 */
#include "app/account/lock_page_layout.h"

#include "app/kit/app_theme.h"
#include "app/kit/dialog_layout.h"
#include "app/kit/sheet_frame.h"
#include "app/kit/vertical_scroll_area.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

QVBoxLayout *buildLockPage(QWidget *body, const LockPageHead &head)
{
    const AppTheme &theme = currentTheme();
    body->setProperty("kind", "page");
    body->setAttribute(Qt::WA_StyledBackground);
    // The body must not have a layout yet, since Qt does not replace an existing one.
    auto *outer = new QVBoxLayout(body);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // Short content sits in the middle of the page.
    auto *page = new QWidget;
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(24, 24, 24, 24);
    // This stretch and its twin below share the spare height equally, which centres the column
    // vertically.
    pageLayout->addStretch(1);
    auto *centre = new QHBoxLayout;
    pageLayout->addLayout(centre);
    pageLayout->addStretch(1);
    auto *columnHost = new QWidget(page);
    columnHost->setMaximumWidth(420);
    columnHost->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    centre->addStretch(1);
    // A factor of 100 against 1 on each side gives the column nearly the full width of a narrow
    // page. Once it reaches 420 the side stretches split the rest: about 266 each when 952 is
    // available.
    centre->addWidget(columnHost, 100);
    centre->addStretch(1);

    auto *column = new QVBoxLayout(columnHost);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *icon = new QLabel(columnHost);
    icon->setObjectName(QStringLiteral("lockPageIcon"));
    icon->setPixmap(lockIconPixmap(head.icon, 72, theme.accent, body->devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);

    auto *title = new QLabel(head.title, columnHost);
    title->setObjectName(QStringLiteral("lockPageTitle"));
    title->setFont(theme.heading2);
    title->setWordWrap(true);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);

    auto *subtitle = new QLabel(head.subtitle, columnHost);
    subtitle->setObjectName(QStringLiteral("lockPageSubtitle"));
    subtitle->setProperty("kind", "secondary");
    subtitle->setWordWrap(true);
    subtitle->setAlignment(Qt::AlignCenter);
    column->addWidget(subtitle);

    // The sheet frame puts the language button above the page when asked.
    outer->addWidget(new SheetFrame(verticalScrollArea(page, body), head.languageButton, body), 1);
    return column;
}

QPushButton *wideButton(const QString &label, const QString &objectName, bool filled, QWidget *parent)
{
    QPushButton *button = filled ? filledButton(label, objectName, parent) : textButton(label, objectName, parent);
    if (!filled) {
        // An unfilled button starts as a text button and gets its outline from this role.
        setStyleRole(button, QStringLiteral("outlined"));
    }
    button->setMinimumHeight(52);
    // Expanding lets the button fill the column's width; Fixed keeps it from growing when the page
    // has height to spare.
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}
