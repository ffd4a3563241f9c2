#include "app/kit/component.h"

#include <QEvent>
#include <QTimer>
#include <QVBoxLayout>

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
    QWidget *old = m_body;
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("componentBody"));
    setupContent();
    apply();
    // Components placed inside are built now too, so the whole content
    // exists as soon as this one does.
    for (Component *inner : m_body->findChildren<Component *>())
        inner->ensureBuilt();
    if (old) {
        // Keep the focus inside the component when it was there.
        const bool hadFocus = old->isAncestorOf(QWidget::focusWidget());
        delete layout()->replaceWidget(old, m_body);
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
        if (hadFocus)
            m_body->setFocus();
    } else {
        layout()->addWidget(m_body);
    }
    if (isVisible())
        m_body->show();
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
    if (event->type() == QEvent::LanguageChange && m_built)
        rebuild();
    QWidget::changeEvent(event);
}
