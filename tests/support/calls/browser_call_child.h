#pragma once

#include "tests/support/browser/browser_peer.h"
#include "tests/support/family/live_session_player.h"
#include "tests/support/peer/signalling_relay.h"

#include <QObject>
#include <QString>

// The child's device of a call as headless Chromium: the child page answers
// the parent's offer (sending its fake camera) through a relay, behind the
// double's live-session player.
class BrowserCallChild : public QObject {
    Q_OBJECT
public:
    explicit BrowserCallChild(LiveSessionPlayer &player, QObject *parent = nullptr);

    // False (with failure()) when Chromium cannot run here.
    bool start();
    QString failure() const { return m_browser.failure(); }
    QString connectionState() const { return m_connection; }
    void kill() { m_browser.kill(); }

private:
    LiveSessionPlayer &m_player;
    peer::SignallingRelay m_relay;
    browser::BrowserPeer m_browser;
    QString m_connection;
};
