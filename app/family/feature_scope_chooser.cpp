#include "app/family/feature_scope_chooser.h"

#include "app/kit/app_theme.h"
#include "app/family/option_card.h"
#include "app/kit/screen_texts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QString featureGlyph(const QString &key)
{
    static const QHash<QString, QString> glyphs{
        {QStringLiteral("lock"), QStringLiteral("🔒")},    {QStringLiteral("rules"), QStringLiteral("⏱")},
        {QStringLiteral("location"), QStringLiteral("⌖")}, {QStringLiteral("chat"), QStringLiteral("✉")},
        {QStringLiteral("call"), QStringLiteral("☎")},     {QStringLiteral("remote"), QStringLiteral("🖥")},
        {QStringLiteral("shots"), QStringLiteral("🖼")},    {QStringLiteral("power"), QStringLiteral("⏻")},
        {QStringLiteral("devices"), QStringLiteral("✚")},
    };
    return glyphs.value(key);
}

} // namespace

const QStringList &memberFeatureKeys()
{
    static const QStringList keys{QStringLiteral("lock"),   QStringLiteral("rules"), QStringLiteral("location"),
                                  QStringLiteral("chat"),   QStringLiteral("call"),  QStringLiteral("remote"),
                                  QStringLiteral("shots"),  QStringLiteral("power"), QStringLiteral("devices")};
    return keys;
}

QStringList orderedFeatureKeys(const std::set<QString> &features)
{
    QStringList keys;
    for (const QString &key : memberFeatureKeys()) {
        if (features.count(key))
            keys.append(key);
    }
    // Keys this program does not know stay, after the known ones.
    for (const QString &key : features) {
        if (!memberFeatureKeys().contains(key))
            keys.append(key);
    }
    return keys;
}

FeatureScopeChooser::FeatureScopeChooser(FeatureSelection selected, std::function<void(FeatureSelection)> onChanged,
                                         bool showError, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("featureScopeChooser"));
    const AppTheme &theme = currentTheme();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(optionCard(QStringLiteral("featuresAll"), QStringLiteral("✦"), memberScopeText(QStringLiteral("all")),
                                 memberScopeText(QStringLiteral("allSub")), !selected,
                                 [onChanged] { onChanged(std::nullopt); }, this));
    column->addWidget(optionCard(QStringLiteral("featuresSome"), QStringLiteral("☰"), memberScopeText(QStringLiteral("some")),
                                 memberScopeText(QStringLiteral("someSub")), selected.has_value(),
                                 [onChanged, selected] {
                                     // From "all", every feature starts ticked.
                                     const std::set<QString> all(memberFeatureKeys().begin(), memberFeatureKeys().end());
                                     onChanged(selected ? *selected : all);
                                 },
                                 this));
    if (!selected)
        return;
    QWidget *panel = choicePanel(QStringLiteral("featureRows"), showError, this);
    auto *rows = new QVBoxLayout(panel);
    rows->setContentsMargins(12, 6, 12, 6);
    for (const QString &key : memberFeatureKeys()) {
        auto *row = new QHBoxLayout;
        auto *icon = new QLabel(featureGlyph(key), panel);
        icon->setFixedWidth(28);
        row->addWidget(icon);
        auto *tick = new QCheckBox(memberScopeText(key), panel);
        tick->setObjectName(QStringLiteral("feature:") + key);
        tick->setChecked(selected->count(key) > 0);
        connect(tick, &QCheckBox::toggled, this, [onChanged, selected, key](bool on) {
            std::set<QString> next = *selected;
            if (on)
                next.insert(key);
            else
                next.erase(key);
            onChanged(next);
        });
        row->addWidget(tick, 1);
        rows->addLayout(row);
    }
    if (showError) {
        auto *error = new QLabel(memberScopeText(QStringLiteral("none")), panel);
        error->setObjectName(QStringLiteral("featuresError"));
        setStyleRole(error, QStringLiteral("error"));
        rows->addWidget(error);
    }
    column->addWidget(panel);
    auto *note = new QLabel(memberScopeText(QStringLiteral("note")), this);
    note->setObjectName(QStringLiteral("featuresNote"));
    note->setProperty("kind", "secondary");
    note->setFont(theme.small);
    note->setWordWrap(true);
    column->addWidget(note);
}
