/*
 * Asks for a typed word before an action may go ahead. Each edit is turned into capitals and
 * passed to textChanged, which runs the match test and switches the confirm button when the
 * outcome changes. The button and the Enter key both close with true, cancel with false.
 * confirmByTypingDelete fills in the words for deleting and waits for the answer.
 */
#include "app/kit/typed_confirm_dialog.h"

#include "app/l10n/current_catalogue.h"
#include "app/l10n/text_tables.h"
#include "app/kit/app_theme.h"
#include "app/kit/dialog_layout.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/typed_match.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TypedConfirmDialog::TypedConfirmDialog(TypedConfirmArgs args, QWidget *parent)
    : Screen(parent)
    , m_args(std::move(args))
{
    setObjectName(QStringLiteral("typedConfirmDialog"));
}

void TypedConfirmDialog::setupContent()
{
    const S &texts = currentTexts();
    QPushButton *cancel = textButton(texts.commonCancel(), QStringLiteral("cancelButton"), body());
    m_confirm = new QPushButton(texts.commonAgree(), body());
    m_confirm->setObjectName(QStringLiteral("confirmButton"));
    m_confirm->setProperty("kind", "danger");
    m_confirm->setEnabled(m_matched);
    connect(cancel, &QPushButton::clicked, this, [this] { close(false); });
    connect(m_confirm, &QPushButton::clicked, this, [this] {
        if (m_matched)
            close(true);
    });
    QVBoxLayout *column = buildDialogLayout(body(), m_args.title, {cancel, m_confirm});

    auto *text = new QLabel(m_args.body, body());
    text->setObjectName(QStringLiteral("dialogBody"));
    text->setWordWrap(true);
    text->setAlignment(leadingTextAlignment());
    column->addWidget(text);

    // The prompt is fixed text in two languages, as the word itself is.
    const QString prompt = textTables::typedConfirm().textIn(m_args.vietnamesePrompt ? QStringLiteral("vi") : QStringLiteral("en"),
                                                             QStringLiteral("prompt"), {{QStringLiteral("word"), m_args.word}});
    auto *promptLabel = new QLabel(prompt, body());
    promptLabel->setObjectName(QStringLiteral("typedPrompt"));
    promptLabel->setWordWrap(true);
    const QFont semiBold = appFont(TextStyle::semibold, currentTheme().body);
    promptLabel->setFont(semiBold);
    promptLabel->setAlignment(leadingTextAlignment());
    column->addWidget(promptLabel);

    auto *field = new QLineEdit(m_text, body());
    field->setObjectName(QStringLiteral("typedField"));
    field->setPlaceholderText(m_args.word);
    // The hints only advise an input method and enforce nothing, so the edit handler below does
    // the upper-casing itself.
    field->setInputMethodHints(Qt::ImhUppercaseOnly | Qt::ImhNoPredictiveText);
    connect(field, &QLineEdit::textEdited, this, [this, field](const QString &typed) {
        // Typed letters are shown in capitals.
        const QString upper = typed.toUpper();
        if (upper != typed) {
            const int cursor = field->cursorPosition();
            // setText puts the cursor at the end, so its place is restored; without that, typing
            // in the middle of the word would jump. It sends no textEdited, so this handler isn't
            // entered again.
            field->setText(upper);
            field->setCursorPosition(cursor);
        }
        textChanged(field->text());
    });
    connect(field, &QLineEdit::returnPressed, this, [this, field] {
        // Enter tests the field's text directly and doesn't depend on the button's state. With no
        // match function set, neither way can confirm.
        if (m_args.matches && m_args.matches(field->text()))
            close(true);
    });
    column->addWidget(field);
    field->setFocus();
}

// Stores the text first, then returns early if the outcome is the same or the dialog has already
// finished, so the button is touched only on a real change.
void TypedConfirmDialog::textChanged(const QString &text)
{
    m_text = text;
    const bool matched = m_args.matches && m_args.matches(text);
    if (matched == m_matched || isFinished())
        return;
    m_matched = matched;
    if (m_confirm)
        m_confirm->setEnabled(matched);
}

// The prompt exists in Vietnamese and English only, so any other language takes the English one.
// The word shown follows the interface language, but matchesDeleteWord accepts its whole list in
// every language. A result that isn't true counts as a refusal.
QCoro::Task<bool> confirmByTypingDelete(QWidget *context, const QString &title, const QString &body)
{
    const bool vietnamese = currentLanguageCode() == u"vi";
    TypedConfirmArgs args{title, body, textTables::typedConfirm().textIn(currentLanguageCode(), QStringLiteral("word")), vietnamese,
                          &matchesDeleteWord};
    co_return resultIsTrue(co_await showAppDialog(context, new TypedConfirmDialog(std::move(args))));
}
