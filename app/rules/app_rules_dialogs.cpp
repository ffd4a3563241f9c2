/*
 * Builds two small modal questions and turns the value each one closes with into a typed answer. A
 * button hands its value to close(), showAppDialog() carries it back as a QVariant, and the
 * coroutine that opened the dialog checks that value before returning. Nothing here reads or edits
 * a policy: the caller acts on the answer, and the typed texts leave untrimmed and unchecked.
 */
#include "app/rules/app_rules_dialogs.h"

#include "app/kit/app_theme.h"
#include "app/kit/dialog_layout.h"
#include "app/kit/navigation_kit.h"
#include "app/l10n/current_catalogue.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A question with two answers: keep editing (false) and discard (true).
class DiscardChangesDialog : public Screen {
public:
    DiscardChangesDialog() { setObjectName(QStringLiteral("discardChangesDialog")); }

protected:
    void setupContent() override
    {
        const S &s = currentCatalogue();
        QPushButton *keep = textButton(s.appsKeepEditing(), QStringLiteral("discard.keep"), body());
        QPushButton *leave = filledButton(s.appsDiscardLeave(), QStringLiteral("discard.leave"), body());
        connect(keep, &QPushButton::clicked, this, [this] { close(false); });
        connect(leave, &QPushButton::clicked, this, [this] { close(true); });
        QVBoxLayout *column = buildDialogLayout(body(), s.appsDiscardTitle(), {keep, leave});
        auto *text = new QLabel(s.appsDiscardBody(), body());
        text->setObjectName(QStringLiteral("discard.body"));
        text->setWordWrap(true);
        text->setAlignment(leadingTextAlignment());
        column->addWidget(text);
        // Enter keeps the changes: leaving takes a deliberate click.
        keep->setDefault(true);
    }
};

// Adds the caption before the edit, so it stands above it in the column. The label is also set as
// the accessible name, because the caption is a separate widget that nothing else ties to the
// edit.
QLineEdit *field(const QString &name, const QString &label, QVBoxLayout *column, QWidget *parent)
{
    auto *caption = new QLabel(label, parent);
    setStyleRole(caption, QStringLiteral("secondary note"));
    column->addWidget(caption);
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setAccessibleName(label);
    column->addWidget(edit);
    return edit;
}

} // namespace

CustomAppDialog::CustomAppDialog(bool desktop, QWidget *parent)
    : Screen(parent), m_desktop(desktop)
{
    setObjectName(QStringLiteral("customAppDialog"));
}

void CustomAppDialog::setupContent()
{
    const S &s = currentCatalogue();
    QPushButton *cancel = textButton(s.commonCancel(), QStringLiteral("customApp.cancel"), body());
    QPushButton *add = filledButton(s.commonAdd(), QStringLiteral("customApp.add"), body());
    QVBoxLayout *column = buildDialogLayout(body(), s.rulesAddGameApp(), {cancel, add});
    QLineEdit *name = field(QStringLiteral("customApp.name"), s.commonName(), column, body());
    QLineEdit *program = field(QStringLiteral("customApp.program"),
                               m_desktop ? s.rulesWindowsProgramHint() : s.rulesAndroidPackageHint(), column, body());
    if (m_desktop) {
        auto *hint = new QLabel(s.rulesRenameNote(), body());
        hint->setObjectName(QStringLiteral("customApp.hint"));
        hint->setWordWrap(true);
        setStyleRole(hint, QStringLiteral("muted caption"));
        column->addWidget(hint);
    }
    connect(cancel, &QPushButton::clicked, this, [this] { close(false); });
    // The two edits are captured as pointers and read at the click, so the list holds the final
    // texts. Its order, name then program, is what promptCustomApp() relies on when it unpacks
    // them.
    connect(add, &QPushButton::clicked, this, [this, name, program] {
        close(QStringList{name->text(), program->text()});
    });
    add->setDefault(true);
    name->setFocus();
}

QCoro::Task<std::optional<TypedApp>> promptCustomApp(QWidget *context, bool desktop)
{
    QCoro::Task<QVariant> shown = showAppDialog(context, new CustomAppDialog(desktop));
    const QVariant result = co_await std::move(shown);
    // Only Add closes with a string list. Cancel closes with a bool, so the type alone tells the
    // cases apart, and two empty texts still count as an answer.
    if (result.typeId() != QMetaType::QStringList)
        co_return std::nullopt;
    const QStringList texts = result.toStringList();
    // value() gives an empty string for an index the list lacks, where at() would require it to
    // exist.
    co_return TypedApp{texts.value(0), texts.value(1)};
}

QCoro::Task<bool> askDiscardChanges(QWidget *context)
{
    QCoro::Task<QVariant> shown = showAppDialog(context, new DiscardChangesDialog);
    const QVariant result = co_await std::move(shown);
    co_return resultIsTrue(result);
}
