#pragma once

#include "tests/support/browser/browser_peer.h"
#include "tests/support/calls/group_call_double.h"
#include "tests/support/peer/signalling_relay.h"

// A child's device in a group call as headless Chromium: the child page
// answers the app's offer with its fake camera. It only answers (the page
// makes no offers), so it stands among those in the call before the app.
class BrowserGroupChild : public GroupCallParticipant {
    Q_OBJECT
public:
    BrowserGroupChild(QString peerId, QString name, QObject *parent = nullptr);

    // False (with failure()) when Chromium cannot run here.
    bool start();
    QString failure() const { return m_browser.failure(); }
    QString connectionState() const { return m_connection; }

    void takeSignal(const QJsonObject &data) override;
    void offer() override {}

private:
    peer::SignallingRelay m_relay;
    browser::BrowserPeer m_browser;
    QString m_connection;
};
