#include "app/kit/navigator.h"

#include "app/kit/modal_overlay.h"
#include "app/kit/screen.h"

#include <QStackedLayout>

namespace {
QPointer<Navigator> &rootNavigatorSlot()
{
    static QPointer<Navigator> navigator;
    return navigator;
}
} // namespace

Navigator *rootNavigator()
{
    return rootNavigatorSlot().data();
}

void setRootNavigator(Navigator *navigator)
{
    rootNavigatorSlot() = navigator;
}

Navigator::Navigator(QWidget *parent)
    : QWidget(parent)
    , m_stack(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("navigator"));
    m_stack->setContentsMargins(0, 0, 0, 0);
}

Navigator::~Navigator()
{
    // The pages go with the navigator; their last signal finds nobody here.
    for (Screen *screen : findChildren<Screen *>(Qt::FindDirectChildrenOnly))
        disconnect(screen, nullptr, this, nullptr);
}

void Navigator::push(Screen *screen)
{
    screen->setPresentation(Screen::Presentation::page);
    m_stack->addWidget(screen);
    m_stack->setCurrentWidget(screen);
    connect(screen, &Screen::finished, this, [this, screen] { remove(screen); });
    screen->setFocus();
    Q_EMIT pagesChanged();
}

void Navigator::remove(Screen *screen)
{
    if (m_stack->indexOf(screen) < 0)
        return;
    m_stack->removeWidget(screen);
    screen->hide();
    screen->deleteLater();
    if (m_stack->count() > 0)
        m_stack->setCurrentIndex(m_stack->count() - 1);
    Q_EMIT pagesChanged();
}

int Navigator::depth() const
{
    return m_stack->count();
}

Screen *Navigator::top() const
{
    return qobject_cast<Screen *>(m_stack->currentWidget());
}

void Navigator::popToFirst()
{
    for (ModalOverlay *overlay : findChildren<ModalOverlay *>(Qt::FindDirectChildrenOnly))
        overlay->dismiss();
    while (m_stack->count() > 1) {
        auto *screen = qobject_cast<Screen *>(m_stack->widget(m_stack->count() - 1));
        if (!screen)
            break;
        screen->close();
    }
}

Navigator *Navigator::of(const QWidget *context)
{
    for (QWidget *w = const_cast<QWidget *>(context); w; w = w->parentWidget())
        if (auto *navigator = qobject_cast<Navigator *>(w))
            return navigator;
    return nullptr;
}
