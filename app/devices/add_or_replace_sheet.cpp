#include "app/devices/add_or_replace_sheet.h"

#include "app/service/child_device.h"
#include "app/kit/choice_row.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/app_theme.h"
#include "app/kit/screen_texts.h"
#include "app/l10n/current_catalogue.h"

#include <QLabel>
#include <QVBoxLayout>



AddOrReplaceSheet::AddOrReplaceSheet(QString childLabel, QString deviceName, QWidget *parent)
    : Screen(parent)
    , m_child(std::move(childLabel))
    , m_device(std::move(deviceName))
{
    setObjectName(QStringLiteral("addOrReplaceSheet"));
}

void AddOrReplaceSheet::setupContent()
{
    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 16);
    layout->setSpacing(0);
    auto *add = new ChoiceRow(fillPlaceholders(deviceReplaceText(QStringLiteral("add")), {{QStringLiteral("child"), m_child}}),
                              deviceReplaceText(QStringLiteral("addSub")), {}, body());
    add->setObjectName(QStringLiteral("addEntry"));
    auto *swap = new ChoiceRow(fillPlaceholders(deviceReplaceText(QStringLiteral("swap")), {{QStringLiteral("device"), m_device}}),
                               deviceReplaceText(QStringLiteral("swapSub")), {}, body());
    swap->setObjectName(QStringLiteral("swapEntry"));
    connect(add, &ChoiceRow::clicked, this, [this] { close(false); });
    connect(swap, &ChoiceRow::clicked, this, [this] { close(true); });
    layout->addWidget(add);
    layout->addWidget(swap);
    // Adding keeps the old device in the family; how it goes away.
    auto *howTo = new QLabel(currentCatalogue().deviceRemoveOldHowTo(), body());
    howTo->setObjectName(QStringLiteral("removeOldHowTo"));
    howTo->setWordWrap(true);
    howTo->setContentsMargins(16, 8, 16, 0);
    setStyleRole(howTo, QStringLiteral("muted caption"));
    layout->addWidget(howTo);
}

QString addOrReplaceChildLabel(const ChildDevice &device)
{
    const QString child = device.childName.trimmed();
    return child.isEmpty() ? device.name : child;
}

QCoro::Task<std::optional<bool>> askAddOrReplaceDevice(QWidget *context, const ChildDevice &device)
{
    SheetOptions options;
    options.scrollControlled = true;
    const QVariant result =
        co_await showModalSheet(context, new AddOrReplaceSheet(addOrReplaceChildLabel(device), device.name), options);
    if (result.typeId() != QMetaType::Bool)
        co_return std::nullopt;
    co_return result.toBool();
}
