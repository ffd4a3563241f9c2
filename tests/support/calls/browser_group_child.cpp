/*
 * Lets a Chromium page take part in a group call. takeSignal() flattens the app's nested signals
 * into relay messages, and the constructor's handler nests the page's replies again and emits them
 * through signalOut. start() launches the page once that wiring exists.
 */
#include "tests/support/calls/browser_group_child.h"

BrowserGroupChild::BrowserGroupChild(QString peerId, QString name, QObject *parent)
    : GroupCallParticipant(std::move(peerId), std::move(name), parent)
{
    m_relay.send({{"op", "video"}, {"send", true}});
    connect(&m_relay, &peer::SignallingRelay::message, this, [this](const QJsonObject &m) {
        const QString op = m.value("op").toString();
        if (op == QLatin1String("answer")) {
            Q_EMIT signalOut({{"sdp", QJsonObject{{"type", "answer"}, {"sdp", m.value("sdp")}}}});
        } else if (op == QLatin1String("candidate") && !m.value("candidate").toString().isEmpty()) {
            Q_EMIT signalOut({{"ice", QJsonObject{{"candidate", m.value("candidate")},
                                                  {"sdpMid", m.value("sdpMid")},
                                                  {"sdpMLineIndex", m.value("sdpMLineIndex")}}}});
        } else if (op == QLatin1String("connection")) {
            m_connection = m.value("state").toString();
        }
    });
}

bool BrowserGroupChild::start()
{
    return m_browser.start(m_relay.url());
}

void BrowserGroupChild::takeSignal(const QJsonObject &data)
{
    const QJsonObject sdp = data.value("sdp").toObject();
    // A signal without "sdp" gives an empty object here and fails this test. The "ice" check below
    // is separate, because one signal may carry both; the offer then goes first.
    if (sdp.value("type") == QLatin1String("offer"))
        m_relay.send({{"op", "offer"}, {"sdp", sdp.value("sdp")}});
    if (data.value("ice").isObject()) {
        QJsonObject m = data.value("ice").toObject();
        m.insert("op", "candidate");
        m_relay.send(m);
    }
}
