#include "app/family/name_suggestion_chips.h"

#include "app/l10n/current_catalogue.h"
#include "app/kit/app_theme.h"

#include <QPushButton>

namespace {
constexpr int kChipSpacing = 6;
constexpr int kLineSpacing = 2;
} // namespace

QStringList nameSuggestions(const QString &commaSeparated)
{
    QStringList names;
    for (const QString &piece : commaSeparated.split(QLatin1Char(','))) {
        const QString name = piece.trimmed();
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

NameSuggestionChips::NameSuggestionChips(std::function<void(const QString &)> onPick, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("nameSuggestionChips"));
    const AppTheme &theme = currentTheme();
    for (const QString &name : nameSuggestions(currentCatalogue().familyDisplayNameSuggestions())) {
        auto *chip = new QPushButton(name, this);
        chip->setObjectName(QStringLiteral("suggestion:") + name);
        chip->setFont(theme.small);
        setStyleRole(chip, QStringLiteral("suggestion"));
        connect(chip, &QPushButton::clicked, this, [onPick, name] { onPick(name); });
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

int NameSuggestionChips::arrange(int width, bool move) const
{
    int x = 0;
    int y = 0;
    int lineHeight = 0;
    for (QPushButton *chip : findChildren<QPushButton *>(Qt::FindDirectChildrenOnly)) {
        const QSize size = chip->sizeHint();
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y += lineHeight + kLineSpacing;
            lineHeight = 0;
        }
        if (move)
            chip->setGeometry(QRect(QPoint(x, y), size));
        x += size.width() + kChipSpacing;
        lineHeight = std::max(lineHeight, size.height());
    }
    return y + lineHeight;
}

int NameSuggestionChips::heightForWidth(int width) const
{
    return arrange(width, false);
}

QSize NameSuggestionChips::sizeHint() const
{
    return {360, arrange(360, false)};
}

QSize NameSuggestionChips::minimumSizeHint() const
{
    return {120, arrange(120, false)};
}

void NameSuggestionChips::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange(width(), true);
}
