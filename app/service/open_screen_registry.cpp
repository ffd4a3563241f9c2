#include "app/service/open_screen_registry.h"

OpenScreenRegistry::OpenScreenRegistry(QObject *parent)
    : QObject(parent)
{
}

OpenScreenRegistry::~OpenScreenRegistry() = default;

void OpenScreenRegistry::add(QObject *screen, std::function<void()> close)
{
    if (!screen || !close)
        return;
    if (m_closed) {
        close();
        return;
    }
    remove(screen);
    m_entries.append({screen, std::move(close)});
    connect(screen, &QObject::destroyed, this, [this, screen] { remove(screen); });
}

void OpenScreenRegistry::remove(QObject *screen)
{
    m_entries.removeIf([screen](const Entry &e) { return !e.screen || e.screen == screen; });
}

void OpenScreenRegistry::closeAll()
{
    m_closed = true;
    // A screen's close may close or open others: work from a copy.
    const QList<Entry> entries = std::exchange(m_entries, {});
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
        if (it->screen)
            it->close();
    }
}

qsizetype OpenScreenRegistry::size() const
{
    qsizetype n = 0;
    for (const Entry &e : m_entries)
        n += e.screen ? 1 : 0;
    return n;
}
