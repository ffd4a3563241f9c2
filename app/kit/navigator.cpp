#include "app/kit/navigator.h"

#include "app/kit/modal_overlay.h"
#include "app/kit/screen.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedLayout>
#include <QTextEdit>

namespace {
QPointer<Navigator> &rootNavigatorSlot()
{
    static QPointer<Navigator> navigator;
    return navigator;
}

bool isField(const QWidget *w)
{
    if (auto *line = qobject_cast<const QLineEdit *>(w))
        return !line->isReadOnly();
    if (auto *text = qobject_cast<const QTextEdit *>(w))
        return !text->isReadOnly();
    if (auto *plain = qobject_cast<const QPlainTextEdit *>(w))
        return !plain->isReadOnly();
    return qobject_cast<const QAbstractSpinBox *>(w) != nullptr;
}

bool takesFocus(const QWidget *w, const QWidget *within)
{
    return w->isVisibleTo(within) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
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

void focusFirstField(QWidget *within)
{
    // In the order Tab walks, which is the order the screen laid them out.
    QWidget *first = nullptr;
    for (QWidget *w = within->nextInFocusChain(); w && w != within; w = w->nextInFocusChain()) {
        if (!within->isAncestorOf(w))
            continue;
        if (takesFocus(w, within) && isField(w)) {
            first = w;
            break;
        }
    }
    if (first)
        first->setFocus(Qt::OtherFocusReason);
    else
        within->setFocus(Qt::OtherFocusReason);
}

Navigator::Navigator(QWidget *parent)
    : QWidget(parent)
    , m_stack(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("navigator"));
    m_stack->setContentsMargins(0, 0, 0, 0);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { noteFocus(now); });
}

Navigator::~Navigator()
{
    // The children deleted below hand their focus on as they go: that
    // change must not reach a navigator that is no longer one.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // The pages go with the navigator; their last signal finds nobody here.
    for (Screen *screen : findChildren<Screen *>(Qt::FindDirectChildrenOnly))
        disconnect(screen, nullptr, this, nullptr);
    for (const Layer &layer : std::as_const(m_layers))
        if (layer.widget)
            disconnect(layer.widget, nullptr, this, nullptr);
}

void Navigator::push(Screen *screen)
{
    screen->setPresentation(Screen::Presentation::page);
    m_stack->addWidget(screen);
    connect(screen, &Screen::finished, this, [this, screen] { remove(screen); });
    arrive(screen, true);
    Q_EMIT pagesChanged();
}

void Navigator::addOverlay(QWidget *overlay)
{
    arrive(overlay, false);
}

void Navigator::arrive(QWidget *layer, bool page)
{
    // A pop-up menu open now would stand above the newcomer.
    while (QWidget *popup = QApplication::activePopupWidget()) {
        if (!popup->close())
            break;
    }
    connect(layer, &QObject::destroyed, this, [this] { restack(); }, Qt::QueuedConnection);
    m_layers.append({layer, page, nullptr});
    restack();
    Q_EMIT layersChanged();
}

void Navigator::removeOverlay(QWidget *overlay)
{
    const auto at = std::find_if(m_layers.begin(), m_layers.end(), [overlay](const Layer &l) { return l.widget == overlay; });
    if (at == m_layers.end())
        return;
    m_layers.erase(at);
    restack();
    Q_EMIT layersChanged();
}

void Navigator::remove(Screen *screen)
{
    if (m_stack->indexOf(screen) < 0)
        return;
    m_stack->removeWidget(screen);
    m_layers.removeIf([screen](const Layer &l) { return l.widget == screen; });
    screen->hide();
    screen->deleteLater();
    restack();
    Q_EMIT pagesChanged();
    Q_EMIT layersChanged();
}

void Navigator::restack()
{
    m_layers.removeIf([](const Layer &l) { return !l.widget; });
    qsizetype topPage = -1;
    for (qsizetype i = m_layers.size() - 1; i >= 0 && topPage < 0; --i)
        if (m_layers.at(i).page)
            topPage = i;
    // The stacked layout raises the page it shows: the overlays above it
    // are raised after it, in their order.
    if (topPage >= 0 && m_stack->currentWidget() != m_layers.at(topPage).widget)
        m_stack->setCurrentWidget(m_layers.at(topPage).widget);
    for (qsizetype i = 0; i < m_layers.size(); ++i) {
        const Layer &layer = m_layers.at(i);
        if (layer.page)
            continue;
        if (i < topPage) {
            layer.widget->hide();
        } else {
            layer.widget->show();
            layer.widget->raise();
        }
    }
    QWidget *top = m_layers.isEmpty() ? nullptr : m_layers.constLast().widget.data();
    if (top == m_shownTop)
        return;
    m_shownTop = top;
    if (top)
        giveFocusTo(m_layers.constLast());
}

void Navigator::giveFocusTo(const Layer &layer)
{
    if (layer.focus && layer.focus->isVisibleTo(layer.widget) && layer.focus->isEnabled()) {
        layer.focus->setFocus(Qt::OtherFocusReason);
        return;
    }
    auto *overlay = qobject_cast<ModalOverlay *>(layer.widget);
    QWidget *screen = overlay && overlay->screen() ? overlay->screen() : layer.widget.data();
    if (overlay || (qobject_cast<Screen *>(screen) && static_cast<Screen *>(screen)->presentation() != Screen::Presentation::page))
        focusFirstField(screen);
    else
        screen->setFocus(Qt::OtherFocusReason);
    if (overlay && !overlay->isAncestorOf(overlay->window()->focusWidget()))
        overlay->setFocus(Qt::OtherFocusReason);
}

void Navigator::noteFocus(QWidget *now)
{
    if (!now || m_layers.isEmpty())
        return;
    Layer &top = m_layers.last();
    if (top.widget && top.widget->isAncestorOf(now))
        top.focus = now;
}

void Navigator::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // The navigator itself focused (shown again after a cover): the focus
    // goes back to where it was in the top layer.
    if (!m_layers.isEmpty())
        giveFocusTo(m_layers.constLast());
}

QList<QWidget *> Navigator::layers() const
{
    QList<QWidget *> list;
    for (const Layer &layer : m_layers)
        if (layer.widget)
            list.append(layer.widget);
    return list;
}

QWidget *Navigator::topLayer() const
{
    for (qsizetype i = m_layers.size() - 1; i >= 0; --i)
        if (m_layers.at(i).widget)
            return m_layers.at(i).widget;
    return nullptr;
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
