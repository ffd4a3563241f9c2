#include "app/devices/replace_failed_dialog.h"

#include "app/kit/dialog_layout.h"
#include "app/kit/screen_texts.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ReplaceFailedDialog::ReplaceFailedDialog(QString message, QWidget *parent)
    : Screen(parent)
    , m_message(std::move(message))
{
    setObjectName(QStringLiteral("replaceFailedDialog"));
}

void ReplaceFailedDialog::setupContent()
{
    QPushButton *close = filledButton(deviceReplaceText(QStringLiteral("close")), QStringLiteral("closeButton"), body());
    connect(close, &QPushButton::clicked, this, [this] { Screen::close(); });
    QVBoxLayout *column = buildDialogLayout(body(), deviceReplaceText(QStringLiteral("menu")), {close});
    auto *text = new QLabel(m_message, body());
    text->setObjectName(QStringLiteral("dialogBody"));
    text->setWordWrap(true);
    column->addWidget(text);
}
