/*
 * Draws the rows of the app list and turns mouse releases on them into requests. Painting, clicks
 * and tooltips take their rectangles from the same functions, so what is drawn is also what
 * reacts. Positions are worked out from the left edge and then passed through placedInRow() for
 * the row's direction. The delegate changes no data: it reads the model's roles and emits signals
 * with the index, leaving the action to whoever is connected.
 */
#include "app/rules/app_row_delegate.h"
#include "app/kit/row_delegate_geometry.h"

#include "app/kit/app_theme.h"
#include "app/l10n/current_catalogue.h"
#include "app/rules/app_list_model.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QToolTip>

namespace {

// Icon, time button and chip are centred within this height, so it must stay at least as large as
// the tallest of them, the 36-pixel button.
constexpr int kRowHeight = 60;
constexpr int kMargin = 12;
constexpr int kIcon = 32;
constexpr int kTimeButton = 36;
constexpr int kChipHeight = 30;

QString chipText(bool blocked)
{
    return blocked ? currentCatalogue().appsBlockedState() : currentCatalogue().appsAllowedState();
}


} // namespace

AppRowDelegate::AppRowDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

int AppRowDelegate::chipWidth(const QFont &font) const
{
    // Both states take the same room, so the chip does not jump.
    const QFontMetrics fm(appFont(TextStyle::semibold, font));
    // The width is measured in the semibold font that paint() uses for the chip; the two must stay
    // alike or the text may not fit. The extra 28 leaves 14 on each side of the longer text.
    return std::max(fm.horizontalAdvance(chipText(true)), fm.horizontalAdvance(chipText(false))) + 28;
}

QSize AppRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {option.rect.width() > 0 ? option.rect.width() : 360, kRowHeight};
}

QRect AppRowDelegate::chipRect(const QStyleOptionViewItem &option) const
{
    const QRect r = option.rect;
    const int w = chipWidth(option.font);
    // QRect::right() is left + width - 1, hence the + 1. In a row from 0 to 359 with a chip 100
    // wide, the chip starts at 248 and ends at 347, which leaves the 12-pixel margin.
    return placedInRow(option, QRect(r.right() - kMargin - w + 1, r.top() + (r.height() - kChipHeight) / 2, w, kChipHeight));
}

// Laid out from the left, before mirroring.
QRect AppRowDelegate::timeButtonFromLeft(const QStyleOptionViewItem &option) const
{
    const QRect r = option.rect;
    const int chipLeft = r.right() - kMargin - chipWidth(option.font) + 1;
    // Placed 8 pixels before the chip: a chip starting at 248 puts the button at 204 to 239. It
    // stays unmirrored because paint() needs this left edge to find where the text ends.
    return QRect(chipLeft - 8 - kTimeButton, r.top() + (r.height() - kTimeButton) / 2, kTimeButton, kTimeButton);
}

QRect AppRowDelegate::timeButtonRect(const QStyleOptionViewItem &option) const
{
    return placedInRow(option, timeButtonFromLeft(option));
}

QRect AppRowDelegate::chipRect(const QAbstractItemView *view, const QModelIndex &index) const
{
    // Goes through the same geometry as painting, with an option built for the view's row.
    return chipRect(rowOptionFor(view, index));
}

QRect AppRowDelegate::timeButtonRect(const QAbstractItemView *view, const QModelIndex &index) const
{
    return timeButtonRect(rowOptionFor(view, index));
}

void AppRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const AppTheme &theme = currentTheme();
    const QRect r = option.rect;
    const bool blocked = index.data(AppListModel::BlockedRole).toBool();
    const bool restricted = index.data(AppListModel::RestrictedRole).toBool();
    const QString summary = index.data(AppListModel::SummaryRole).toString();
    // Pen, font and render hint are changed below; the painter is shared with the view's other
    // rows, so restore() must be reached at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (option.state & (QStyle::State_MouseOver | QStyle::State_HasFocus))
        painter->fillRect(r, theme.mutedSurface);
    painter->setPen(theme.outline);
    // The margins are equal on both sides, so this line needs no mirroring.
    painter->drawLine(r.left() + kMargin, r.bottom(), r.right() - kMargin, r.bottom());

    // Games and other apps have icons of their own.
    const QRect icon = placedInRow(option, QRect(r.left() + kMargin, r.top() + (r.height() - kIcon) / 2, kIcon, kIcon));
    painter->setFont(appFont(TextStyle::headline, option.font));
    painter->setPen(theme.secondaryText);
    painter->drawText(icon, Qt::AlignCenter,
                      index.data(AppListModel::GameRole).toBool() ? QStringLiteral("🎮") : QStringLiteral("🗔"));

    const QRect time = timeButtonRect(option);
    const QRect chip = chipRect(option);
    const int textLeft = r.left() + kMargin + kIcon + 12;
    const int textRight = timeButtonFromLeft(option).left() - 8;
    // In a very narrow row the button can reach into the icon's side; the text width then stops at
    // zero instead of going negative.
    const QRect textArea = placedInRow(option, QRect(textLeft, r.top(), std::max(0, textRight - textLeft), r.height()));
    const QFont nameFont = appFont(TextStyle::semibold, option.font);
    const QFont smallFont = appFont(TextStyle::note, option.font);
    const QFontMetrics nameMetrics(nameFont);
    const QFontMetrics smallMetrics(smallFont);
    // The alignment follows the direction by hand, to match the text area that placedInRow() has
    // moved.
    const Qt::Alignment leading = (option.direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    QRect nameLine = textArea;
    if (!summary.isEmpty()) {
        const int both = nameMetrics.height() + 2 + smallMetrics.height();
        // Name and summary are centred as one block with a 2-pixel gap. Without a summary the name
        // keeps the full height and is centred alone.
        nameLine = QRect(textArea.left(), r.top() + (r.height() - both) / 2, textArea.width(), nameMetrics.height());
        // bottom() is the last pixel inside the name line, so + 3 leaves the 2 pixels counted in
        // `both`.
        const QRect summaryLine(textArea.left(), nameLine.bottom() + 3, textArea.width(), smallMetrics.height());
        painter->setFont(smallFont);
        painter->setPen(restricted ? theme.accent : theme.mutedText);
        painter->drawText(summaryLine, leading, smallMetrics.elidedText(summary, Qt::ElideRight, summaryLine.width()));
    }
    painter->setFont(nameFont);
    painter->setPen(theme.text);
    painter->drawText(nameLine, leading,
                      nameMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, nameLine.width()));

    // The time-rules button: another mark, in the accent, while restricted.
    painter->setFont(appFont(TextStyle::headline, option.font));
    painter->setPen(restricted ? theme.accent : theme.secondaryText);
    painter->drawText(time, Qt::AlignCenter, restricted ? QStringLiteral("⏱") : QStringLiteral("◷"));

    // The blocked chip: filled in the error colour while blocked.
    QPainterPath pill;
    // The half-pixel inset puts the middle of a one-pixel outline on pixel centres, which keeps it
    // sharp under antialiasing and inside the chip's rectangle.
    pill.addRoundedRect(QRectF(chip).adjusted(0.5, 0.5, -0.5, -0.5), theme.radiusChip, theme.radiusChip);
    if (blocked) {
        painter->fillPath(pill, theme.error);
        painter->setPen(theme.onAccent);
    } else {
        painter->setPen(theme.outline);
        painter->drawPath(pill);
        painter->setPen(theme.text);
    }
    painter->setFont(appFont(TextStyle::semibold, option.font));
    painter->drawText(chip, Qt::AlignCenter, chipText(blocked));
    painter->restore();
}

bool AppRowDelegate::editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &option,
                                 const QModelIndex &index)
{
    // Acting on the release alone gives one request per click; presses and double-click events are
    // passed over here.
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint()))
        return false;
    // Only the chip is told apart. The time button has no test of its own, as it asks for the same
    // thing as the rest of the row.
    if (chipRect(option).contains(mouse->position().toPoint()))
        Q_EMIT blockToggled(index);
    else
        Q_EMIT rulesRequested(index);
    return true;
}

bool AppRowDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                               const QModelIndex &index)
{
    // Only the time button has a tooltip of its own, naming the app; other places and other help
    // events go to the base class.
    if (event->type() == QEvent::ToolTip && timeButtonRect(option).contains(event->pos())) {
        QToolTip::showText(event->globalPos(), currentCatalogue().reportUsageTimeFor(index.data(Qt::DisplayRole).toString()),
                           view);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
