/*
 * Lets the user pick between the whole family and single children or devices. The constructor
 * builds all rows from the scope it is given, and a missing scope stands for everything. Each tick
 * handler copies that scope, edits the copy and hands it to onChanged; the widget never stores the
 * result. The owner therefore has to build a new chooser from the new scope for successive changes
 * to add up.
 */
#include "app/family/access_scope_chooser.h"

#include "app/l10n/current_catalogue.h"
#include "app/kit/app_theme.h"
#include "app/kit/letter_avatar.h"
#include "app/family/option_card.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Keeps the scope lists free of duplicates, for instance when a device was already chosen alone
// before its child is ticked.
void addOnce(QStringList &list, const QString &value)
{
    if (!list.contains(value))
        list.append(value);
}

QString platformGlyph(DevicePlatform platform)
{
    switch (platform) {
    case DevicePlatform::windows:
    case DevicePlatform::macos:
        return QStringLiteral("🖥");
    case DevicePlatform::samsungTv:
        return QStringLiteral("▭");
    // Platforms not named above share this glyph.
    default:
        return QStringLiteral("▯");
    }
}

QString orDash(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("—") : text;
}

} // namespace

// The scope stores this key while the rows show the name, so blanks and letter case do not matter
// when a tick is looked up: " Anna " and "anna" both give "anna".
QString childKeyOf(const QString &childName)
{
    return childName.trimmed().toLower();
}

QList<ChildDeviceGroup> groupDevicesByChild(const QList<ChildDevice> &devices)
{
    QList<ChildDeviceGroup> groups;
    for (const ChildDevice &device : devices) {
        const QString name = device.childName.trimmed();
        // Names are compared with their letter case here, unlike in childKeyOf. A linear search
        // keeps the groups in order of first appearance, which a sorted map would not.
        auto it = std::find_if(groups.begin(), groups.end(), [&](const ChildDeviceGroup &g) { return g.childName == name; });
        if (it == groups.end())
            groups.append({name, {device}});
        else
            it->devices.append(device);
    }
    return groups;
}

AccessScopeChooser::AccessScopeChooser(QList<ChildDevice> devices, std::optional<AccessScope> scope,
                                       std::function<void(std::optional<AccessScope>)> onChanged, bool showError,
                                       QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("accessScopeChooser"));
    const auto &s = currentCatalogue();
    const AppTheme &theme = currentTheme();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(optionCard(QStringLiteral("scopeEverything"), QStringLiteral("👪"), s.familyScopeAllDevices(),
                                 s.familyScopeEveryChildDevices(), !scope, [onChanged] { onChanged(std::nullopt); }, this));
    // Choosing this card again passes on the present scope, so the picks survive; coming from the
    // whole family it starts with an empty scope.
    column->addWidget(optionCard(QStringLiteral("scopeChosen"), QStringLiteral("☑"), s.familyScopeSelectedDevices(),
                                 s.familyScopeSelectedDevicesHint(), scope.has_value(),
                                 [onChanged, scope] { onChanged(scope.value_or(AccessScope{})); }, this));
    // Without a scope there is nothing to tick, so the panel and the error line below exist only
    // for the second card.
    if (!scope)
        return;
    QWidget *panel = choicePanel(QStringLiteral("scopePanel"), showError, this);
    auto *rows = new QVBoxLayout(panel);
    rows->setContentsMargins(10, 8, 12, 8);
    rows->setSpacing(6);
    const QFont bold = appFont(TextStyle::strong, theme.body);
    for (const ChildDeviceGroup &group : groupDevicesByChild(devices)) {
        const QString key = childKeyOf(group.childName);
        const bool childTicked = scope->children.contains(key);
        auto *childRow = new QHBoxLayout;
        auto *childTick = new QCheckBox(panel);
        childTick->setObjectName(QStringLiteral("kid:") + group.childName);
        // The state is set before toggled is connected, so building the row does not call
        // onChanged.
        childTick->setChecked(childTicked);
        childRow->addWidget(childTick);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        // Devices without a child name form a group of their own, shown with a dash.
        auto *title = new QLabel(orDash(group.childName), panel);
        title->setFont(bold);
        texts->addWidget(title);
        auto *subtitle = new QLabel(s.familyScopeAllOfChild(group.childName), panel);
        subtitle->setProperty("kind", "secondary");
        subtitle->setFont(theme.small);
        subtitle->setWordWrap(true);
        texts->addWidget(subtitle);
        childRow->addLayout(texts, 1);
        childRow->addWidget(new LetterAvatar(group.childName, 32, panel));
        rows->addLayout(childRow);
        // The ids are copied for the handler below, because the groups exist only while the
        // constructor runs.
        QStringList groupIds;
        for (const ChildDevice &d : group.devices)
            groupIds.append(d.id);
        connect(childTick, &QCheckBox::toggled, this, [onChanged, scope, key, groupIds](bool on) {
            AccessScope next = *scope;
            // With devices a and b and only a chosen, ticking the child gives its key plus a and
            // b. Unticking then removes just the key, so a and b stay chosen one by one.
            if (on) {
                addOnce(next.children, key);
                for (const QString &id : groupIds)
                    addOnce(next.devices, id);
            } else {
                next.children.removeAll(key);
            }
            onChanged(next);
        });

        for (const ChildDevice &device : group.devices) {
            auto *deviceRow = new QHBoxLayout;
            deviceRow->setContentsMargins(36, 0, 0, 0);
            auto *tick = new QCheckBox(orDash(device.name), panel);
            tick->setObjectName(QStringLiteral("dev:") + device.id);
            // A ticked child covers its devices even if an id is absent from the scope's device
            // list. Such rows are shown ticked and locked, so a single device can be taken out
            // only after the child is unticked.
            tick->setChecked(childTicked || scope->devices.contains(device.id));
            tick->setEnabled(!childTicked);
            deviceRow->addWidget(tick, 1);
            auto *platform = new QLabel(platformGlyph(device.platform), panel);
            platform->setProperty("kind", "secondary");
            deviceRow->addWidget(platform);
            rows->addLayout(deviceRow);
            // The handler needs its own copy of the id, since the loop variable is gone when the
            // tick changes.
            const QString id = device.id;
            connect(tick, &QCheckBox::toggled, this, [onChanged, scope, id](bool on) {
                AccessScope next = *scope;
                if (on)
                    addOnce(next.devices, id);
                else
                    next.devices.removeAll(id);
                onChanged(next);
            });
        }
    }
    column->addWidget(panel);
    if (showError) {
        auto *error = new QLabel(s.familyScopePickOneDevice(), this);
        error->setObjectName(QStringLiteral("scopeError"));
        error->setFont(appFont(TextStyle::note, theme.small));
        error->setContentsMargins(12, 0, 12, 0);
        setStyleRole(error, QStringLiteral("error"));
        column->addWidget(error);
    }
}
