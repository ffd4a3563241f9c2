#include "app/home/how_to_use_page.h"

#include "app/l10n/current_catalogue.h"
#include "app/l10n/text_tables.h"
#include "app/kit/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

HowToUsePage::HowToUsePage(QWidget *parent)
    : Screen(parent)
{
    setObjectName(QStringLiteral("howToUsePage"));
    setProperty("kind", "page");
}

void HowToUsePage::setupContent()
{
    const QString language = currentLanguageCode();
    const TextTable &texts = textTables::howToUse();
    const AppTheme &theme = currentTheme();
    auto *outer = new QVBoxLayout(body());
    outer->setContentsMargins(0, 0, 0, 0);

    auto *bar = new QWidget(body());
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(16, 8, 8, 8);
    auto *title = new QLabel(texts.textIn(language, QStringLiteral("title")), bar);
    title->setObjectName(QStringLiteral("howToUseTitle"));
    title->setFont(theme.topBarTitle);
    barRow->addWidget(title, 1);
    auto *closeButton = new QPushButton(texts.textIn(language, QStringLiteral("close")), bar);
    closeButton->setObjectName(QStringLiteral("howToUseClose"));
    closeButton->setProperty("kind", "text");
    connect(closeButton, &QPushButton::clicked, this, [this] { close(); });
    barRow->addWidget(closeButton);
    outer->addWidget(bar);

    auto *list = new QWidget(body());
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(16, 4, 16, 24);
    column->setSpacing(12);
    auto *intro = new QLabel(texts.textIn(language, QStringLiteral("intro")), list);
    intro->setWordWrap(true);
    intro->setProperty("kind", "secondary");
    column->addWidget(intro);
    column->addSpacing(8);
    const QFont bold = appFont(TextStyle::stepTitle, theme.body);
    int sectionIndex = 0;
    for (const HelpSection &section : helpSections(language)) {
        auto *card = new QFrame(list);
        card->setObjectName(QStringLiteral("helpSection%1").arg(sectionIndex++));
        card->setProperty("kind", "card");
        auto *cardColumn = new QVBoxLayout(card);
        cardColumn->setContentsMargins(16, 14, 16, 14);
        auto *head = new QHBoxLayout;
        auto *icon = new QLabel(section.icon, card);
        icon->setFixedSize(36, 36);
        icon->setAlignment(Qt::AlignCenter);
        setStyleRole(icon, QStringLiteral("stepIcon"));
        head->addWidget(icon);
        auto *sectionTitle = new QLabel(section.title, card);
        sectionTitle->setFont(bold);
        head->addWidget(sectionTitle, 1);
        cardColumn->addLayout(head);
        for (int i = 0; i < section.steps.size(); ++i) {
            auto *row = new QHBoxLayout;
            auto *number = new QLabel(QString::number(i + 1) + QLatin1Char('.'), card);
            number->setObjectName(QStringLiteral("stepNumber"));
            number->setFont(appFont(TextStyle::strong, theme.body));
            number->setFixedWidth(22);
            number->setAlignment(Qt::AlignTop | Qt::AlignLeading);
            row->addWidget(number);
            auto *step = new QLabel(section.steps.at(i), card);
            step->setWordWrap(true);
            row->addWidget(step, 1);
            cardColumn->addLayout(row);
        }
        column->addWidget(card);
    }
    column->addStretch(1);
    auto *scroll = new QScrollArea(body());
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(list);
    outer->addWidget(scroll, 1);
}
