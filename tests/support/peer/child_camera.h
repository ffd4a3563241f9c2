#pragma once

#include <qcoro/qcorotask.h>

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>

namespace webrtc {
class PeerConnection;
}

namespace peer {

class ChildPeer;

// How the child's camera answers: its picture and microphone, and what it
// says on the "cam" channel once it opens.
struct CameraChildOptions {
    bool sendVideo = true;    // the test picture on the offered video
    bool sendAudio = true;    // the test tone as the child's microphone
    int cameras = 1;          // "cameras" in the first message; 0 leaves it out
    QString facing = QStringLiteral("back"); // "facing" in the first message; empty leaves it out
    bool answerAudio = true;  // {"audio": x} answers the parent's {"audio": x}
    bool answerOffer = true;  // false: takes the offer and never answers
};

// Plays the child's camera on a ChildPeer: its answer carries the picture
// and the microphone, and the "cam" channel talks as a child program does.
// Every message stays recorded on the ChildPeer (texts("cam")).
class CameraChild : public QObject {
    Q_OBJECT
public:
    CameraChild(ChildPeer &child, CameraChildOptions options);

    // Sends one message on "cam" (a cue of the test); false when not open.
    bool say(const QJsonObject &message);

private:
    QPointer<ChildPeer> m_child;
    CameraChildOptions m_options;
};

// Plays the child's end of a talk session: records the parent's messages
// and, on cue, says {"mic": on} on the "talk" channel.
class TalkChild : public QObject {
    Q_OBJECT
public:
    explicit TalkChild(ChildPeer &child);

    bool sayMic(bool on);
    bool sayText(const QString &text);

private:
    QPointer<ChildPeer> m_child;
};

// Audio RTP packets that reached this connection so far.
QCoro::Task<qint64> receivedAudioPackets(webrtc::PeerConnection *connection);

} // namespace peer
