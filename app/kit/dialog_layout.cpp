/*
 * Builds the common frame of dialogs: a title, a column that the caller fills afterwards, and a
 * row of buttons. The buttons are made first, with the helpers below, and passed in.
 */
#include "app/kit/dialog_layout.h"

#include "app/kit/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QVBoxLayout *buildDialogLayout(QWidget *body, const QString &title, const QList<QPushButton *> &actions)
{
    // Installs itself as the layout of body, which must not have one yet, so this can run once per
    // body.
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(24, 24, 24, 20);
    layout->setSpacing(16);
    auto *titleLabel = new QLabel(title, body);
    titleLabel->setObjectName(QStringLiteral("dialogTitle"));
    titleLabel->setFont(currentTheme().heading3);
    titleLabel->setWordWrap(true);
    titleLabel->setAlignment(leadingTextAlignment());
    layout->addWidget(titleLabel);
    auto *column = new QVBoxLayout;
    column->setSpacing(12);
    layout->addLayout(column);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    // The stretch takes the spare width before the buttons, which pushes them to the trailing edge
    // in the order given.
    row->addStretch(1);
    for (QPushButton *action : actions)
        row->addWidget(action);
    layout->addLayout(row);
    // Owned by the outer layout; the caller adds to it but must not delete it.
    return column;
}

namespace {
QPushButton *styledButton(const QString &label, const QString &objectName, const char *kind, QWidget *parent)
{
    auto *button = new QPushButton(label, parent);
    button->setObjectName(objectName);
    // Kept as a dynamic property, the one thing besides the caller's arguments in which the two
    // button styles differ.
    button->setProperty("kind", kind);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}
} // namespace

QPushButton *textButton(const QString &label, const QString &objectName, QWidget *parent)
{
    return styledButton(label, objectName, "text", parent);
}

QPushButton *filledButton(const QString &label, const QString &objectName, QWidget *parent)
{
    return styledButton(label, objectName, "filled", parent);
}
