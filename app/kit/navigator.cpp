/*
 * Keeps one ordered list of layers, bottom to top: pages held in a stacked layout, overlays above
 * them, and notices that do not take the keyboard. Arrivals and removals change the list and then
 * call restack(), which works out afresh what is visible, in which order, and which layer has the
 * keys. Each layer remembers its last focused widget through noteFocus(), so the focus can return
 * there when the layer is on top again. A layer also carries the device it was opened for, taken
 * from a DeviceScope or from the focused layer, which lets closeLayersOf() close what belongs to
 * one device.
 */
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
    // A QPointer, so a root navigator that has been deleted reads as null.
    static QPointer<Navigator> navigator;
    return navigator;
}

// The device the layers arriving now belong to (Navigator::DeviceScope).
std::optional<QString> &deviceScopeSlot()
{
    static std::optional<QString> device;
    return device;
}

// The property that marks a widget showing one device.
constexpr const char *kShownDevice = "tlmShownDevice";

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
    // The focus chain is a ring through the whole window, so widgets outside are skipped and the
    // walk ends on coming back to its start.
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
    // The signal covers the whole application; noteFocus() sorts out what lies in the top layer.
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
    pushAs(screen, Kind::page);
}

void Navigator::pushOverAll(Screen *screen)
{
    pushAs(screen, Kind::pageOverAll);
}

// The screen enters the stacked layout before arrive(), because restack() makes it the current
// widget there.
void Navigator::pushAs(Screen *screen, Kind kind)
{
    screen->setPresentation(Screen::Presentation::page);
    m_stack->addWidget(screen);
    connect(screen, &Screen::finished, this, [this, screen] { remove(screen); });
    arrive(screen, kind);
    Q_EMIT pagesChanged();
}

void Navigator::addOverlay(QWidget *overlay)
{
    arrive(overlay, Kind::overlay);
}

void Navigator::addNotice(QWidget *notice)
{
    arrive(notice, Kind::notice);
}

void Navigator::arrive(QWidget *layer, Kind kind)
{
    // A pop-up menu open now would stand above the newcomer.
    while (kind != Kind::notice && QApplication::activePopupWidget()) {
        // A pop-up that refuses to close ends the loop, which would otherwise not finish.
        if (!QApplication::activePopupWidget()->close())
            break;
    }
    // Catches a layer deleted without being taken off the list first. Queued, so restack() runs
    // after the deletion, when the layer's pointer is null and its entry is dropped.
    connect(layer, &QObject::destroyed, this, [this] { restack(); }, Qt::QueuedConnection);
    // The device is read before restack() moves the focus, as arrivingDevice() may look at the
    // layer the focus is still in. A notice gets none, so closing a device's layers leaves it up.
    m_layers.append({layer, kind, nullptr, kind == Kind::notice ? QString() : arrivingDevice()});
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
    // A screen that is no longer in the stack has been removed already, so a repeated finished
    // does nothing.
    if (m_stack->indexOf(screen) < 0)
        return;
    m_stack->removeWidget(screen);
    m_layers.removeIf([screen](const Layer &l) { return l.widget == screen; });
    screen->hide();
    // The screen is usually still emitting finished here, so it cannot be deleted on the spot.
    screen->deleteLater();
    restack();
    Q_EMIT pagesChanged();
    Q_EMIT layersChanged();
}

// Rebuilds visibility from the list alone. With page A, overlay O and page B, O is hidden under B;
// once B goes, A is the top page and O is shown again. With page A, notice N and page B, N stays
// above B, but a page pushed over all in place of B hides it.
void Navigator::restack()
{
    m_layers.removeIf([](const Layer &l) { return !l.widget; });
    qsizetype topPage = -1;
    for (qsizetype i = m_layers.size() - 1; i >= 0 && topPage < 0; --i)
        if (m_layers.at(i).isPage())
            topPage = i;
    // The stacked layout raises the page it shows: what stands above it is
    // raised after it, from the bottom.
    if (topPage >= 0 && m_stack->currentWidget() != m_layers.at(topPage).widget)
        m_stack->setCurrentWidget(m_layers.at(topPage).widget);
    // A notice older than the top page stays above it unless a ring or a
    // call came after the notice.
    bool overAllAbove = false;
    QList<QWidget *> raised;
    // Starts at the top page itself, so that page counts too if it was pushed over all. Prepending
    // keeps the bottom-to-top order for raising.
    for (qsizetype i = topPage; i >= 0; --i) {
        const Layer &layer = m_layers.at(i);
        if (layer.kind == Kind::pageOverAll)
            overAllAbove = true;
        if (layer.kind == Kind::notice && !overAllAbove)
            raised.prepend(layer.widget);
        else if (!layer.isPage())
            layer.widget->hide();
    }
    for (qsizetype i = topPage + 1; i < m_layers.size(); ++i)
        raised.append(m_layers.at(i).widget);
    for (QWidget *widget : std::as_const(raised)) {
        widget->show();
        widget->raise();
    }
    const Layer *keys = keyLayer();
    QWidget *top = keys ? keys->widget.data() : nullptr;
    // The focus is handed out only when the layer with the keys changes; a notice that comes or
    // goes does not pull it from where the user is typing.
    if (top == m_shownTop)
        return;
    m_shownTop = top;
    if (keys)
        giveFocusTo(*keys);
}

const Navigator::Layer *Navigator::keyLayer() const
{
    for (qsizetype i = m_layers.size() - 1; i >= 0; --i) {
        const Layer &layer = m_layers.at(i);
        if (layer.widget && layer.kind != Kind::notice)
            return &layer;
    }
    return nullptr;
}

void Navigator::giveFocusTo(const Layer &layer)
{
    // The remembered widget may since have been deleted, hidden or disabled; then the layer is
    // treated as newly opened.
    if (layer.focus && layer.focus->isVisibleTo(layer.widget) && layer.focus->isEnabled()) {
        layer.focus->setFocus(Qt::OtherFocusReason);
        return;
    }
    auto *overlay = qobject_cast<ModalOverlay *>(layer.widget);
    QWidget *screen = overlay && overlay->screen() ? overlay->screen() : layer.widget.data();
    // Overlays and screens not shown as pages start in their first editable field, while a page
    // takes the focus itself.
    if (overlay || (qobject_cast<Screen *>(screen) && static_cast<Screen *>(screen)->presentation() != Screen::Presentation::page))
        focusFirstField(screen);
    else
        screen->setFocus(Qt::OtherFocusReason);
    // If the focus did not land inside, the overlay takes it, so that Escape and Tab still reach
    // its handlers.
    if (overlay && !overlay->isAncestorOf(overlay->window()->focusWidget()))
        overlay->setFocus(Qt::OtherFocusReason);
}

void Navigator::noteFocus(QWidget *now)
{
    if (!now || m_layers.isEmpty())
        return;
    for (qsizetype i = m_layers.size() - 1; i >= 0; --i) {
        Layer &layer = m_layers[i];
        if (!layer.widget || layer.kind == Kind::notice)
            continue;
        if (layer.widget->isAncestorOf(now))
            layer.focus = now;
        // Stops at the topmost layer that is no notice, whether or not the focus is in it: layers
        // below keep the widget they had when they were covered.
        return;
    }
}

void Navigator::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // The navigator itself focused: the focus goes back to where it was in
    // the top layer.
    if (const Layer *keys = keyLayer())
        giveFocusTo(*keys);
}

void Navigator::restoreFocus()
{
    if (const Layer *keys = keyLayer())
        giveFocusTo(*keys);
    else
        setFocus(Qt::OtherFocusReason);
}

QList<QWidget *> Navigator::layers() const
{
    QList<QWidget *> list;
    for (const Layer &layer : m_layers)
        if (layer.widget && layer.kind != Kind::notice)
            list.append(layer.widget);
    return list;
}

QList<QWidget *> Navigator::notices() const
{
    QList<QWidget *> list;
    for (const Layer &layer : m_layers)
        if (layer.widget && layer.kind == Kind::notice)
            list.append(layer.widget);
    return list;
}

QWidget *Navigator::topLayer() const
{
    const Layer *keys = keyLayer();
    return keys ? keys->widget.data() : nullptr;
}

QWidget *Navigator::layerOf(const QWidget *widget) const
{
    for (const Layer &layer : m_layers)
        if (layer.widget && (layer.widget == widget || layer.widget->isAncestorOf(widget)))
            return layer.widget;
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

// Overlays go first, then the pages from the newest down, leaving the first. The loop counts on
// close() leading to remove() before it returns, since that is what shrinks the stack. Notices are
// not touched.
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

void Navigator::closeLayer(QWidget *layer)
{
    if (auto *overlay = qobject_cast<ModalOverlay *>(layer)) {
        overlay->dismiss();
    } else if (auto *screen = qobject_cast<Screen *>(layer)) {
        screen->close();
    } else {
        // Any other widget, such as a notice, has no closing step of its own; its entry leaves the
        // list after destroyed arrives.
        layer->hide();
        layer->deleteLater();
    }
}

void Navigator::closeAbove(QWidget *layer)
{
    const auto at = std::find_if(m_layers.cbegin(), m_layers.cend(), [layer](const Layer &l) { return l.widget == layer; });
    if (at == m_layers.cend())
        return;
    // A copy, newest first, because closing a layer changes m_layers. The pointers turn null for
    // widgets that go along with an earlier one.
    QList<QPointer<QWidget>> above;
    for (auto it = at + 1; it != m_layers.cend(); ++it)
        above.prepend(it->widget);
    for (const QPointer<QWidget> &widget : std::as_const(above))
        if (widget)
            closeLayer(widget);
}

void Navigator::closeLayersOf(const QString &deviceId)
{
    // Copied and ordered newest first for the same reason as in closeAbove().
    QList<QPointer<QWidget>> owned;
    for (const Layer &layer : std::as_const(m_layers))
        if (layer.widget && layer.device == deviceId)
            owned.prepend(layer.widget);
    for (const QPointer<QWidget> &widget : std::as_const(owned))
        if (widget)
            closeLayer(widget);
}

QStringList Navigator::layerDevices() const
{
    QStringList devices;
    for (const Layer &layer : m_layers)
        if (layer.widget && !layer.device.isEmpty() && !devices.contains(layer.device))
            devices.append(layer.device);
    return devices;
}

QString Navigator::arrivingDevice() const
{
    // A scope wins over the focus, even one holding an empty id, which gives the layer no device.
    if (deviceScopeSlot())
        return *deviceScopeSlot();
    // Opened from inside a layer of a device (a dialog a device's sheet
    // asks): it belongs to that device too.
    if (QWidget *focus = QApplication::focusWidget())
        return deviceOfLayer(layerOf(focus));
    return QString();
}

// Matches the layer widget itself, not widgets inside it; callers holding a descendant go through
// layerOf() first.
QString Navigator::deviceOfLayer(const QWidget *from) const
{
    if (from)
        for (const Layer &layer : m_layers)
            if (layer.widget == from)
                return layer.device;
    return QString();
}

void Navigator::setShownDevice(QWidget *widget, const QString &deviceId)
{
    if (widget)
        widget->setProperty(kShownDevice, deviceId);
}

// Walks up from the context. The nearest marked widget decides; without one, the walk ends at the
// layer directly under the nearest navigator and yields that layer's device, which may be empty.
QString Navigator::deviceShownAt(const QWidget *context)
{
    for (const QWidget *w = context; w; w = w->parentWidget()) {
        const QVariant shown = w->property(kShownDevice);
        if (shown.isValid())
            return shown.toString();
        if (auto *navigator = qobject_cast<const Navigator *>(w->parentWidget()))
            return navigator->deviceOfLayer(w);
    }
    return QString();
}

Navigator::DeviceScope::DeviceScope(const QWidget *context)
    : m_outer(deviceScopeSlot())
{
    // An enclosing scope stays in force, so an opener called inside one does not replace its
    // device with that of the context.
    if (deviceScopeSlot())
        return;
    if (const QString shown = deviceShownAt(context); !shown.isEmpty())
        deviceScopeSlot() = shown;
}

// Unlike the scope from a widget, this one replaces the enclosing scope: inside "a", a scope for
// "b" gives "b" until it ends, and then "a" again. Scopes must therefore end in the reverse order
// of their start.
Navigator::DeviceScope::DeviceScope(const QString &deviceId)
    : m_outer(deviceScopeSlot())
{
    deviceScopeSlot() = deviceId;
}

Navigator::DeviceScope::~DeviceScope()
{
    deviceScopeSlot() = m_outer;
}

// The context counts as well, so a navigator passed in is its own answer; null gives null.
Navigator *Navigator::of(const QWidget *context)
{
    for (QWidget *w = const_cast<QWidget *>(context); w; w = w->parentWidget())
        if (auto *navigator = qobject_cast<Navigator *>(w))
            return navigator;
    return nullptr;
}
