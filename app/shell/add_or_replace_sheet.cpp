/*
 * Asks whether a device should be added beside the child's present one or replace it.
 * askAddOrReplaceDevice shows the sheet and waits; each of its two rows closes it with a bool,
 * true for replacing. That bool comes back as an optional, empty when the sheet closed without a
 * choice.
 */
#include "app/shell/add_or_replace_sheet.h"

#include "app/service/child_device.h"
#include "app/shell/app_theme.h"
#include "app/shell/navigation_kit.h"
#include "app/shell/screen_texts.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton *entry(const QString &title, const QString &subtitle, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setProperty("kind", "choiceRow");
    button->setCursor(Qt::PointingHandCursor);
    // The button has no text of its own, only child labels, so assistive tools need the name set
    // here.
    button->setAccessibleName(title);
    auto *layout = new QVBoxLayout(button);
    layout->setContentsMargins(24, 12, 24, 12);
    layout->setSpacing(2);
    auto *titleLabel = new QLabel(title, button);
    QFont font = currentTheme().body;
    font.setWeight(QFont::DemiBold);
    titleLabel->setFont(font);
    titleLabel->setWordWrap(true);
    titleLabel->setAlignment(leadingTextAlignment());
    auto *subtitleLabel = new QLabel(subtitle, button);
    subtitleLabel->setProperty("kind", "secondary");
    subtitleLabel->setFont(currentTheme().small);
    subtitleLabel->setWordWrap(true);
    subtitleLabel->setAlignment(leadingTextAlignment());
    for (QLabel *label : {titleLabel, subtitleLabel}) {
        // Lets clicks on the labels reach the button beneath them.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(label);
    }
    // QPushButton sizes itself by its own text and icon, not by a layout inside it; without this
    // minimum the two labels could be cut off.
    button->setMinimumHeight(layout->sizeHint().height());
    return button;
}

} // namespace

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
    QPushButton *add = entry(fillPlaceholders(deviceReplaceText(QStringLiteral("add")), {{QStringLiteral("child"), m_child}}),
                             deviceReplaceText(QStringLiteral("addSub")), QStringLiteral("addEntry"), body());
    QPushButton *swap = entry(fillPlaceholders(deviceReplaceText(QStringLiteral("swap")), {{QStringLiteral("device"), m_device}}),
                              deviceReplaceText(QStringLiteral("swapSub")), QStringLiteral("swapEntry"), body());
    connect(add, &QPushButton::clicked, this, [this] { close(false); });
    connect(swap, &QPushButton::clicked, this, [this] { close(true); });
    layout->addWidget(add);
    layout->addWidget(swap);
}

QString addOrReplaceChildLabel(const ChildDevice &device)
{
    const QString child = device.childName.trimmed();
    // A child name that is empty or only spaces falls back to the device's name.
    return child.isEmpty() ? device.name : child;
}

QCoro::Task<std::optional<bool>> askAddOrReplaceDevice(QWidget *context, const ChildDevice &device)
{
    SheetOptions options;
    options.scrollControlled = true;
    // The sheet gets its own copies of both texts, and `device` is not read after the wait.
    const QVariant result =
        co_await showModalSheet(context, new AddOrReplaceSheet(addOrReplaceChildLabel(device), device.name), options);
    // The type is checked first because an invalid QVariant turns into false, which would read as
    // a choice to add a device.
    if (result.typeId() != QMetaType::Bool)
        co_return std::nullopt;
    co_return result.toBool();
}
