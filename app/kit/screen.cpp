#include "app/kit/screen.h"

#include <QKeyEvent>

Screen::Screen(QWidget *parent)
    : Component(parent)
{
}

Screen::~Screen()
{
    // Whoever waits for this screen hears of it, even when its window goes.
    if (!m_finished) {
        m_finished = true;
        Q_EMIT finished(QVariant());
    }
}

void Screen::close(const QVariant &result)
{
    if (m_finished)
        return;
    m_finished = true;
    Q_EMIT finished(result);
}

void Screen::goBack()
{
    if (!m_finished)
        onBack();
}

void Screen::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && presentation() == Presentation::page) {
        goBack();
        event->accept();
        return;
    }
    Component::keyPressEvent(event);
}
