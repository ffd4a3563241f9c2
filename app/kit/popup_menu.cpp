#include "app/kit/popup_menu.h"

#include "app/kit/app_theme.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

// The two lines of an entry; highlighted like a plain entry while active.
class TwoLineEntry : public QWidget
{
public:
    TwoLineEntry(QMenu *menu, QAction *action, const QString &text, const QString &secondLine)
        : m_menu(menu), m_action(action)
    {
        setObjectName(QStringLiteral("menuEntry"));
        auto *layout = new QVBoxLayout(this);
        // The inner space of Fusion's own menu items, so that both kinds line up.
        layout->setContentsMargins(28, 4, 28, 4);
        layout->setSpacing(0);
        m_title = new QLabel(text, this);
        m_title->setObjectName(QStringLiteral("menuEntryTitle"));
        m_title->setTextFormat(Qt::PlainText);
        m_second = new QLabel(secondLine, this);
        m_second->setObjectName(QStringLiteral("menuEntrySecondLine"));
        m_second->setTextFormat(Qt::PlainText);
        m_second->setProperty("kind", QStringLiteral("secondary"));
        m_second->setFont(currentTheme().small);
        for (QLabel *label : {m_title, m_second}) {
            label->setAlignment(leadingTextAlignment());
            layout->addWidget(label);
        }
        connect(menu, &QMenu::hovered, this, [this] { showActive(); });
        connect(menu, &QMenu::aboutToShow, this, [this] { showActive(); });
    }

protected:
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
        setStyleRole(m_title, active ? QStringLiteral("onAccent") : QString());
        setStyleRole(m_second, active ? QStringLiteral("secondary onAccent") : QStringLiteral("secondary"));
        update();
    }

    QMenu *m_menu;
    QAction *m_action;
    QLabel *m_title;
    QLabel *m_second;
    bool m_active = false;
};

} // namespace

QString literalActionText(const QString &text)
{
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

PopupMenu::PopupMenu(QWidget *parent) : QMenu(parent) {}

QAction *PopupMenu::addEntry(const QString &text, const QString &secondLine)
{
    if (secondLine.isEmpty())
        return addAction(literalActionText(text));
    auto *action = new QWidgetAction(this);
    action->setText(literalActionText(text));
    action->setDefaultWidget(new TwoLineEntry(this, action, text, secondLine));
    addAction(action);
    return action;
}

void PopupMenu::showEvent(QShowEvent *event)
{
    QMenu::showEvent(event);
    keepInsideWindow();
}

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
