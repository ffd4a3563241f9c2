/*
 * Lays a screen on a card over a host widget, dims the host behind it, and takes the card down
 * once the screen has finished. The constructor builds the card, joins the layer stack when the
 * host is a Navigator, and sizes the card from its content. Escape and barrier clicks go through
 * leave(), which asks the screen first, while dismiss() closes the screen outright. Either way the
 * screen's finished signal leads to closeOverlay(), which is called directly when the screen is
 * already gone. One event filter on host and card keeps the geometry current and reads sheet
 * drags.
 */
#include "app/kit/modal_overlay.h"

#include "app/kit/app_theme.h"
#include "app/kit/navigator.h"
#include "app/kit/screen.h"

#include <QAccessible>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

ModalOverlay::ModalOverlay(QWidget *host, Screen *screen, const Options &options)
    : QWidget(host)
    , m_options(options)
    , m_screen(screen)
    , m_previousFocus(QApplication::focusWidget())
{
    setObjectName(options.kind == Kind::sheet ? QStringLiteral("modalSheet") : QStringLiteral("modalDialog"));
    // A mouse event the overlay does not accept would otherwise travel on to the host under the
    // barrier.
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::StrongFocus);

    m_card = new QFrame(this);
    m_card->setObjectName(QStringLiteral("modalCard"));
    m_card->setProperty("kind", options.kind == Kind::sheet ? "sheet" : "dialog");
    auto *layout = new QVBoxLayout(m_card);
    if (options.kind == Kind::sheet) {
        layout->setContentsMargins(0, 10, 0, 0);
        if (options.dragHandle) {
            auto *handle = new QFrame(m_card);
            handle->setProperty("kind", "dragHandle");
            handle->setFixedSize(32, 4);
            layout->addWidget(handle, 0, Qt::AlignHCenter);
            layout->addSpacing(12);
        }
    } else {
        layout->setContentsMargins(0, 0, 0, 0);
    }
    screen->setPresentation(options.kind == Kind::sheet ? Screen::Presentation::sheet
                                                        : Screen::Presentation::dialog);
    screen->setParent(m_card);
    layout->addWidget(screen);
    connect(screen, &Screen::finished, this, &ModalOverlay::closeOverlay);

    // Drags on a sheet, and the card's own layout changes.
    m_card->installEventFilter(this);
    // The overlay sits in no layout of the host, so it follows the host's size through this
    // filter.
    host->installEventFilter(this);
    setGeometry(host->rect());
    auto *navigator = qobject_cast<Navigator *>(host);
    if (navigator) {
        // The stack shows it above every layer open now and gives it the
        // focus; it gives the focus back when this closes.
        m_previousFocus.clear();
        // Built before addOverlay(), which hands out the focus at once and can find a field only
        // if the fields exist.
        screen->ensureBuilt();
        navigator->addOverlay(this);
    } else {
        raise();
        show();
        screen->ensureBuilt();
    }
    placeCard();
    if (!navigator)
        focusFirstField(screen);
    // Asks the window, since QApplication::focusWidget() is null while the application has no
    // active window.
    if (!isAncestorOf(window()->focusWidget()))
        setFocus();
    // The toolkit's localised dismiss label stands on the barrier.
    setAccessibleName(QApplication::translate("QPlatformTheme", "Close"));
}

// The card and the screen are deleted by the base class after this body, and a finished signal
// sent then must not reach closeOverlay() on a half-destroyed overlay.
ModalOverlay::~ModalOverlay()
{
    if (m_screen)
        disconnect(m_screen, nullptr, this, nullptr);
}

void ModalOverlay::dismiss()
{
    if (m_screen)
        m_screen->close();
    else
        closeOverlay();
}

// The body runs once: the object lives on until deleteLater() takes effect, so a second call may
// still arrive. Deletion waits because the caller can be the screen's own signal or this overlay's
// event filter.
void ModalOverlay::closeOverlay()
{
    if (m_closing)
        return;
    m_closing = true;
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
    hide();
    if (auto *navigator = qobject_cast<Navigator *>(parentWidget()))
        navigator->removeOverlay(this);
    if (m_previousFocus)
        m_previousFocus->setFocus();
    deleteLater();
}

bool ModalOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        placeCard();
    }
    // Content that grows or shrinks (an error line that comes) gets the
    // room it needs.
    if (watched == m_card && event->type() == QEvent::LayoutRequest)
        QMetaObject::invokeMethod(this, &ModalOverlay::placeCard, Qt::QueuedConnection);
    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool release = event->type() == QEvent::MouseButtonRelease;
    const bool draggable = m_options.kind == Kind::sheet && m_options.dragToClose;
    if (watched == m_card && draggable && (press || release)) {
        // Only mouse events are read as such.
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (press && mouse->position().y() < 32)
            m_dragStart = mouse->globalPosition().toPoint();
        else if (release && m_dragStart) {
            // With a card 300 high, a drag of 101 down closes the sheet and one of 100 does not;
            // an upward drag is negative. A release with no press in the top 32 pixels before it
            // has no start and is ignored.
            const int moved = mouse->globalPosition().toPoint().y() - m_dragStart->y();
            m_dragStart.reset();
            if (moved > m_card->height() / 3)
                dismiss();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// On a host of 1000 by 800, a sheet is 640 wide at x 180; with a fraction of 9/16 and a size hint
// of 600 it is cut to 450 high and starts at y 350. A dialog keeps 24 pixels free on every side,
// and takes its height from heightForWidth() unless that is not positive, as for content whose
// height does not depend on its width.
void ModalOverlay::placeCard()
{
    const QRect area = rect();
    const int margin = 24;
    if (m_options.kind == Kind::sheet) {
        const int width = std::min(area.width(), 640);
        const int maxHeight = int(area.height() * m_options.maxHeightFraction);
        const int height = std::min(m_card->sizeHint().height(), maxHeight);
        m_card->setGeometry((area.width() - width) / 2, area.height() - height, width, height);
    } else {
        const int width = std::min(std::max(m_card->sizeHint().width(), m_options.preferredWidth),
                                   area.width() - 2 * margin);
        const int height = std::min(m_card->heightForWidth(width) > 0 ? m_card->heightForWidth(width)
                                                                       : m_card->sizeHint().height(),
                                    area.height() - 2 * margin);
        m_card->setGeometry((area.width() - width) / 2, (area.height() - height) / 2, width, height);
    }
}

void ModalOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), currentTheme().barrier);
}

void ModalOverlay::mousePressEvent(QMouseEvent *event)
{
    if (m_options.barrierDismissible && !m_card->geometry().contains(event->position().toPoint()))
        leave();
    event->accept();
}

void ModalOverlay::leave()
{
    // The parent asks to leave: the screen may refuse (unsaved changes).
    if (m_screen)
        m_screen->goBack();
    else
        closeOverlay();
}

void ModalOverlay::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        leave();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Qt passes a Tab up from the focused child to here. True is returned even with nothing to focus,
// or Tab would leave the overlay. Focus outside the chain goes to the first entry; with three
// entries, stepping back from 0 gives (0 + 2) % 3 = 2.
bool ModalOverlay::focusNextPrevChild(bool next)
{
    // Tab moves among the card's widgets only.
    QList<QWidget *> chain;
    for (QWidget *w : m_card->findChildren<QWidget *>())
        if (w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            chain.append(w);
    if (chain.isEmpty())
        return true;
    const qsizetype at = chain.indexOf(QApplication::focusWidget());
    const qsizetype n = chain.size();
    const qsizetype to = at < 0 ? 0 : (at + (next ? 1 : n - 1)) % n;
    chain[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}
