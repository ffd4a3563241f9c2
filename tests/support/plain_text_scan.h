#pragma once

#include <QLabel>
#include <QStringList>
#include <QWidget>

// The labels under `root` whose text holds `marker` (text that came from
// outside) and that would show it in any format but plain text, by object
// name (the class name when unnamed).
inline QStringList labelsShowingMarkup(const QWidget *root, const QString &marker)
{
    QStringList found;
    for (QLabel *label : root->findChildren<QLabel *>()) {
        label->ensurePolished();
        if (label->text().contains(marker) && label->textFormat() != Qt::PlainText)
            found << (label->objectName().isEmpty() ? QString::fromLatin1(label->metaObject()->className()) : label->objectName());
    }
    return found;
}
