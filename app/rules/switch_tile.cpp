/*
 * Stacks a check box, with the title as its text, over a wrapped note. The tile reacts to nothing
 * itself: its user takes the check box from toggle() and connects to it.
 */
#include "app/rules/switch_tile.h"

#include "app/kit/app_theme.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

SwitchTile::SwitchTile(const QString &name, const QString &title, const QString &subtitle, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 6, 0, 6);
    column->setSpacing(2);
    auto *toggle = new QCheckBox(title, this);
    toggle->setObjectName(name);
    setStyleRole(toggle, QStringLiteral("semibold"));
    m_toggle = toggle;
    column->addWidget(toggle);
    // Without a subtitle no label is made, so a lookup by the ".subtitle" name finds nothing.
    if (!subtitle.isEmpty()) {
        auto *sub = new QLabel(subtitle, this);
        sub->setObjectName(name + QStringLiteral(".subtitle"));
        sub->setWordWrap(true);
        setStyleRole(sub, QStringLiteral("muted note indented"));
        column->addWidget(sub);
    }
}
