#include "app/family/name_suggestion_chips.h"

#include "app/l10n/current_catalogue.h"
#include "app/kit/app_theme.h"
#include "app/kit/flow_layout.h"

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
    auto *chips = new FlowLayout(this, kChipSpacing, kLineSpacing);
    for (const QString &name : nameSuggestions(currentCatalogue().familyDisplayNameSuggestions())) {
        auto *chip = new QPushButton(name, this);
        chip->setObjectName(QStringLiteral("suggestion:") + name);
        chip->setFont(theme.small);
        setStyleRole(chip, QStringLiteral("suggestion"));
        connect(chip, &QPushButton::clicked, this, [onPick, name] { onPick(name); });
        chips->addWidget(chip);
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QSize NameSuggestionChips::sizeHint() const
{
    return {360, layout()->heightForWidth(360)};
}

QSize NameSuggestionChips::minimumSizeHint() const
{
    return {120, layout()->heightForWidth(120)};
}
