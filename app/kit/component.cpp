#include "app/kit/component.h"

#include "app/l10n/language_sync.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QVBoxLayout>

namespace {
// The re-texting pass of the last build.
constexpr char kBuiltInPass[] = "tlmBuiltInPass";
} // namespace

Component::Component(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void Component::ensureBuilt()
{
    if (!m_built)
        rebuild();
}

void Component::rebuild()
{
    m_built = true;
    m_rebuildScheduled = false;
    setProperty(kBuiltInPass, currentRebuildPass());
    // The old content leaves the component before the new one is built, so
    // a lookup among the component's children during setupContent() and
    // apply() finds only the new widgets; it is deleted later, which keeps
    // a handler running inside it safe.
    QWidget *old = m_body;
    bool hadFocus = false;
    // A widget kept across builds (a text field the new content takes over)
    // gets its focus back.
    QPointer<QWidget> focused = QApplication::focusWidget();
    if (old) {
        hadFocus = old->isAncestorOf(focused);
        layout()->removeWidget(old);
        old->hide();
        old->setParent(nullptr);
        markDiscardedContent(old);
        old->deleteLater();
    }
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("componentBody"));
    setupContent();
    apply();
    // Components placed inside are built now too, so the whole content
    // exists as soon as this one does.
    for (Component *inner : m_body->findChildren<Component *>())
        inner->ensureBuilt();
    layout()->addWidget(m_body);
    if (isVisible())
        m_body->show();
    // Keep the focus inside the component when it was there.
    if (hadFocus && focused && m_body->isAncestorOf(focused) && focused->isVisible())
        focused->setFocus(Qt::OtherFocusReason);
    else if (hadFocus)
        m_body->setFocus();
}

void Component::refresh()
{
    if (m_built)
        apply();
}

void Component::scheduleRebuild()
{
    if (m_rebuildScheduled)
        return;
    m_rebuildScheduled = true;
    QTimer::singleShot(0, this, [this] {
        if (m_rebuildScheduled)
            rebuild();
    });
}

void Component::showEvent(QShowEvent *event)
{
    ensureBuilt();
    QWidget::showEvent(event);
}

void Component::changeEvent(QEvent *event)
{
    // The event goes on to the children of the new content too; what was
    // built in this very pass reads the new texts already.
    if (event->type() == QEvent::LanguageChange && m_built && !m_keepsContentOnLanguageChange) {
        const quint64 pass = currentRebuildPass();
        if (pass == 0 || property(kBuiltInPass).toULongLong() != pass)
            rebuild();
    }
    QWidget::changeEvent(event);
}
