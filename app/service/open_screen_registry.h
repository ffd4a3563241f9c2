#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

// The call and live-session screens a signed-in user has open. Each screen
// still owns the session controller it made and tears it down when it
// closes; the registry only lets sign-out close them all, newest first.
// A screen that goes away on its own leaves the registry by itself.
class OpenScreenRegistry : public QObject {
    Q_OBJECT
public:
    explicit OpenScreenRegistry(QObject *parent = nullptr);
    ~OpenScreenRegistry() override;

    // `close` closes `screen` (which then runs its own teardown once).
    void add(QObject *screen, std::function<void()> close);
    void remove(QObject *screen);
    // Closes every registered screen, newest first; afterwards the registry
    // takes no more screens: one added later is closed at once.
    void closeAll();

    qsizetype size() const;

private:
    struct Entry {
        QPointer<QObject> screen;
        std::function<void()> close;
    };
    QList<Entry> m_entries;
    bool m_closed = false;
};
