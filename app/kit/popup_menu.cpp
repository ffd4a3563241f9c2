/*
 * Builds menu entries and pulls an opened menu back into its parent's window. addEntry() leaves a
 * plain one-line entry to QMenu and wraps the others in a widget action that shows a MenuEntry.
 * Each MenuEntry listens to the menu's signals, compares the active action with its own, and
 * restyles its labels when the answer changes. showEvent() lets the menu open first and then
 * corrects its position.
 */
#include "app/kit/popup_menu.h"

#include "app/kit/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

// An entry drawn by the app: one or two lines, a coloured title, an icon;
// highlighted like a plain entry while active.
class MenuEntry : public QWidget
{
public:
    MenuEntry(QMenu *menu, QAction *action, const QString &text, const QString &secondLine,
              const PopupMenu::EntryLook &look)
        : m_menu(menu), m_action(action), m_tone(look.tone)
    {
        setObjectName(QStringLiteral("menuEntry"));
        auto *row = new QHBoxLayout(this);
        // The inner space of Fusion's own menu items, so that both kinds line up.
        row->setContentsMargins(look.icon.isNull() ? 28 : 8, 4, 28, 4);
        row->setSpacing(8);
        if (!look.icon.isNull()) {
            auto *icon = new QLabel(this);
            icon->setObjectName(QStringLiteral("menuEntryIcon"));
            icon->setPixmap(look.icon.pixmap(QSize(18, 18)));
            row->addWidget(icon, 0, Qt::AlignVCenter);
        }
        auto *lines = new QVBoxLayout;
        lines->setSpacing(0);
        row->addLayout(lines, 1);
        m_title = new QLabel(text, this);
        m_title->setObjectName(QStringLiteral("menuEntryTitle"));
        // Set here so that markup in an entry's text shows as characters even without the
        // application-wide label filter.
        m_title->setTextFormat(Qt::PlainText);
        m_title->setAlignment(leadingTextAlignment());
        lines->addWidget(m_title);
        if (!secondLine.isEmpty()) {
            m_second = new QLabel(secondLine, this);
            m_second->setObjectName(QStringLiteral("menuEntrySecondLine"));
            m_second->setTextFormat(Qt::PlainText);
            m_second->setFont(currentTheme().small);
            m_second->setAlignment(leadingTextAlignment());
            lines->addWidget(m_second);
        }
        m_active = true; // so that showActive() sets the resting roles
        showActive();
        // The signal reaches all entries, so the one that loses the highlight updates along with
        // the one that gains it. Checking again before each opening drops a highlight left from
        // the last one.
        connect(menu, &QMenu::hovered, this, [this] { showActive(); });
        connect(menu, &QMenu::aboutToShow, this, [this] { showActive(); });
    }

protected:
    // A parent paints before its children, so the fill lies beneath the labels.
    void paintEvent(QPaintEvent *) override
    {
        if (m_active)
            QPainter(this).fillRect(rect(), palette().color(QPalette::Highlight));
    }

private:
    void showActive()
    {
        const bool active = m_menu->activeAction() == m_action;
        if (active == m_active)
            return;
        m_active = active;
        // At rest, tone "accent" gives the role "accent semibold" and an empty tone an empty role.
        // While active the tone gives way to "onAccent", since the title then stands on the
        // highlight colour.
        QString title = m_tone;
        if (m_tone == QLatin1String("accent"))
            title += QStringLiteral(" semibold");
        setStyleRole(m_title, active ? QStringLiteral("onAccent") : title);
        if (m_second)
            setStyleRole(m_second, active ? QStringLiteral("secondary onAccent") : QStringLiteral("secondary"));
        update();
    }

    QMenu *m_menu;
    QAction *m_action;
    QString m_tone;
    QLabel *m_title = nullptr;
    QLabel *m_second = nullptr;
    bool m_active = false;
};

} // namespace

// Qt takes a single "&" in an action's text as a mnemonic mark and a doubled one as the character:
// "Tom & Ann" becomes "Tom && Ann".
QString literalActionText(const QString &text)
{
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

PopupMenu::PopupMenu(QWidget *parent) : QMenu(parent) {}

QAction *PopupMenu::addEntry(const QString &text, const QString &secondLine, const EntryLook &look)
{
    if (secondLine.isEmpty() && look.tone.isEmpty() && look.icon.isNull())
        return addAction(literalActionText(text));
    // The menu owns the action and the action owns its widget, so neither is deleted by hand. Only
    // the action's text is escaped: a QLabel without a buddy shows "&" as it is.
    auto *action = new QWidgetAction(this);
    action->setText(literalActionText(text));
    action->setDefaultWidget(new MenuEntry(this, action, text, secondLine, look));
    addAction(action);
    return action;
}

void PopupMenu::showEvent(QShowEvent *event)
{
    QMenu::showEvent(event);
    keepInsideWindow();
}

// Works in global coordinates on the window's area without its frame. A menu without a parent
// widget stays where QMenu put it.
void PopupMenu::keepInsideWindow()
{
    QWidget *anchor = parentWidget();
    if (!anchor)
        return;
    const QWidget *window = anchor->window();
    const QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
    QRect menu = geometry();
    // Past the far edge first, so that a menu larger than the window keeps
    // its top and leading corner inside.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // With an area from 100 to 499, a menu at 450 that is 120 high ends at 569 and moves up to
    // 380. One that is 500 high would move to 0, and the next check brings its top back to 100.
    if (menu.bottom() > area.bottom())
        menu.moveBottom(area.bottom());
    if (menu.top() < area.top())
        menu.moveTop(area.top());
    if (rtl) {
        if (menu.left() < area.left())
            menu.moveLeft(area.left());
        if (menu.right() > area.right())
            menu.moveRight(area.right());
    } else {
        if (menu.right() > area.right())
            menu.moveRight(area.right());
        if (menu.left() < area.left())
            menu.moveLeft(area.left());
    }
    if (menu.topLeft() != pos())
        move(menu.topLeft());
}
