#include "app/account/local_lock_cover.h"

#include "app/account/local_lock_controller.h"
#include "app/account/lock_gate_state.h"
#include "app/account/lock_screen.h"
#include "app/account/periodic_timer.h"
#include "app/account/pin_setup_screen.h"
#include "app/l10n/current_catalogue.h"
#include "app/kit/confirm_dialog.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/navigator.h"
#include "app/kit/root_application.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// What the lock shows while the settings load: the page's background.
class EmptyLockPage : public Screen
{
public:
    EmptyLockPage() { setObjectName(QStringLiteral("lockLoadingPage")); }

protected:
    void setupContent() override
    {
        body()->setProperty("kind", "page");
        body()->setAttribute(Qt::WA_StyledBackground);
    }
};

QCoro::Task<bool> confirmForgotPin(Navigator *host)
{
    const S &texts = currentTexts();
    auto *dialog = new ConfirmDialogContent(texts.pinForgot(), texts.pinForgotExplainer(), texts.pinResetAndSignOut());
    dialog->setObjectName(QStringLiteral("forgotPinDialog"));
    const QVariant result = co_await showDialogOver(host, dialog);
    const bool confirmed = resultIsTrue(result);
    co_return confirmed;
}

bool isPointerActivity(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::Wheel
           || type == QEvent::TouchBegin;
}

} // namespace

LocalLockCover::LocalLockCover(RootApplication *root, LocalLockController *controller, Options options)
    : QWidget(root)
    , m_root(root)
    , m_content(root->navigator())
    , m_controller(controller)
    , m_navigator(new Navigator(this))
{
    setObjectName(QStringLiteral("localLockCover"));
    setAttribute(Qt::WA_StyledBackground);
    setProperty("kind", "page");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_navigator);

    LockGateState::Hooks hooks;
    hooks.closeRoutes = [] {
        // The cover hides the pages, dialogs and sheets and gives them back
        // on unlock (a call or what was typed into a dialog is not lost);
        // open menus are windows of their own, above any cover: they close.
        for (int open = 0; QApplication::activePopupWidget() && open < 16; ++open)
            QApplication::activePopupWidget()->close();
    };
    // After the current event, so the owner may delete this cover in it.
    hooks.signOut = [signOut = std::move(options.signOut)] {
        if (signOut)
            QTimer::singleShot(0, qApp, signOut);
    };
    m_gate = new LockGateState(controller, options.accountId, std::move(hooks), options.clock,
                               std::move(options.idleTimer), this);
    connect(m_gate, &LockGateState::changed, this, &LocalLockCover::showView);

    setGeometry(root->rect());
    root->installEventFilter(this);
    qApp->installEventFilter(this);
    showView();
    m_gate->startLockGate();
}

LocalLockCover::~LocalLockCover()
{
    qApp->removeEventFilter(this);
    // The content is the root's again.
    if (m_content)
        m_content->show();
}

void LocalLockCover::showView()
{
    const LockGateView view = m_gate->view();
    Navigator *content = m_content;
    if (view == LockGateView::content) {
        m_shownView = int(view);
        m_shownLabel.reset();
        hide();
        // The lock's page and dialogs go: nothing of them stays behind.
        m_navigator->popToFirst();
        while (Screen *page = m_navigator->top())
            page->close();
        if (content) {
            content->show();
            content->restoreFocus();
        }
        return;
    }
    if (content)
        content->hide();
    // Whatever else floats over the root (a snack bar) goes too.
    for (QWidget *other : parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (other != this && other != content && other->isVisible())
            other->hide();
    setGeometry(parentWidget()->rect());
    show();
    raise();
    const std::optional<QString> label = m_gate->systemAuthButtonLabel();
    if (m_shownView == int(view) && m_shownLabel == label && m_navigator->top())
        return;
    m_shownView = int(view);
    m_shownLabel = label;
    Screen *previous = m_navigator->top();
    QPointer<LockGateState> gate = m_gate;
    switch (view) {
    case LockGateView::empty:
        m_navigator->push(new EmptyLockPage);
        break;
    case LockGateView::pinSetup:
        m_navigator->push(new PinSetupScreen(m_controller, [gate] {
            if (gate)
                gate->unlockAppLock();
        }, false));
        break;
    case LockGateView::lockScreen:
        m_navigator->push(new LockScreen(m_controller, label, {[gate] {
                                                                    if (gate)
                                                                        gate->unlockAppLock();
                                                                },
                                                                [gate] {
                                                                    if (gate)
                                                                        gate->tryBiometricUnlock();
                                                                },
                                                                [this] { forgotPin(); }}));
        break;
    case LockGateView::content:
        break;
    }
    if (previous)
        previous->close();
}

QCoro::Task<void> LocalLockCover::forgotPin()
{
    Navigator *host = m_navigator;
    // The dialog lives on the lock's navigator and goes with it.
    co_await m_gate->forgotPin([host] { return confirmForgotPin(host); });
}

bool LocalLockCover::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_root && event->type() == QEvent::Resize) {
        setGeometry(m_root->rect());
    } else if (event->type() == QEvent::Show && isVisible() && watched != this && watched->isWidgetType()
               && watched->parent() == m_root && watched != m_content) {
        // Something shown over the root while it is covered (a snack bar
        // with family data): it stays hidden.
        auto *widget = static_cast<QWidget *>(watched);
        QTimer::singleShot(0, widget, [widget, self = QPointer<LocalLockCover>(this)] {
            if (self && self->isVisible())
                widget->hide();
        });
        raise();
    } else if (isPointerActivity(event->type()) && isVisible() == false && watched->isWidgetType()) {
        // Activity over the content, which still receives the event.
        auto *widget = static_cast<QWidget *>(watched);
        if (m_root && (widget == m_root || m_root->isAncestorOf(widget)))
            m_gate->recordActivity();
    }
    return QWidget::eventFilter(watched, event);
}

LocalLockCover *installLocalLock(RootApplication *root, LocalLockController *controller,
                                 LocalLockCover::Options options)
{
    return new LocalLockCover(root, controller, std::move(options));
}
