#include "app/kit/section_header.h"

#include "app/kit/app_theme.h"

SectionHeader::SectionHeader(const QString &title, QWidget *parent)
    : TextLabel(title, parent)
{
    setObjectName(QStringLiteral("sectionHeader"));
    setFont(appFont(TextStyle::sectionTitle, currentTheme().heading3));
    setContentsMargins(4, 20, 4, 8);
    setAlignment(leadingTextAlignment());
}
