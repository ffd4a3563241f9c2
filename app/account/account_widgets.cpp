/*
 * Factory functions for labels, buttons and page layouts; each result belongs to the Qt parent
 * passed in, so callers don't delete it.
 */
#include "app/account/account_widgets.h"

#include "app/kit/app_theme.h"
#include "app/kit/vertical_scroll_area.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

QLabel *colouredLabel(const QString &text, const QString &tone, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    setStyleRole(label, tone);
    return label;
}

QPushButton *filledButton(const QString &objectName, const QString &text, int height, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setFixedHeight(height);
    setStyleRole(button, QStringLiteral("solid"));
    return button;
}

QVBoxLayout *centredScrollingColumn(QWidget *page, int maxWidth, int margin)
{
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget;
    auto *centre = new QHBoxLayout(content);
    centre->setContentsMargins(margin, margin, margin, margin);
    auto *column = new QWidget(content);
    column->setMaximumWidth(maxWidth);
    centre->addStretch(1);
    // The 1:100:1 stretch gives the column nearly all the width until its maximum stops it. With
    // 1020 pixels inside the margins and a maxWidth of 420, the remaining 600 split into 300 on
    // each side.
    centre->addWidget(column, 100);
    centre->addStretch(1);
    auto *form = new QVBoxLayout(column);
    form->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(verticalScrollArea(content, page));
    return form;
}
