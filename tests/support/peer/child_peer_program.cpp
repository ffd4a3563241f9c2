// The child-peer program: a ChildPeer of this media layer in its own
// process, signalling through a relay (see remote_child.h for the messages).
// Usage: tlm_child_peer <relay url> [peer loss timeout ms]
#include "platform/webrtc/webrtc_error.h"
#include "tests/support/peer/bulk_sender.h"
#include "tests/support/peer/child_peer.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWebSocket>

using namespace webrtc;

// Everything is wired before relay.open(), so no message can arrive without a handler, and the
// work then runs from signals inside app.exec(). Messages from the relay become calls on `child`;
// its signals go back as JSON objects with an "op". Returns 2 when no relay URL is given.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    MediaEngine engine(argc > 2 ? peer::testEngineOptions(QByteArray(argv[2]).toInt()) : peer::testEngineOptions());
    peer::ChildPeer child(engine);
    // Declared after `child`, so it is destroyed first: it is the context of the connections
    // below, and they are gone by the time the ChildPeer destructor closes its connection.
    QWebSocket relay;
    const auto send = [&relay](const QJsonObject &m) {
        relay.sendTextMessage(QString::fromUtf8(QJsonDocument(m).toJson(QJsonDocument::Compact)));
    };
    const auto op = [](const char *name) { return qMakePair(QStringLiteral("op"), QJsonValue(QLatin1String(name))); };

    QObject::connect(&child, &peer::ChildPeer::answerReady, &relay, [&](const SessionDescription &answer) {
        send({op("answer"), {QStringLiteral("sdp"), answer.sdp}});
    });
    QObject::connect(&child, &peer::ChildPeer::candidateReady, &relay, [&](const IceCandidate &c) {
        send({op("candidate"), {QStringLiteral("candidate"), c.candidate},
              {QStringLiteral("sdpMid"), c.sdpMid.value_or(QString())},
              {QStringLiteral("sdpMLineIndex"), c.sdpMLineIndex.value_or(0)}});
    });
    QObject::connect(child.connection(), &PeerConnection::connectionStateChanged, &relay,
                     [&](PeerConnectionState s) { send({op("connection"), {QStringLiteral("state"), stateName(s)}}); });
    const auto watch = [&](DataChannel *channel) {
        // Copied into the handlers, which outlive this call; `send` and `op` can be captured by
        // reference because they last until main() returns.
        const QString label = channel->label();
        QObject::connect(channel, &DataChannel::stateChanged, &relay, [&, label](DataChannelState s) {
            send({op("channel"), {QStringLiteral("label"), label}, {QStringLiteral("state"), stateName(s)}});
        });
        QObject::connect(channel, &DataChannel::textMessage, &relay, [&, label](const QString &text) {
            send({op("text"), {QStringLiteral("label"), label}, {QStringLiteral("text"), text}});
        });
        // stateChanged reports only changes, so a channel that is already open when it is watched
        // needs its state sent here, or the parent would not hear of it.
        if (channel->state() == DataChannelState::Open)
            send({op("channel"), {QStringLiteral("label"), label}, {QStringLiteral("state"), stateName(channel->state())}});
    };
    QObject::connect(&child, &peer::ChildPeer::channelAccepted, &relay, watch);

    QObject::connect(&relay, &QWebSocket::textMessageReceived, &relay, [&](const QString &text) {
        // Text that is not a JSON object gives an empty object, so `what` is empty and no branch
        // matches; an unknown op is ignored the same way.
        const QJsonObject m = QJsonDocument::fromJson(text.toUtf8()).object();
        const QString what = m.value(QStringLiteral("op")).toString();
        const QString label = m.value(QStringLiteral("label")).toString();
        if (what == QLatin1String("offer")) {
            child.takeOffer({QStringLiteral("offer"), m.value(QStringLiteral("sdp")).toString()});
        } else if (what == QLatin1String("candidate")) {
            // The optionals stay unset when the message lacks the fields, which keeps "not given"
            // apart from an empty mid or index 0.
            IceCandidate c{m.value(QStringLiteral("candidate")).toString(), std::nullopt, std::nullopt};
            if (m.contains(QStringLiteral("sdpMid")))
                c.sdpMid = m.value(QStringLiteral("sdpMid")).toString();
            if (m.contains(QStringLiteral("sdpMLineIndex")))
                c.sdpMLineIndex = m.value(QStringLiteral("sdpMLineIndex")).toInt();
            child.takeCandidate(c);
        } else if (what == QLatin1String("video")) {
            child.setSendVideo(m.value(QStringLiteral("send")).toBool());
        } else if (what == QLatin1String("open")) {
            watch(child.openChannel(label));
        } else if (what == QLatin1String("text")) {
            if (DataChannel *channel = child.channel(label)) {
                try {
                    channel->sendText(m.value(QStringLiteral("text")).toString());
                } catch (const Error &e) {
                    send({op("error"), {QStringLiteral("message"), e.code()}});
                }
            }
        } else if (what == QLatin1String("bulk")) {
            if (DataChannel *channel = child.channel(label)) {
                // JSON numbers are read as doubles, exact for whole byte counts up to 2^53. The
                // relay socket is passed as the owner, and the handler below reads the sender's
                // totals when it finishes.
                auto *sender = new peer::BulkSender(channel, qint64(m.value(QStringLiteral("bytes")).toDouble()),
                                                    64 * 1024, 8 * 1024 * 1024, &relay);
                sender->setHashing(false);
                QObject::connect(sender, &peer::BulkSender::finished, &relay, [&, sender, label] {
                    send({op("bulkDone"), {QStringLiteral("label"), label}, {QStringLiteral("bytes"), double(sender->sent())},
                          {QStringLiteral("error"), sender->error()}});
                });
                sender->start();
            }
        } else if (what == QLatin1String("report")) {
            // Gives what has arrived so far without waiting, so a report asked for in the middle
            // of a transfer carries a partial count and hash.
            send({op("received"), {QStringLiteral("label"), label}, {QStringLiteral("bytes"), double(child.bytesReceived(label))},
                  {QStringLiteral("sha256"), QString::fromLatin1(child.sha256(label).toHex())}});
        } else if (what == QLatin1String("close")) {
            child.close();
        }
    });
    // Losing the relay is what ends the program; a "close" message only closes the peer connection
    // and leaves the process answering, for example to "report".
    QObject::connect(&relay, &QWebSocket::disconnected, &app, &QCoreApplication::quit);
    relay.open(QUrl(QString::fromLocal8Bit(argv[1])));
    return app.exec();
}
