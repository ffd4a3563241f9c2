#include "app/l10n/list_text.h"

#include "app/l10n/text_tables.h"

QString joinedList(const QStringList &items)
{
    if (items.size() < 2)
        return items.value(0);
    // The separator alone, so that no item's text is taken for a placeholder.
    const QString pattern = textTables::listFormat().text(QStringLiteral("item"));
    const QLatin1String first("{first}");
    const qsizetype from = pattern.indexOf(first) + first.size();
    const QString separator = pattern.mid(from, pattern.indexOf(QLatin1String("{next}"), from) - from);
    return items.join(separator);
}
