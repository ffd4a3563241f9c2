/*
 * Builds the small widgets that the device pages are put together from, plus the lookup and
 * permission check that come before a device's screen opens. Most of these widgets are built once
 * and then updated in place: their setters compare the new value with the one shown and change
 * just what differs, so child widgets and object names survive a refresh. Looks come from style
 * role strings and texts from the current catalogue. The tile grid does its own layout, using one
 * routine both to measure its height and to place its tiles.
 */
#include "app/devices/device_widgets.h"

#include "app/kit/app_theme.h"
#include "app/kit/lines_label.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/setting_switch.h"
#include "app/kit/snack_bar.h"
#include "app/kit/wrapped_label.h"
#include "app/l10n/current_catalogue.h"
#include "app/service/family_store.h"
#include "app/service/child_device.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

// Linear search by id, null when no device has it. The pointer refers to the list element itself,
// not a copy, so look the device up again once the store may have changed instead of keeping it.
const ChildDevice *findStateDevice(const FamilyStore &state, const QString &id)
{
    for (const ChildDevice &d : state.state().devices) {
        if (d.id == id)
            return &d;
    }
    return nullptr;
}

// Takes an id rather than a device, so the lookup happens at the moment of opening. A device that
// has gone in the meantime opens nothing and shows no message, while missing edit rights are
// explained in a snack bar. The factory may return null to open nothing.
void openDeviceScreenIfAllowed(const FamilyStore &state, const QString &deviceId, QWidget *context,
                               const std::function<Screen *(const ChildDevice &)> &make)
{
    const ChildDevice *current = findStateDevice(state, deviceId);
    if (!current)
        return;
    if (!canEdit(state)) {
        showSnackBar(context, featureDeniedText());
        return;
    }
    if (Screen *screen = make(*current))
        openAdaptiveScreen(screen, context);
}

ElidedLabel::ElidedLabel(QWidget *parent) : QLabel(parent)
{
    setWordWrap(false);
    setTextFormat(Qt::PlainText);
    // The Ignored width keeps the text's length out of the layout: a long name takes the room that
    // is left instead of pushing its neighbours aside.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

// text() keeps the full string, since shortening happens in paintEvent. The tooltip carries the
// same string for when the label shows an ellipsis.
void ElidedLabel::setFullText(const QString &text)
{
    if (this->text() == text)
        return;
    setText(text);
    setToolTip(text);
}

// QLabel without word wrap asks for the width of its whole text. This asks for one wide letter and
// an ellipsis whatever the text is, and leaves the height to QLabel.
QSize ElidedLabel::minimumSizeHint() const
{
    QSize size = QLabel::minimumSizeHint();
    size.setWidth(fontMetrics().horizontalAdvance(QStringLiteral("W…")));
    return size;
}

// Replaces QLabel's painting. The shortened text is worked out from the current width at each
// paint and stored nowhere, so a resize needs no extra handling. visualAlignment mirrors left and
// right for right-to-left layouts.
void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    style()->drawItemText(&painter, area, int(QStyle::visualAlignment(layoutDirection(), alignment())) | Qt::AlignVCenter,
                          palette(), isEnabled(), shown, foregroundRole());
}

StatusPill::StatusPill(const QString &text, const QString &dot, const QString &name, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(name + QStringLiteral(".pill"));
    setStyleRole(this, QStringLiteral("glass"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 4, 10, 4);
    row->setSpacing(6);
    m_mark = new TextLabel(this);
    m_mark->setFixedSize(7, 7);
    row->addWidget(m_mark);
    // Needs m_mark, which setDot styles, so the mark has to be created first.
    setDot(dot);
    m_label = new TextLabel(text, this);
    m_label->setObjectName(name);
    setStyleRole(m_label, QStringLiteral("onTint medium"));
    row->addWidget(m_label);
}

void StatusPill::setText(const QString &text)
{
    if (m_label->text() != text)
        m_label->setText(text);
}

// The tone is remembered because it is the last word of the mark's style role; an unchanged tone
// skips the restyling.
void StatusPill::setDot(const QString &tone)
{
    if (m_dot == tone)
        return;
    m_dot = tone;
    setStyleRole(m_mark, QStringLiteral("dot small ") + tone);
}

HeaderActionButton::HeaderActionButton(const QString &icon, const QString &label, const QString &name, bool busy,
                                       QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *top = new QHBoxLayout;
    m_top = top;
    m_button = new QPushButton(icon, this);
    m_button->setObjectName(name);
    m_button->setFixedSize(50, 50);
    m_button->setToolTip(label);
    // A disabled button emits no clicks, so an action that is busy cannot be started a second time
    // from here.
    m_button->setEnabled(!busy);
    // Round at 50 by 50 whatever the page's buttons pad or stretch to.
    setStyleRole(m_button, QStringLiteral("glassButton"));
    top->addStretch(1);
    top->addWidget(m_button);
    if (busy) {
        m_progress = progressMark(name + QStringLiteral(".progress"), this);
        top->addWidget(m_progress);
    }
    top->addStretch(1);
    column->addLayout(top);
    auto *text = new WrappedLabel(label, this);
    m_label = text;
    text->setObjectName(name + QStringLiteral(".label"));
    text->setAlignment(Qt::AlignCenter);
    setStyleRole(text, QStringLiteral("onTint semibold"));
    column->addWidget(text);
    setMinimumWidth(78);
    connect(m_button, &QPushButton::clicked, this, &HeaderActionButton::clicked);
}

// Brings an existing button to a new state under the same object name. m_progress doubles as the
// record of whether the mark is there, so repeated calls with the same busy value neither add a
// second mark nor delete one twice.
void HeaderActionButton::setShown(const QString &icon, const QString &label, bool busy)
{
    if (m_button->text() != icon)
        m_button->setText(icon);
    if (m_button->toolTip() != label)
        m_button->setToolTip(label);
    m_button->setEnabled(!busy);
    if (m_label->text() != label)
        m_label->setText(label);
    if (busy && !m_progress) {
        // Beside the button, before the closing stretch.
        m_progress = progressMark(m_button->objectName() + QStringLiteral(".progress"), this);
        // The row holds the opening stretch at 0, the button at 1 and the closing stretch at 2, so
        // inserting at 2 gives the order the constructor builds for a busy button.
        m_top->insertWidget(2, m_progress);
        // A child added to a parent that is already visible starts out hidden.
        m_progress->show();
    } else if (!busy && m_progress) {
        // Deleting the widget also takes it out of the layout, which puts the closing stretch back
        // at index 2 for the next insert.
        delete m_progress;
        m_progress = nullptr;
    }
}

QWidget *progressMark(const QString &name, QWidget *parent)
{
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(name);
    // An empty range makes QProgressBar show a moving busy indicator instead of a share done.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(36, 6);
    return bar;
}

// One column per full 230 pixels, from 1 to 4: 200 gives 1, 460 gives 2, 700 gives 3 and 1200
// gives 4.
int actionTileColumns(double width)
{
    return std::clamp(int(width / 230), 1, 4);
}

// Shares out what is left after the 8 pixel gaps between columns: 700 has 3 columns and 2 gaps, so
// (700 - 16) / 3 = 228. The gaps are not counted when the columns are chosen, so a tile can be
// narrower than 230.
double actionTileWidth(double width)
{
    const int columns = actionTileColumns(width);
    return (width - (columns - 1) * 8) / columns;
}

TappableFrame::TappableFrame(QWidget *parent) : QFrame(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void TappableFrame::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to the widget that took the press, even when the pointer has left it.
    // The rectangle test lets the user cancel a tap by dragging off before letting go.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT tapped();
    QFrame::mouseReleaseEvent(event);
}

RuleCard::RuleCard(const QString &name, const QString &icon, const QString &accent, const QString &title,
                   const QString &subtitle, bool on, QWidget *parent)
    : TappableFrame(parent), m_on(on)
{
    setObjectName(name);
    setStyleRole(this, QStringLiteral("panel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    auto *row = new QHBoxLayout;
    // No general spacing, so that the gaps before and after the texts can differ.
    row->setSpacing(0);
    auto *box = new QFrame(this);
    box->setObjectName(name + QStringLiteral(".box"));
    box->setFixedSize(kIconBox, kIconBox);
    setStyleRole(box, QStringLiteral("iconBox ") + accent);
    auto *boxed = new QHBoxLayout(box);
    boxed->setContentsMargins(0, 0, 0, 0);
    auto *glyph = new TextLabel(icon, box);
    glyph->setObjectName(name + QStringLiteral(".icon"));
    glyph->setAlignment(Qt::AlignCenter);
    setStyleRole(glyph, QStringLiteral("glyph ") + accent);
    boxed->addWidget(glyph);
    row->addWidget(box, 0, Qt::AlignVCenter);
    row->addSpacing(10);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new LinesLabel(title, 2, this);
    m_title->setObjectName(name + QStringLiteral(".title"));
    m_title->setFont(appFont(TextStyle::featureTitle, m_title->font()));
    texts->addWidget(m_title);
    m_subtitle = new LinesLabel(subtitle, 2, this);
    m_subtitle->setObjectName(name + QStringLiteral(".subtitle"));
    m_subtitle->setFont(appFont(TextStyle::tileSubtitle, m_subtitle->font()));
    setStyleRole(m_subtitle, QStringLiteral("muted"));
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    row->addSpacing(4);
    const S &s = currentCatalogue();
    m_pill = new TextLabel(on ? s.commonOn() : s.commonOff(), this);
    m_pill->setObjectName(name + QStringLiteral(".state"));
    m_pill->setFont(appFont(TextStyle::pillText, m_pill->font()));
    setStyleRole(m_pill, on ? QStringLiteral("pill on") : QStringLiteral("pill"));
    row->addWidget(m_pill, 0, Qt::AlignVCenter);
    // Kept so that showSwitch() can exchange the pill within this row.
    m_stateRow = row;
    column->addLayout(row);
}

// Texts are passed on at each call, but the state part runs only when the state differs from m_on.
// The pill's text is set before the switch is touched, because the switch takes its accessible
// name from it, even while the pill is hidden.
void RuleCard::setValues(const QString &title, const QString &subtitle, bool on)
{
    m_title->setFullText(title);
    m_subtitle->setFullText(subtitle);
    if (m_on == on)
        return;
    m_on = on;
    const S &s = currentCatalogue();
    m_pill->setText(on ? s.commonOn() : s.commonOff());
    setStyleRole(m_pill, on ? QStringLiteral("pill on") : QStringLiteral("pill"));
    if (m_switch) {
        m_switch->setChecked(on);
        m_switch->setAccessibleName(m_pill->text());
    }
}

// Turns the state pill into a switch, once; later calls return at the top. A click reports the
// opposite of m_on and leaves m_on alone, which changes when setValues() brings the new state.
void RuleCard::showSwitch()
{
    if (m_switch)
        return;
    auto *toggle = new SettingSwitch(m_on, this);
    m_switch = toggle;
    toggle->setObjectName(objectName() + QStringLiteral(".switch"));
    toggle->setAccessibleName(m_pill->text());
    // The card shows the stored state until the change comes back.
    connect(toggle, &QAbstractButton::clicked, this, [this] { Q_EMIT switched(!m_on); });
    // The layout hands back the pill's item, which is ours to delete.
    delete m_stateRow->replaceWidget(m_pill, toggle);
    m_stateRow->setAlignment(toggle, Qt::AlignVCenter);
    // Out of the layout the pill is still a child of the card and would stay drawn where it was.
    // It is hidden rather than deleted because setValues() and the switch's name still use its
    // text.
    m_pill->hide();
}

// Takes the tiles over as children and keeps them in the given order. They are used without a null
// check at every layout, so each must be a real widget that lives as long as the grid.
ActionTileGrid::ActionTileGrid(QList<QWidget *> items, QWidget *parent)
    : QWidget(parent), m_items(std::move(items))
{
    for (QWidget *item : std::as_const(m_items))
        item->setParent(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The grid has no QLayout, so this flag is what tells a parent layout to ask heightForWidth().
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QSize ActionTileGrid::sizeHint() const
{
    return {480, heightForWidth(480)};
}

// Layouts ask for the same widths again and again, so each measured height is cached by width
// until a tile asks for a new layout.
int ActionTileGrid::heightForWidth(int width) const
{
    const auto known = m_heights.constFind(width);
    if (known != m_heights.constEnd())
        return *known;
    const int height = layoutItems(width, false);
    m_heights.insert(width, height);
    return height;
}

bool ActionTileGrid::event(QEvent *event)
{
    // A tile whose size hint changed asks its parent, this grid, to lay out.
    if (event->type() == QEvent::LayoutRequest) {
        // The cached heights must go before updateGeometry() makes the parent ask again. The tiles
        // are then placed directly, because the grid's own size may stay the same and bring no
        // resizeEvent.
        m_heights.clear();
        updateGeometry();
        layoutItems(width(), true);
    }
    return QWidget::event(event);
}

int ActionTileGrid::itemHeight(QWidget *item, int width) const
{
    // QWidget answers -1 when its height does not depend on its width; the size hint is used then.
    const int forWidth = item->heightForWidth(width);
    return forWidth > 0 ? forWidth : item->sizeHint().height();
}

void ActionTileGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutItems(width(), true);
}

// Returns the total height and moves the tiles only when apply is set, so measuring and placing
// cannot disagree. At width 700 tiles are 228 wide and start at 0, 236 and 472. Each row is as
// tall as its tallest tile, a short last row keeps the same tile width, and a hidden tile still
// holds its cell.
int ActionTileGrid::layoutItems(int width, bool apply) const
{
    const int columns = actionTileColumns(width);
    // Rounded down to whole pixels, so a row may end a few pixels short of the edge but does not
    // run past it.
    const int itemWidth = int(actionTileWidth(width));
    int y = 0;
    for (int i = 0; i < m_items.size(); i += columns) {
        int rowHeight = 0;
        for (int c = 0; c < columns && i + c < m_items.size(); ++c)
            rowHeight = qMax(rowHeight, itemHeight(m_items.at(i + c), itemWidth));
        if (apply) {
            for (int c = 0; c < columns && i + c < m_items.size(); ++c)
                m_items.at(i + c)->setGeometry(c * (itemWidth + 8), y, itemWidth, rowHeight);
        }
        y += rowHeight + 8;
    }
    // Drops the gap after the last row: two rows of 60 bring y to 136 and return 128. With no
    // tiles y is 0, and qMax turns -8 into 0.
    return qMax(0, y - 8);
}

namespace {

QFrame *noticeChip(const QString &name, const QString &icon, const QString &text, const QString &roles,
                   QWidget *parent)
{
    auto *chip = new QFrame(parent);
    chip->setObjectName(name);
    setStyleRole(chip, roles);
    auto *row = new QHBoxLayout(chip);
    row->setContentsMargins(12, 8, 12, 8);
    row->addWidget(new TextLabel(icon, chip));
    auto *label = new WrappedLabel(text, chip);
    label->setObjectName(name + QStringLiteral("Text"));
    row->addWidget(label, 1);
    return chip;
}

} // namespace

QFrame *sharedDeviceNotice(const QString &sharedBy, QWidget *parent)
{
    // The sentence needs a name in it, so an empty one becomes a question mark.
    const QString who = sharedBy.isEmpty() ? QStringLiteral("?") : sharedBy;
    return noticeChip(QStringLiteral("sharedDeviceNotice"), QStringLiteral("⇄"), currentCatalogue().familySharedBy(who),
                      QStringLiteral("notice"), parent);
}

QFrame *viewOnlyNotice(QWidget *parent)
{
    return noticeChip(QStringLiteral("viewOnlyNotice"), QStringLiteral("👁"), currentCatalogue().familyViewOnlyBanner(),
                      QStringLiteral("notice plain"), parent);
}

// The card's layout() is this column with the heading first, so what a caller adds there lands
// below the heading.
QFrame *dashboardCard(const QString &name, const QString &title, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(name);
    setStyleRole(card, QStringLiteral("panel"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 12);
    auto *heading = new TextLabel(title, card);
    heading->setFont(appFont(TextStyle::cardHeading, heading->font()));
    column->addWidget(heading);
    return card;
}
