/*
 * Translates signalling between a live-session player and a page in headless Chromium, in both
 * directions. The constructor does the wiring: a started session of the device sets the current
 * session id, the player's offers and candidates for that id go to the relay as flat "op"
 * messages, and the page's answers and candidates go back in the player's nested form. The page's
 * other reports only update the recorded state that the getters read. That state belongs to one
 * session and is emptied when the next one starts.
 */
#include "tests/support/browser/browser_live_child.h"

BrowserLiveChild::BrowserLiveChild(LiveSessionPlayer &player, const QString &deviceId, QObject *parent)
    : QObject(parent), m_player(player), m_deviceId(deviceId)
{
    // Registers the device as played from outside; the destructor takes this back through the same
    // reference, so the player must outlive this object.
    player.setExternalChild(deviceId);
    m_relay.send({{"op", "video"}, {"send", true}, {"screen", true}});
    connect(&player, &LiveSessionPlayer::sessionStarted, this, [this](const QString &sid) {
        const LiveSessionPlayer::Session *s = m_player.session(sid);
        if (!s || s->deviceId != m_deviceId)
            return;
        // A new session of the device: the page starts from a new connection.
        m_sid = sid;
        m_connection.clear();
        m_offers = 0;
        m_texts.clear();
        m_channels.clear();
        m_relay.send({{"op", "reset"}});
    });
    connect(&player, &LiveSessionPlayer::childSignal, this, [this](const QString &sid, const QJsonObject &data) {
        // Signals of other devices or of an earlier session must not reach the page's present
        // connection.
        if (sid != m_sid)
            return;
        // A missing key reads as an empty object, so a signal may carry a description, a candidate
        // or both, and each part is handled on its own.
        const QJsonObject sdp = data.value("sdp").toObject();
        if (sdp.value("type") == QLatin1String("offer")) {
            // Counts every offer, so a renegotiation within one session raises it to 2.
            ++m_offers;
            m_relay.send({{"op", "offer"}, {"sdp", sdp.value("sdp")}});
        }
        const QJsonObject ice = data.value("ice").toObject();
        if (!ice.isEmpty()) {
            QJsonObject m = ice;
            m.insert("op", "candidate");
            m_relay.send(m);
        }
    });
    connect(&m_relay, &peer::SignallingRelay::message, this, [this](const QJsonObject &m) {
        const QString op = m.value("op").toString();
        if (op == QLatin1String("answer")) {
            // The page sends the description as plain text in "sdp"; the player's form wraps it in
            // an object with its type, the shape in which the offer came.
            m_player.sendSignal(m_sid, {{"sdp", QJsonObject{{"type", "answer"}, {"sdp", m.value("sdp")}}}});
        } else if (op == QLatin1String("candidate") && !m.value("candidate").toString().isEmpty()) {
            // An empty candidate only marks the end of gathering in WebRTC, so it is not passed
            // on.
            m_player.sendSignal(m_sid, {{"ice", QJsonObject{{"candidate", m.value("candidate")},
                                                            {"sdpMid", m.value("sdpMid")},
                                                            {"sdpMLineIndex", m.value("sdpMLineIndex")}}}});
        } else if (op == QLatin1String("connection")) {
            m_connection = m.value("state").toString();
        } else if (op == QLatin1String("channel")) {
            // Keeps just the latest state per label, while the texts below pile up in the order of
            // arrival.
            m_channels.insert(m.value("label").toString(), m.value("state").toString());
        } else if (op == QLatin1String("text")) {
            m_texts[m.value("label").toString()] << m.value("text").toString();
        }
    });
}

BrowserLiveChild::~BrowserLiveChild()
{
    m_player.setExternalChild(m_deviceId, false);
}

bool BrowserLiveChild::start()
{
    return m_browser.start(m_relay.url());
}

void BrowserLiveChild::sendText(const QString &label, const QString &text)
{
    m_relay.send({{"op", "text"}, {"label", label}, {"text", text}});
}

void BrowserLiveChild::closeConnection()
{
    m_relay.send({{"op", "close"}});
}
