/*
 * Lays out an icon, a message and a retry button in a column, with equal stretches above and below
 * to centre it. The icon colour and button text are read once, when the widget is built.
 */
#include "app/kit/retry_message.h"

#include "app/l10n/current_catalogue.h"
#include "app/kit/app_icon.h"
#include "app/kit/app_theme.h"
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

RetryMessage::RetryMessage(const QString &message, std::function<void()> onRetry, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("retryMessage"));
    const AppTheme &theme = currentTheme();
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    layout->addStretch(1);
    auto *icon = new QLabel(this);
    icon->setPixmap(appIcon(AppIconName::cloudOff, theme.secondaryText).pixmap(QSize(48, 48), devicePixelRatioF()));
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    // No text format is chosen, so the filter of showLabelsAsPlainText() applies to the message.
    auto *text = new QLabel(message, this);
    text->setObjectName(QStringLiteral("retryText"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    auto *retry = new QPushButton(currentTexts().commonTryAgain(), this);
    retry->setObjectName(QStringLiteral("retryButton"));
    retry->setProperty("kind", "filled");
    // The lambda holds its own copy of the callback, so the caller's may go away. With an empty
    // callback a click does nothing; calling it would throw.
    connect(retry, &QPushButton::clicked, this, [onRetry] {
        if (onRetry)
            onRetry();
    });
    layout->addWidget(retry, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}
