/*
 * Asks a yes/no question and hands the answer back through a coroutine. showConfirmDialog()
 * creates the content, opens it with showAppDialog() and awaits the result. The two buttons end
 * the dialog through close() with false or true, and resultIsTrue() turns the outcome into the
 * returned bool.
 */
#include "app/kit/confirm_dialog.h"

#include "app/l10n/current_catalogue.h"
#include "app/kit/app_theme.h"
#include "app/kit/dialog_layout.h"
#include "app/kit/navigation_kit.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ConfirmDialogContent::ConfirmDialogContent(QString title, QString body, QWidget *parent)
    : ConfirmDialogContent(std::move(title), std::move(body), QString(), parent)
{
}

ConfirmDialogContent::ConfirmDialogContent(QString title, QString body, QString confirmLabel, QWidget *parent)
    : Screen(parent)
    , m_title(std::move(title))
    , m_body(std::move(body))
    , m_confirmLabel(std::move(confirmLabel))
{
    setObjectName(QStringLiteral("confirmDialog"));
}

void ConfirmDialogContent::setupContent()
{
    const S &texts = currentTexts();
    QPushButton *cancel = textButton(texts.commonCancel(), QStringLiteral("cancelButton"), body());
    // An empty label, as the shorter constructor passes on, selects the common agree text. It is
    // looked up here rather than stored, so each build reads the current catalogue.
    QPushButton *confirm = filledButton(m_confirmLabel.isEmpty() ? texts.commonAgree() : m_confirmLabel, QStringLiteral("confirmButton"), body());
    connect(cancel, &QPushButton::clicked, this, [this] { close(false); });
    connect(confirm, &QPushButton::clicked, this, [this] { close(true); });
    // The buttons must exist first, as the layout takes them; the column it returns receives the
    // question text.
    QVBoxLayout *column = buildDialogLayout(body(), m_title, {cancel, confirm});
    auto *text = new QLabel(m_body, body());
    text->setObjectName(QStringLiteral("dialogBody"));
    text->setWordWrap(true);
    text->setAlignment(leadingTextAlignment());
    column->addWidget(text);
    confirm->setDefault(true);
}

QCoro::Task<bool> showConfirmDialog(QWidget *context, const QString &title, const QString &body)
{
    co_return resultIsTrue(co_await showAppDialog(context, new ConfirmDialogContent(title, body)));
}
