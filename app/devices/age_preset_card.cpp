#include "app/devices/age_preset_card.h"

#include "app/kit/app_theme.h"
#include "app/devices/age_preset.h"
#include "app/l10n/current_catalogue.h"
#include "app/kit/formatting.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

AgePresetCard::AgePresetCard(int age, QWidget *parent)
    : Component(parent)
    , m_age(age)
{
    setObjectName(QStringLiteral("presetCard"));
}

void AgePresetCard::setAge(int age)
{
    if (age == m_age)
        return;
    m_age = age;
    rebuild();
}

void AgePresetCard::setupContent()
{
    const S &texts = currentTexts();
    const DevicePolicy preset = presetPolicyForAge(m_age);
    auto *outer = new QVBoxLayout(body());
    outer->setContentsMargins(0, 8, 0, 0);
    auto *card = new QFrame(body());
    card->setFrameShape(QFrame::StyledPanel);
    outer->addWidget(card);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(2);
    auto line = [&](const QString &text, const QString &name) {
        auto *label = new QLabel(text, card);
        label->setObjectName(name);
        label->setWordWrap(true);
        column->addWidget(label);
        return label;
    };
    QLabel *title = line(texts.newChildSuggestedRules(), QStringLiteral("presetTitle"));
    title->setFont(appFont(TextStyle::semibold, title->font()));
    column->addSpacing(8);
    const QString weekend = preset.weeklyLimitsMin.isEmpty()
                                ? QString()
                                : texts.rulesWeekendSuffix(formatShortDuration(preset.weeklyLimitsMin.first()));
    line(texts.newChildSuggestedWeekdays(formatShortDuration(preset.dailyLimitMin.value_or(0)), weekend),
         QStringLiteral("presetLimits"));
    line(texts.newChildSuggestedWebFilter(webFilterLevelLabel(preset.web.level)), QStringLiteral("presetWeb"));
    int n = 0;
    for (const ScheduleRule &s : preset.schedules) {
        line(QStringLiteral("• ") + s.label + QStringLiteral(": ") + s.start.toString() + QStringLiteral(" - ") + s.end.toString(),
             QStringLiteral("presetSchedule%1").arg(++n));
    }
    if (m_age > 13) {
        column->addSpacing(8);
        line(texts.newChildTeenNote(), QStringLiteral("presetTeenNote"));
    }
}
