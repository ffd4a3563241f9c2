#pragma once

#include "tests/support/browser/browser_peer.h"
#include "tests/support/live/live_session_player.h"
#include "tests/support/peer/signalling_relay.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

// The child's computer in remote-control sessions as headless Chromium: for
// every session of the device the child page answers the parent's offer
// with a drawn 1280 x 720 desktop as its picture, through a relay, behind
// the double's live-session player. What the parent sends on its channels
// comes back as the page's reports; the page can send on them too.
class BrowserLiveChild : public QObject {
    Q_OBJECT
public:
    BrowserLiveChild(LiveSessionPlayer &player, const QString &deviceId, QObject *parent = nullptr);
    ~BrowserLiveChild() override;

    // False (with failure()) when Chromium cannot run here.
    bool start();
    QString failure() const { return m_browser.failure(); }
    void kill() { m_browser.kill(); }

    // The page's connection state as it last reported it ("connected", ...).
    QString connectionState() const { return m_connection; }
    // Offers the page was given in the current session.
    int offers() const { return m_offers; }
    // Texts the parent sent on a channel, as the page received them.
    QStringList texts(const QString &label) const { return m_texts.value(label); }
    QString channelState(const QString &label) const { return m_channels.value(label); }
    // The page sends on one of the parent's channels.
    void sendText(const QString &label, const QString &text);
    // The page closes its connection (the child side goes away).
    void closeConnection();

private:
    LiveSessionPlayer &m_player;
    QString m_deviceId;
    QString m_sid;
    peer::SignallingRelay m_relay;
    browser::BrowserPeer m_browser;
    QString m_connection;
    int m_offers = 0;
    QHash<QString, QStringList> m_texts;
    QHash<QString, QString> m_channels;
};
