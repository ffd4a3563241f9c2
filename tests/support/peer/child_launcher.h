#pragma once

#include <QString>
#include <QUrl>

namespace peer {

// Starts a child peer in its own process, connected to a signalling relay,
// and ends it the ways a real device goes away.
class ChildLauncher {
public:
    virtual ~ChildLauncher() = default;
    // False (with failure()) when the child program cannot run here.
    virtual bool start(const QUrl &relay) = 0;
    virtual QString failure() const = 0;
    // The process dies at once: nothing more is sent. Does not wait for
    // it to end (the caller's event loop keeps running); the destructor does.
    virtual void kill() = 0;
    // The process stops but keeps its sockets: the network is gone.
    virtual void freeze() = 0;
};

} // namespace peer
