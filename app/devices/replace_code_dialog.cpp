#include "app/devices/replace_code_dialog.h"

#include "app/kit/app_icon.h"
#include "app/kit/app_theme.h"
#include "app/kit/dialog_layout.h"
#include "app/kit/screen_texts.h"
#include "app/kit/snack_bar.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

ReplaceCodeDialog::ReplaceCodeDialog(QString code, QString shownCode, QWidget *parent)
    : Screen(parent)
    , m_code(std::move(code))
    , m_shownCode(std::move(shownCode))
{
    setObjectName(QStringLiteral("replaceCodeDialog"));
}

void ReplaceCodeDialog::setupContent()
{
    const AppTheme &theme = currentTheme();
    auto *copy = new QToolButton(body());
    copy->setObjectName(QStringLiteral("copyButton"));
    copy->setIcon(appIcon(AppIconName::copy, theme.text));
    copy->setIconSize(QSize(22, 22));
    connect(copy, &QToolButton::clicked, this, [this] {
        QGuiApplication::clipboard()->setText(QString(m_code).remove(QLatin1Char(' ')));
        showSnackBar(this, deviceReplaceText(QStringLiteral("copied")), 4000);
    });
    QPushButton *close = filledButton(deviceReplaceText(QStringLiteral("close")), QStringLiteral("closeButton"), body());
    connect(close, &QPushButton::clicked, this, [this] { Screen::close(); });
    QVBoxLayout *column = buildDialogLayout(body(), deviceReplaceText(QStringLiteral("title")), {});
    // The copy button sits with the close button in the action row.
    auto *actions = qobject_cast<QHBoxLayout *>(body()->layout()->itemAt(2)->layout());
    actions->addWidget(copy);
    actions->addWidget(close);

    auto *code = new QLabel(m_shownCode, body());
    code->setObjectName(QStringLiteral("switchCode"));
    code->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont large = appFont(TextStyle::display, theme.heading1);
    large.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    code->setFont(large);
    code->setAlignment(Qt::AlignCenter);
    column->addWidget(code);
    auto *how = new QLabel(deviceReplaceText(QStringLiteral("how")), body());
    how->setObjectName(QStringLiteral("switchHow"));
    how->setWordWrap(true);
    how->setAlignment(Qt::AlignCenter);
    column->addWidget(how);
}

QString shownSwitchCode(const QString &code)
{
    return code.left(4) + QLatin1Char(' ') + code.mid(4);
}
