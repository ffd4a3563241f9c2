#include "app/devices/text_entry_dialog.h"

#include "app/l10n/current_catalogue.h"
#include "app/shell/app_theme.h"
#include "app/shell/dialog_layout.h"
#include "app/shell/navigation_kit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TextEntryDialog::TextEntryDialog(TextEntryArgs args, QWidget *parent)
    : Screen(parent)
    , m_args(std::move(args))
{
    setObjectName(QStringLiteral("textEntryDialog"));
}

void TextEntryDialog::setupContent()
{
    const S &texts = currentTexts();
    QPushButton *cancel = textButton(texts.commonCancel(), QStringLiteral("cancelButton"), body());
    QPushButton *save = filledButton(texts.commonSave(), QStringLiteral("saveButton"), body());
    QVBoxLayout *column = buildDialogLayout(body(), m_args.title, {cancel, save});
    body()->setMinimumWidth(360);

    auto *label = new QLabel(m_args.label, body());
    column->addWidget(label);
    auto *field = new QLineEdit(body());
    field->setObjectName(QStringLiteral("textEntryField"));
    field->setMaxLength(m_args.maxLength);
    field->setText(m_args.initialText);
    field->selectAll();
    field->setInputMethodHints(Qt::ImhNoPredictiveText);
    label->setBuddy(field);
    column->addWidget(field);
    auto *counter = new QLabel(body());
    counter->setObjectName(QStringLiteral("textEntryCounter"));
    counter->setAlignment(Qt::AlignRight);
    counter->setFont(currentTheme().small);
    auto count = [counter, max = m_args.maxLength](const QString &text) {
        counter->setText(QStringLiteral("%1/%2").arg(text.size()).arg(max));
    };
    count(field->text());
    connect(field, &QLineEdit::textChanged, counter, count);
    column->addWidget(counter);
    if (m_args.footnote) {
        auto *note = new QLabel(*m_args.footnote, body());
        note->setObjectName(QStringLiteral("textEntryFootnote"));
        note->setWordWrap(true);
        QFont small = currentTheme().small;
        small.setPointSizeF(12.5);
        note->setFont(small);
        column->addWidget(note);
    }
    connect(cancel, &QPushButton::clicked, this, [this] { close(); });
    connect(save, &QPushButton::clicked, this, [this, field] { close(field->text()); });
    connect(field, &QLineEdit::returnPressed, this, [this, field] { close(field->text()); });
    field->setFocus();
    // Once the dialog is up and has the focus: typing replaces the text.
    QMetaObject::invokeMethod(
        field,
        [field] {
            field->setFocus();
            field->selectAll();
        },
        Qt::QueuedConnection);
}

QCoro::Task<std::optional<QString>> showTextEntryDialog(QWidget *context, TextEntryArgs args)
{
    const QVariant result = co_await showAppDialog(context, new TextEntryDialog(std::move(args)));
    std::optional<QString> text;
    if (result.isValid())
        text = result.toString();
    co_return text;
}
