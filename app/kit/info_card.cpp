/*
 * Builds the card as a frame with two wrapped labels in a column. The labels and layout belong to
 * the card and go when it is deleted; a card made without a parent belongs to the caller.
 */
#include "app/kit/info_card.h"

#include "app/kit/app_theme.h"
#include "app/kit/wrapped_label.h"
#include <QLabel>
#include <QVBoxLayout>

QFrame *infoCard(const QString &title, const QString &body, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(QStringLiteral("infoCard"));
    card->setProperty("kind", "card");
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(8);
    auto *titleLabel = new WrappedLabel(title, card);
    titleLabel->setObjectName(QStringLiteral("infoCardTitle"));
    titleLabel->setFont(currentTheme().heading3);
    layout->addWidget(titleLabel);
    auto *bodyLabel = new WrappedLabel(body, card);
    bodyLabel->setObjectName(QStringLiteral("infoCardBody"));
    layout->addWidget(bodyLabel);
    return card;
}
