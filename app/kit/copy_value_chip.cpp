/*
 * Builds a tool button that shows a value and, on a click, copies it to the clipboard and confirms
 * this in a snack bar.
 */
#include "app/kit/copy_value_chip.h"

#include "app/kit/app_icon.h"
#include "app/kit/app_theme.h"
#include "app/kit/snack_bar.h"
#include <QClipboard>
#include <QGuiApplication>

QToolButton *copyValueChip(const QString &value, const QString &copiedText, QWidget *parent)
{
    auto *chip = new QToolButton(parent);
    chip->setObjectName(QStringLiteral("copyValueChip"));
    chip->setProperty("kind", "chip");
    chip->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    chip->setIcon(appIcon(AppIconName::copy, currentTheme().text));
    chip->setText(value);
    chip->setFont(currentTheme().body);
    // The strings are captured by value because the references may not outlive this call; the
    // connection ends with the chip.
    QObject::connect(chip, &QToolButton::clicked, chip, [chip, value, copiedText] {
        QGuiApplication::clipboard()->setText(value);
        showSnackBar(chip, copiedText + QStringLiteral(": ") + value, 4000);
    });
    return chip;
}
