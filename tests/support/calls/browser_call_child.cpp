/*
 * Bridges a live-session player and a Chromium page through a signalling relay. The player's
 * offers and candidates become relay messages marked by "op"; the page's answer and candidates go
 * back as player calls. The constructor does all the wiring, so it is in place before start()
 * launches the page with the relay's address.
 */
#include "tests/support/calls/browser_call_child.h"

BrowserCallChild::BrowserCallChild(LiveSessionPlayer &player, QObject *parent) : QObject(parent), m_player(player)
{
    m_relay.send({{"op", "video"}, {"send", true}});
    connect(&player, &LiveSessionPlayer::offerArrived, this,
            [this](const QString &sdp) { m_relay.send({{"op", "offer"}, {"sdp", sdp}}); });
    connect(&player, &LiveSessionPlayer::candidateArrived, this, [this](const QJsonObject &ice) {
        QJsonObject m = ice;
        m.insert("op", "candidate");
        m_relay.send(m);
    });
    connect(&m_relay, &peer::SignallingRelay::message, this, [this](const QJsonObject &m) {
        const QString op = m.value("op").toString();
        if (op == QLatin1String("answer")) {
            // An empty candidate, WebRTC's mark for the end of gathering, matches no branch and is
            // dropped.
            m_player.sendAnswer(m.value("sdp").toString());
        } else if (op == QLatin1String("candidate") && !m.value("candidate").toString().isEmpty()) {
            m_player.sendCandidate({{"candidate", m.value("candidate")},
                                    {"sdpMid", m.value("sdpMid")},
                                    {"sdpMLineIndex", m.value("sdpMLineIndex")}});
        } else if (op == QLatin1String("connection")) {
            m_connection = m.value("state").toString();
        }
    });
}

bool BrowserCallChild::start()
{
    return m_browser.start(m_relay.url());
}
