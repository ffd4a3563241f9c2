#include "app/devices/move_device_dialog.h"

#include "app/l10n/current_catalogue.h"
#include "app/kit/choice_row.h"
#include "app/kit/dialog_layout.h"
#include "app/kit/navigation_kit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

MoveDeviceDialog::MoveDeviceDialog(QStringList children, QWidget *parent)
    : Screen(parent)
    , m_children(std::move(children))
{
    setObjectName(QStringLiteral("moveDeviceDialog"));
}

void MoveDeviceDialog::setupContent()
{
    const S &texts = currentTexts();
    QPushButton *cancel = textButton(texts.commonCancel(), QStringLiteral("cancelButton"), body());
    QPushButton *confirm = filledButton(texts.commonContinue(), QStringLiteral("confirmButton"), body());
    QVBoxLayout *column = buildDialogLayout(body(), texts.deviceMoveToAnotherChild(), {cancel, confirm});
    body()->setMinimumWidth(360);

    auto *explain = new QLabel(texts.deviceMoveExplainer(), body());
    explain->setObjectName(QStringLiteral("moveExplainer"));
    explain->setWordWrap(true);
    column->addWidget(explain);
    for (const QString &child : std::as_const(m_children)) {
        auto *row = new ChoiceRow(child, QString(), {}, body());
        row->setObjectName(QStringLiteral("moveTo:") + child);
        connect(row, &ChoiceRow::clicked, this, [this, child] { close(child); });
        column->addWidget(row);
    }
    auto *field = new QLineEdit(body());
    field->setObjectName(QStringLiteral("newChildField"));
    field->setPlaceholderText(texts.deviceNewChildNameLabel());
    column->addWidget(field);
    connect(field, &QLineEdit::returnPressed, this, [this, field] { close(field->text().trimmed()); });
    connect(confirm, &QPushButton::clicked, this, [this, field] { close(field->text().trimmed()); });
    connect(cancel, &QPushButton::clicked, this, [this] { close(); });
}

QCoro::Task<std::optional<QString>> showMoveDeviceDialog(QWidget *context, QStringList children)
{
    const QVariant result = co_await showAppDialog(context, new MoveDeviceDialog(std::move(children)));
    std::optional<QString> name;
    if (result.isValid())
        name = result.toString();
    co_return name;
}
