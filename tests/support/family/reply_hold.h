#pragma once

#include <QObject>

#include <functional>

// Keeps a reply of the double from going out until a test releases it.
// `onRelease` runs first, so what the reply stands for (a stored policy)
// happens at the moment of the answer, as a slow service would do it.
class ReplyHold : public QObject {
    Q_OBJECT
public:
    std::function<void()> onRelease;

    bool isReleased() const { return m_released; }
    void release()
    {
        if (m_released)
            return;
        m_released = true;
        if (onRelease)
            onRelease();
        Q_EMIT released();
    }

Q_SIGNALS:
    void released();

private:
    bool m_released = false;
};
