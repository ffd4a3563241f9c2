/*
 * Shows a small dialog with one length-limited text field and hands the entered text back to an
 * awaiting caller. promptTextEntry creates the dialog and suspends until it closes, then turns the
 * closing value into an optional: a valid value becomes text, an invalid one becomes none. Inside
 * the dialog, edits flow from the field into m_text and the character counter, while Save and the
 * Return key close with what the field holds at that moment.
 */
#include "app/devices/text_entry_dialog.h"

#include "app/l10n/current_catalogue.h"
#include "app/kit/dialog_layout.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/app_theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TextEntryDialog::TextEntryDialog(QString title, QString label, QString initial, int maxLength,
                                 std::optional<QString> footnote, QWidget *parent)
    : Screen(parent), m_title(std::move(title)), m_label(std::move(label)), m_text(std::move(initial)),
      m_maxLength(maxLength), m_footnote(std::move(footnote))
{
    setObjectName(QStringLiteral("textEntryDialog"));
    setPresentation(Presentation::dialog);
}

void TextEntryDialog::setupContent()
{
    const S &s = currentCatalogue();
    QPushButton *cancel = textButton(s.commonCancel(), QStringLiteral("cancelButton"), body());
    QPushButton *confirm = filledButton(s.commonSave(), QStringLiteral("confirmButton"), body());
    QVBoxLayout *column = buildDialogLayout(body(), m_title, {cancel, confirm});
    body()->setMinimumWidth(360);
    auto *label = new QLabel(m_label, body());
    column->addWidget(label);
    auto *field = new QLineEdit(body());
    field->setObjectName(QStringLiteral("textEntry.field"));
    field->setMaxLength(m_maxLength);
    // An initial text longer than the limit is cut here, so the counter starts at the limit at
    // most.
    field->setText(m_text.left(m_maxLength));
    field->selectAll();
    setStyleRole(field, QStringLiteral("boxed"));
    label->setBuddy(field);
    column->addWidget(field);
    // How many characters are used of how many: the field takes no more,
    // and the count says so instead of cutting silently.
    auto *counter = new QLabel(body());
    counter->setObjectName(QStringLiteral("textEntry.counter"));
    counter->setAlignment(Qt::AlignRight);
    column->addWidget(counter);
    // Sizes are in UTF-16 units, as in the field's own limit, so an emoji outside the basic plane
    // counts as two. With a limit of 30, 5 units give "5/30" in the muted style and 30 give
    // "30/30" as a warning.
    const auto count = [this, counter](const QString &text) {
        const QLocale locale;
        counter->setText(locale.toString(int(text.size())) + QLatin1Char('/') + locale.toString(m_maxLength));
        setStyleRole(counter, text.size() >= m_maxLength ? QStringLiteral("note warning") : QStringLiteral("note muted"));
    };
    // The text was set before textChanged is connected, so the first count has to be made by hand.
    count(field->text());
    connect(field, &QLineEdit::textChanged, this, [this, count](const QString &text) {
        // The member also prefills the field, so setting up the content again would start from the
        // typed text.
        m_text = text;
        count(text);
    });
    if (m_footnote) {
        auto *note = new QLabel(*m_footnote, body());
        note->setObjectName(QStringLiteral("textEntry.footnote"));
        note->setWordWrap(true);
        setStyleRole(note, QStringLiteral("note muted"));
        column->addWidget(note);
    }
    connect(cancel, &QPushButton::clicked, this, [this] { close(); });
    connect(confirm, &QPushButton::clicked, this, [this, field] { close(field->text()); });
    connect(field, &QLineEdit::returnPressed, this, [this, field] { close(field->text()); });
    // Focus is asked for from the event loop, after this setup has returned; with the field as
    // context, the call is dropped if the field is gone by then.
    QTimer::singleShot(0, field, [field] { field->setFocus(); });
}

QCoro::Task<std::optional<QString>> promptTextEntry(QWidget *context, QString title, QString label, QString initial,
                                                    int maxLength, std::optional<QString> footnote)
{
    const QVariant result = co_await showAppDialog(
        context, new TextEntryDialog(std::move(title), std::move(label), std::move(initial), maxLength, std::move(footnote)));
    // Validity is tested rather than emptiness, so saving an empty field yields an empty text and
    // not none.
    std::optional<QString> text;
    if (result.isValid())
        text = result.toString();
    co_return text;
}
