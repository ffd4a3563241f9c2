#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

class SignedInSession;
struct GroupCallEvent;

namespace webrtc {
class MediaEngine;
}

// Opens the incoming group call screen for each fresh "gcall" ring of a
// family group; a group not in the list yet makes the groups load once
// more. The same call again while its screen is shown opens nothing. Lives
// as long as the home screen it was made for.
class GroupRingListener : public QObject {
    Q_OBJECT
public:
    GroupRingListener(SignedInSession &session, std::function<webrtc::MediaEngine &()> engine, QWidget *home);

    void onRing(const GroupCallEvent &event);

private:
    static QCoro::Task<> openRing(GroupRingListener *listener, QString groupId, QString callId, bool video, QString by);

    SignedInSession &m_session;
    std::function<webrtc::MediaEngine &()> m_engine;
    QPointer<QWidget> m_home;
    std::optional<QString> m_shownId;
};
