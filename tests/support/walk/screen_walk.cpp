/*
 * Measures a shown widget tree for text and layout problems, and formats collected visits as a
 * Markdown table. inspectScreen() walks the visible descendants and hands each to the inspect
 * helpers, which append to one shared list of findings. widgetPath() names the widgets both in
 * findings and in shownTexts(), so a text from an English run can be looked up under the same key
 * in another language's run. Sizes are read as they stand, so the screen must be shown and its
 * layout settled before the call.
 */
#include "tests/support/walk/screen_walk.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTextDocument>
#include <QToolButton>

namespace tlmtest {

namespace {

// One pixel of difference passes, two make a finding.
constexpr int kSlack = 1;  // rounding of fractional font metrics

bool shown(const QWidget *widget, const QWidget *top)
{
    // A widget of zero width or height draws nothing, so it is left out although Qt calls it
    // visible.
    return widget->isVisible() && widget->isVisibleTo(top) && widget->width() > 0 && widget->height() > 0;
}

bool hasLetters(const QString &text)
{
    for (const QChar c : text) {
        if (c.isLetter())
            return true;
    }
    return false;
}

bool isRich(const QLabel *label)
{
    // With AutoText the label guesses the format from the text, so the same guess is made here.
    return label->textFormat() == Qt::RichText
           || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

// Whether `widget` is the contents of a scroll area (direct child of its
// viewport), which may be larger than what it shows.
bool isScrolledContents(const QWidget *widget)
{
    const QWidget *parent = widget->parentWidget();
    const auto *area = parent ? qobject_cast<const QAbstractScrollArea *>(parent->parentWidget()) : nullptr;
    return area && area->viewport() == parent;
}

// Goes down into nested layouts, because their widgets are still direct children of the widget
// that owns the outer layout.
bool inLayout(const QLayout *layout, const QWidget *widget)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == widget)
            return true;
        if (item->layout() && inLayout(item->layout(), widget))
            return true;
    }
    return false;
}

QString sizeText(int need, int have)
{
    return QStringLiteral("needs %1, has %2").arg(need).arg(have);
}

void inspectLabel(QLabel *label, const QWidget *top, QList<WalkFinding> &out)
{
    const QString text = label->text();
    if (text.isEmpty())
        return;
    label->ensurePolished();
    if (isRich(label)) {
        // Laid out as a document: what it needs at the label's width.
        if (label->wordWrap()) {
            const int need = label->heightForWidth(label->width());
            if (need > label->height() + kSlack)
                out.append({QStringLiteral("unfit text"), widgetPath(label, top),
                            QStringLiteral("rich text wrapped %1").arg(sizeText(need, label->height()))});
        } else if (label->sizeHint().width() > label->width() + kSlack) {
            out.append({QStringLiteral("unfit text"), widgetPath(label, top),
                        QStringLiteral("rich text %1 wide").arg(sizeText(label->sizeHint().width(), label->width()))});
        }
        return;
    }
    // The room for unwrapped plain text is the contents rect less the label's own margin on each
    // side.
    const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    const QFontMetrics metrics = label->fontMetrics();
    if (label->wordWrap()) {
        // heightForWidth() answers for the whole label, margins included, so it is compared with
        // the label's height and not with the room.
        const int need = label->heightForWidth(label->width());
        if (need > label->height() + kSlack)
            out.append({QStringLiteral("unfit text"), widgetPath(label, top),
                        QStringLiteral("\"%1\" wrapped %2").arg(text, sizeText(need, label->height()))});
        return;
    }
    // Without word wrap the text breaks only at newlines, so the widest single line decides the
    // width needed.
    const QStringList lines = text.split(QLatin1Char('\n'));
    int widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    if (widest > room.width() + kSlack)
        out.append({QStringLiteral("unfit text"), widgetPath(label, top),
                    QStringLiteral("\"%1\" %2 wide").arg(text, sizeText(widest, room.width()))});
    // Height is checked from two lines up. Three lines of 16 pixels in a room 40 high give "needs
    // 48, has 40".
    const int tall = int(lines.size()) * metrics.height();
    if (lines.size() > 1 && tall > room.height() + kSlack)
        out.append({QStringLiteral("unfit text"), widgetPath(label, top),
                    QStringLiteral("\"%1\" %2 high").arg(text, sizeText(tall, room.height()))});
}

bool isTextButton(const QAbstractButton *button)
{
    // For these classes the size hint is taken as the room the text needs. Another button class
    // skips the size check but still gets the check of its checked look.
    return qobject_cast<const QPushButton *>(button) || qobject_cast<const QToolButton *>(button)
           || qobject_cast<const QCheckBox *>(button) || qobject_cast<const QRadioButton *>(button);
}

void inspectButton(QAbstractButton *button, const QWidget *top, QList<WalkFinding> &out)
{
    if (!button->text().isEmpty() && isTextButton(button)) {
        button->ensurePolished();
        const QSize hint = button->sizeHint();
        if (hint.width() > button->width() + kSlack)
            out.append({QStringLiteral("cut button"), widgetPath(button, top),
                        QStringLiteral("\"%1\" %2 wide").arg(button->text(), sizeText(hint.width(), button->width()))});
        // The height counts only for a text with a line break; a one-line button may be lower than
        // its hint.
        if (button->text().contains(QLatin1Char('\n')) && hint.height() > button->height() + kSlack)
            out.append({QStringLiteral("cut button"), widgetPath(button, top),
                        QStringLiteral("\"%1\" %2 high").arg(button->text(), sizeText(hint.height(), button->height()))});
    }
    if (button->isCheckable() && button->isEnabled() && !checkedLooksDifferent(button))
        out.append({QStringLiteral("same checked look"), widgetPath(button, top), button->text()});
}

void inspectPlacement(QWidget *widget, const QWidget *top, QList<WalkFinding> &out)
{
    // The contents of a scroll area may be larger than the viewport, and the parent of `top` is
    // not part of the walk.
    if (widget == top || isScrolledContents(widget))
        return;
    const QWidget *parent = widget->parentWidget();
    // geometry() is in the parent's coordinates, so it is held against the parent's rect, which
    // starts at 0,0. In a parent 100 wide, a child at x 10 may be 91 wide, but 92 is a finding.
    if (parent && !parent->rect().adjusted(-kSlack, -kSlack, kSlack, kSlack).contains(widget->geometry()))
        out.append({QStringLiteral("outside parent"), widgetPath(widget, top),
                    QStringLiteral("%1,%2 %3x%4 in %5x%6")
                        .arg(widget->x()).arg(widget->y()).arg(widget->width()).arg(widget->height())
                        .arg(parent->width()).arg(parent->height())});
}

void inspectSiblings(QWidget *parent, const QWidget *top, QList<WalkFinding> &out)
{
    // The pages of a stacked layout share one rectangle by design, so they are not compared.
    const QLayout *layout = parent->layout();
    if (!layout || layout->inherits("QStackedLayout"))
        return;
    QList<QWidget *> laidOut;
    for (QObject *child : parent->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        // Children placed by hand, outside the layout, may lie over the others and are not
        // compared.
        if (w && !w->isWindow() && shown(w, top) && inLayout(layout, w))
            laidOut.append(w);
    }
    // Widgets a grid puts in one cell lie over each other on purpose (notes
    // over a picture).
    const auto *grid = qobject_cast<const QGridLayout *>(layout);
    // Compares the first row and column of both items and ignores their spans. indexOf() is
    // negative for a widget that sits in a nested layout, so such a pair is never excused as one
    // cell.
    auto oneCell = [grid](QWidget *a, QWidget *b) {
        if (!grid || grid->indexOf(a) < 0 || grid->indexOf(b) < 0)
            return false;
        int ra, ca, rb, cb, span;
        grid->getItemPosition(grid->indexOf(a), &ra, &ca, &span, &span);
        grid->getItemPosition(grid->indexOf(b), &rb, &cb, &span, &span);
        return ra == rb && ca == cb;
    };
    for (qsizetype i = 0; i < laidOut.size(); ++i) {
        // Starting at i + 1 compares each pair once and reports it under the earlier widget.
        for (qsizetype j = i + 1; j < laidOut.size(); ++j) {
            if (oneCell(laidOut[i], laidOut[j]))
                continue;
            // The shared area must exceed the slack both ways, so widgets that merely touch pass.
            // At x 0 and x 48, both 50 wide and 20 high in one row, they overlap by 2x20.
            const QRect both = laidOut[i]->geometry() & laidOut[j]->geometry();
            if (both.width() > kSlack && both.height() > kSlack)
                out.append({QStringLiteral("overlap"), widgetPath(laidOut[i], top),
                            QStringLiteral("with %1 by %2x%3")
                                .arg(widgetPath(laidOut[j], top)).arg(both.width()).arg(both.height())});
        }
    }
}

// A pop-up menu shows every entry inside the window it belongs to, as
// large as its entries need.
void inspectMenu(QMenu *menu, QList<WalkFinding> &out)
{
    // A menu is a window of its own with its geometry in screen coordinates, so the owner's window
    // is mapped to the screen first. The finding gives the menu's position relative to that
    // window.
    const QWidget *anchor = menu->parentWidget();
    if (anchor) {
        const QWidget *window = anchor->window();
        const QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
        if (!area.adjusted(-kSlack, -kSlack, kSlack, kSlack).contains(menu->geometry()))
            out.append({QStringLiteral("outside window"), menu->objectName(),
                        QStringLiteral("%1,%2 %3x%4 in %5x%6")
                            .arg(menu->x() - area.x()).arg(menu->y() - area.y()).arg(menu->width()).arg(menu->height())
                            .arg(area.width()).arg(area.height())});
    }
    const QSize need = menu->sizeHint();
    if (need.width() > menu->width() + kSlack || need.height() > menu->height() + kSlack)
        out.append({QStringLiteral("cut menu"), menu->objectName(),
                    QStringLiteral("needs %1x%2, has %3x%4").arg(need.width()).arg(need.height()).arg(menu->width()).arg(menu->height())});
}

QString visibleText(QWidget *widget)
{
    // A rich label gives no text, since its text() would hold markup and not what is read on
    // screen.
    if (auto *label = qobject_cast<QLabel *>(widget))
        return isRich(label) ? QString() : label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text();
    return QString();
}

void repolish(QWidget *widget)
{
    // Taking the style off and putting it on again makes it work out the look afresh for the
    // widget's present state.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

} // namespace

QString widgetPath(const QWidget *widget, const QWidget *top)
{
    QStringList parts;
    // Climbs to `top`, which is not part of the path, so the path of `top` itself is empty.
    for (const QWidget *w = widget; w && w != top; w = w->parentWidget()) {
        if (!w->objectName().isEmpty()) {
            parts.prepend(w->objectName());
            continue;
        }
        // The number counts earlier siblings of exactly the same class, from 0. Hidden and named
        // siblings count too, so showing or hiding one does not change the paths of the others.
        int index = 0;
        if (const QWidget *parent = w->parentWidget()) {
            for (QObject *sibling : parent->children()) {
                if (sibling == w)
                    break;
                index += sibling->metaObject() == w->metaObject();
            }
        }
        parts.prepend(QStringLiteral("%1#%2").arg(QString::fromLatin1(w->metaObject()->className())).arg(index));
    }
    return parts.join(QLatin1Char('/'));
}

// Renders the button unchecked and checked and compares the pictures. A control that cannot be
// checked gives true, so it leads to no finding.
bool checkedLooksDifferent(QWidget *control)
{
    auto *button = qobject_cast<QAbstractButton *>(control);
    if (!button || !button->isCheckable())
        return true;
    // An exclusive group keeps its checked button from being unchecked and unchecks the others
    // when a new one is checked. Lifting this for the trial lets the button take both states and
    // leaves its neighbours alone.
    QButtonGroup *group = button->group();
    const bool exclusive = group && group->exclusive();
    if (exclusive)
        group->setExclusive(false);
    // Auto-exclusive buttons of one parent act like such a group, so this is lifted as well.
    const bool autoExclusive = button->autoExclusive();
    button->setAutoExclusive(false);
    const bool was = button->isChecked();
    QImage looks[2];
    {
        // Blocks the button's signals, so that handlers of toggled() do not run for the trial
        // changes or for the return to the old state.
        const QSignalBlocker quiet(button);
        for (int checked = 0; checked < 2; ++checked) {
            button->setChecked(checked == 1);
            repolish(button);
            looks[checked] = button->grab().toImage();
        }
        button->setChecked(was);
        repolish(button);
    }
    // Exclusivity comes back only after the old checked state does; the other way round, an
    // exclusive button could refuse to be unchecked.
    button->setAutoExclusive(autoExclusive);
    if (exclusive)
        group->setExclusive(true);
    return looks[0] != looks[1];
}

ShownTexts shownTexts(QWidget *screen)
{
    ShownTexts texts;
    // A menu's plain entries are actions, not widgets.
    if (auto *menu = qobject_cast<QMenu *>(screen)) {
        const QList<QAction *> actions = menu->actions();
        // The key is the place among all actions, counting separators and hidden ones, so it stays
        // the same when an entry is hidden. A doubled ampersand stands for one literal ampersand
        // in an action's text.
        for (qsizetype i = 0; i < actions.size(); ++i) {
            QAction *action = actions.at(i);
            if (action->isVisible() && !action->isSeparator() && !action->text().isEmpty())
                texts.insert(QStringLiteral("action#%1").arg(i), QString(action->text()).replace(QStringLiteral("&&"), QStringLiteral("&")));
        }
    }
    for (QWidget *w : screen->findChildren<QWidget *>()) {
        if (!shown(w, screen))
            continue;
        const QString text = visibleText(w);
        if (!text.isEmpty())
            texts.insert(widgetPath(w, screen), text);
    }
    return texts;
}

QList<WalkFinding> inspectScreen(QWidget *screen, const WalkOptions &options)
{
    QList<WalkFinding> out;
    const QList<QWidget *> all = screen->findChildren<QWidget *>();
    for (QWidget *w : all) {
        // A child that is a window of its own is not placed by its parent, so it is not measured
        // against it.
        if (w->isWindow() || !shown(w, screen))
            continue;
        // A scroll bar's own parts and the text controls' internals are Qt's.
        if (qobject_cast<QScrollBar *>(w) || (w->parentWidget() && qobject_cast<QScrollBar *>(w->parentWidget())))
            continue;
        inspectPlacement(w, screen, out);
        // Here the widget is taken as the parent of its own children. The screen is not among its
        // descendants, so it gets its own call after the loop.
        inspectSiblings(w, screen, out);
        if (auto *label = qobject_cast<QLabel *>(w))
            inspectLabel(label, screen, out);
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            inspectButton(button, screen, out);
    }
    inspectSiblings(screen, screen, out);
    if (auto *menu = qobject_cast<QMenu *>(screen))
        inspectMenu(menu, out);
    if (!options.english.isEmpty()) {
        const ShownTexts here = shownTexts(screen);
        for (auto it = here.cbegin(); it != here.cend(); ++it) {
            const QString text = it.value().trimmed();
            // A path that the English run did not have yields an empty string, which never equals
            // a text with letters. Numbers and times such as "12:30" have no letters and are
            // passed over.
            if (!hasLetters(text) || options.english.value(it.key()).trimmed() != text)
                continue;
            // The callback may be unset; then each equal text is reported.
            if (options.sameInEveryLanguage && options.sameInEveryLanguage(text))
                continue;
            out.append({QStringLiteral("untranslated"), it.key(), QStringLiteral("\"%1\"").arg(text)});
        }
    }
    return out;
}

namespace {

// The last parts of a widget path, enough to find the widget.
QString shortPath(const QString &path)
{
    QStringList parts = path.split(QLatin1Char('/'));
    // Drops wrapper parts before counting, so the three kept parts tell something:
    // "page/QWidget#0/card/row/label" becomes "card/row/label".
    parts.removeIf([](const QString &p) {
        return p == u"componentBody" || p == u"qt_scrollarea_viewport" || p.startsWith(u"QWidget#");
    });
    if (parts.size() > 3)
        parts = parts.mid(parts.size() - 3);
    return parts.join(QLatin1Char('/'));
}

} // namespace

// Writes a row only for visits with findings; the rest show up in the totals. Ten visits with two
// skipped and five without findings give three rows, and the first total still says ten.
QString walkTable(const QList<WalkVisit> &visits)
{
    QString table;
    int findings = 0;
    int clean = 0;
    int skipped = 0;
    table += QStringLiteral("| screen | width | language | theme | findings |\n|---|---|---|---|---|\n");
    for (const WalkVisit &v : visits) {
        if (v.skipped) {
            ++skipped;
            continue;
        }
        if (v.findings.isEmpty()) {
            ++clean;
            continue;
        }
        findings += int(v.findings.size());
        QStringList lines;
        // A table row must stay on one line, so newlines in the detail are replaced. Passing the
        // strings to one arg() call fills the places in one pass, so a "%1" inside a text is not
        // taken for a place.
        for (const WalkFinding &f : v.findings)
            lines.append(QStringLiteral("%1: %2 %3")
                             .arg(f.kind, shortPath(f.widget), QString(f.detail).replace(QLatin1Char('\n'), QStringLiteral("⏎"))));
        table += QStringLiteral("| %1 | %2 | %3 | %4 | %5 |\n")
                     .arg(v.destination).arg(v.width).arg(v.language, v.theme, lines.join(QStringLiteral("<br>")));
    }
    table += QStringLiteral("\n%1 visits: %2 without findings, %3 findings, %4 widths the window refused\n")
                 .arg(visits.size()).arg(clean).arg(findings).arg(skipped);
    return table;
}

} // namespace tlmtest
