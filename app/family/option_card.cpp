#include "app/family/option_card.h"

#include "app/kit/app_theme.h"
#include "app/kit/choice_row.h"

#include <QFrame>
#include <QPainter>
#include <QVBoxLayout>

namespace {

QIcon glyphIcon(const QString &glyph, const QColor &color)
{
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setFont(appFont(TextStyle::display, currentTheme().body));
    painter.setPen(color);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, glyph);
    return QIcon(pixmap);
}

} // namespace

QWidget *optionCard(const QString &objectName, const QString &glyph, const QString &title, const QString &subtitle,
                    bool chosen, std::function<void()> onPress, QWidget *parent)
{
    const AppTheme &theme = currentTheme();
    auto *card = new QFrame(parent);
    card->setObjectName(objectName);
    card->setProperty("chosen", chosen);
    setStyleRole(card, chosen ? QStringLiteral("option chosen") : QStringLiteral("option"));
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(2, 2, 2, 2);
    ChoiceRow::Look look;
    look.showMark = true;
    look.selected = chosen;
    look.leading = glyphIcon(glyph, theme.brand);
    auto *row = new ChoiceRow(title, subtitle, look, card);
    row->setObjectName(objectName + QStringLiteral("Row"));
    QObject::connect(row, &QAbstractButton::clicked, card, [onPress = std::move(onPress)] { onPress(); });
    layout->addWidget(row);
    return card;
}

QWidget *choicePanel(const QString &objectName, bool showError, QWidget *parent)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(objectName);
    setStyleRole(panel, showError ? QStringLiteral("optionPanel error") : QStringLiteral("optionPanel"));
    return panel;
}
