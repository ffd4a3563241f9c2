#include "app/kit/info_card.h"

#include "app/kit/app_theme.h"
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
    auto *titleLabel = new QLabel(title, card);
    titleLabel->setObjectName(QStringLiteral("infoCardTitle"));
    titleLabel->setFont(currentTheme().heading3);
    titleLabel->setWordWrap(true);
    layout->addWidget(titleLabel);
    auto *bodyLabel = new QLabel(body, card);
    bodyLabel->setObjectName(QStringLiteral("infoCardBody"));
    bodyLabel->setWordWrap(true);
    layout->addWidget(bodyLabel);
    return card;
}
