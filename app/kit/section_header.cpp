#include "app/kit/section_header.h"

#include "app/kit/app_theme.h"

SectionHeader::SectionHeader(const QString &title, QWidget *parent)
    : QLabel(title, parent)
{
    setObjectName(QStringLiteral("sectionHeader"));
    QFont font = currentTheme().heading3;
    font.setPixelSize(16);
    font.setWeight(QFont::Bold);
    setFont(font);
    setContentsMargins(4, 20, 4, 8);
    setAlignment(leadingTextAlignment());
}
