#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class SignedInSession;
class Screen;
struct DialEvent;

namespace webrtc {
class MediaEngine;
}

// A ring counts while it is at most 60 s old (by its "at"); a ring without
// a readable time, or from the future, counts too.
bool isFreshRing(const std::optional<QDateTime> &at, const QDateTime &now);

// Opens the incoming-call screen for each fresh ring of a child's device
// in the device list; the same ring again while its screen is shown opens
// nothing. Lives as long as the home screen it was made for.
class RingListener : public QObject {
    Q_OBJECT
public:
    RingListener(SignedInSession &session, std::function<webrtc::MediaEngine &()> engine, QWidget *home);

    void onRing(const DialEvent &event);

private:
    SignedInSession &m_session;
    std::function<webrtc::MediaEngine &()> m_engine;
    QPointer<QWidget> m_home;
    std::optional<QString> m_lastId;
};
