/*
 * Builds keyboard-reachable tiles and the sideways scrolling row that holds them. A tile turns a
 * left release inside its box, or an activation key, into one signal, and mirrors its focus into
 * the style words of the box, from which the theme's style sheet takes tint and border. The row
 * keeps its tiles before a trailing stretch and works out its fixed height again as tiles are
 * added.
 */
#include "app/kit/action_tile.h"

#include "app/kit/app_theme.h"
#include "app/kit/elided_title_label.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>

ActionTile::ActionTile(const QString &name, const QString &icon, const QString &accent, const QString &title,
                       const QString &subtitle, QWidget *parent)
    : QWidget(parent), m_accent(accent)
{
    setObjectName(name);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(title);
    setAccessibleName(title);
    setAccessibleDescription(subtitle);
    // The widget is 168 + 10 = 178 wide and the same 10 becomes the layout's right margin, which
    // leaves the box its 168.
    setFixedWidth(kBoxWidth + kTrailingSpace);
    setMinimumHeight(kMinimumHeight);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, kTrailingSpace, 0);
    outer->setSpacing(0);
    m_box = new QFrame(this);
    m_box->setObjectName(name + QStringLiteral(".box"));
    // Has to follow the creation of m_box, which showFocus writes to; this call also gives the box
    // its first tint.
    showFocus(false);
    outer->addWidget(m_box);

    auto *column = new QVBoxLayout(m_box);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(2);
    auto *glyph = new QLabel(icon, m_box);
    glyph->setObjectName(name + QStringLiteral(".icon"));
    setStyleRole(glyph, accent + QStringLiteral(" glyph"));
    column->addWidget(glyph, 0, leadingTextAlignment());
    // The stretch takes the spare height, holding the glyph at the top and the two texts at the
    // bottom.
    column->addStretch(1);
    m_title = new ElidedTitleLabel(title, m_box);
    m_title->setObjectName(name + QStringLiteral(".title"));
    m_title->setAlignment(leadingTextAlignment() | Qt::AlignVCenter);
    setStyleRole(m_title, QStringLiteral("bold"));
    column->addWidget(m_title);
    m_subtitle = new ElidedTitleLabel(subtitle, m_box);
    m_subtitle->setObjectName(name + QStringLiteral(".subtitle"));
    m_subtitle->setAlignment(leadingTextAlignment() | Qt::AlignVCenter);
    m_subtitle->setFont(appFont(TextStyle::tileSubtitle, m_subtitle->font()));
    setStyleRole(m_subtitle, QStringLiteral("secondary"));
    column->addWidget(m_subtitle);
}

QString ActionTile::title() const
{
    return m_title->fullText();
}

QString ActionTile::subtitle() const
{
    return m_subtitle->fullText();
}

void ActionTile::showFocus(bool focused)
{
    // With accent "teal" the words are "actionTile teal", plus "focused" while the tile has the
    // focus. The accent must be one of the theme's colour words, or neither tint nor focus border
    // matches.
    setStyleRole(m_box, QStringLiteral("actionTile ") + m_accent + (focused ? QStringLiteral(" focused") : QString()));
}

void ActionTile::mouseReleaseEvent(QMouseEvent *event)
{
    // The tile's room on its right is not part of it.
    if (event->button() == Qt::LeftButton && m_box->geometry().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QWidget::mouseReleaseEvent(event);
}

void ActionTile::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Returns without the base call, so the key counts as handled here; other keys go to
        // QWidget, which ignores them and lets the parent try.
        Q_EMIT clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ActionTile::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    showFocus(true);
}

void ActionTile::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    showFocus(false);
}

ActionTileRow::ActionTileRow(const QString &name, QWidget *parent) : QScrollArea(parent)
{
    setObjectName(name);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_strip = new QWidget(this);
    m_row = new QHBoxLayout(m_strip);
    m_row->setContentsMargins(0, 0, 0, 0);
    // Each tile carries its own room on its right.
    m_row->setSpacing(0);
    m_row->addStretch(1);
    setWidget(m_strip);
    fitHeight();
}

void ActionTileRow::addTile(ActionTile *tile)
{
    tile->setParent(m_strip);
    // The stretch is the last item, so count() - 1 is the slot before it: the first tile goes in
    // at 0, the second at 1, and tiles stay in the order added.
    m_row->insertWidget(m_row->count() - 1, tile, 0, Qt::AlignTop);
    fitHeight();
}

void ActionTileRow::fitHeight()
{
    // Room for the scroll bar is kept whether it shows or not: a height
    // that followed it would change the page's layout as the width does.
    const int tiles = std::max(ActionTile::kMinimumHeight, m_strip->sizeHint().height());
    setFixedHeight(tiles + horizontalScrollBar()->sizeHint().height());
}
