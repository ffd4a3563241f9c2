/*
 * Shows a ring from a child's device and carries out the parent's choice. The ring id ties
 * everything together: it selects the "end" event that closes the screen, goes out in the decline
 * frame and is handed to the call screen on answering. Declining sends and closes, while answering
 * first claims the ring, then ends running calls, closes this screen and pushes the call in its
 * place.
 */
#include "app/calls/incoming_call_screen.h"

#include "app/calls/call_screen.h"
#include "app/calls/call_texts.h"
#include "app/calls/call_timings.h"
#include "app/calls/call_widgets.h"
#include "app/calls/ringtone.h"
#include "app/calls/running_calls.h"
#include "app/kit/app_theme.h"
#include "app/kit/navigator.h"
#include "app/service/detached_task.h"
#include "app/service/family_realtime_channel.h"
#include "app/service/live_frame_sender.h"
#include "app/service/open_screen_registry.h"
#include "app/service/realtime_events.h"
#include "app/service/signed_in_session.h"

#include <QLabel>
#include <QVBoxLayout>

IncomingCallScreen::IncomingCallScreen(SignedInSession &session, webrtc::MediaEngine &engine, ChildDevice device,
                                       QString ringId, bool video, QWidget *parent)
    : RingingScreen(session, parent), m_engine(engine), m_device(std::move(device)), m_ringId(std::move(ringId)),
      m_video(video)
{
    setObjectName(QStringLiteral("incomingCallScreen"));
    connect(&session.channel(), &FamilyRealtimeChannel::dial, this, [this](const DialEvent &e) {
        // The channel's dial events are not limited to this ring, so the id must match too;
        // otherwise the end of another ring would close this screen.
        if (e.op == QLatin1String("end") && e.ringId == m_ringId)
            closeScreenOnce();
    });
}

IncomingCallScreen::~IncomingCallScreen() = default;

void IncomingCallScreen::decline()
{
    // Every press sends its frame; the screen does not wait for it.
    const OutgoingLiveFrame frame{.t = QStringLiteral("dial"), .op = QStringLiteral("decline"), .deviceId = m_device.id,
                                  .id = m_ringId};
    startDetached(sendLiveFrame(m_session.channel(), m_session.store(), frame));
    closeScreenOnce();
}

void IncomingCallScreen::answer(bool video)
{
    // When the claim is refused nothing else happens: no running call is ended and no second call
    // screen is made.
    if (!claimForAnswer())
        return;
    // Looked up before close(), while this screen is still in its place among the widgets. Members
    // are read after close() as well, so closing must not destroy the object on the spot.
    Navigator *navigator = Navigator::of(this);
    endRunningCalls(this);
    close();
    // Passes on the parent's choice, not m_video, so a video ring can be answered with audio only.
    auto *call = new CallScreen(m_session, m_engine, m_device, video, true, m_ringId);
    Navigator::DeviceScope scope(m_device.id);
    if (navigator)
        navigator->pushOverAll(call);
    else if (rootNavigator())
        rootNavigator()->pushOverAll(call);
    else
        delete call;
}

void IncomingCallScreen::setupContent()
{
    const QString child = screenDeviceName(m_device);
    auto *column = new QVBoxLayout(body());
    column->setContentsMargins(24, 24, 24, 48);
    column->setSpacing(12);
    // This stretch of 1 and the later one of 2 share the spare height: of 300 spare pixels, about
    // 100 go above the avatar and 200 below the kind line.
    column->addStretch(1);
    column->addWidget(callAvatar(child, body()), 0, Qt::AlignHCenter);
    auto *calling = new QLabel(incomingCallText(QStringLiteral("calling"), {{QStringLiteral("child"), child}}), body());
    calling->setObjectName(QStringLiteral("incoming.calling"));
    calling->setAlignment(Qt::AlignHCenter);
    calling->setWordWrap(true);
    setStyleRole(calling, QStringLiteral("callName"));
    column->addWidget(calling);
    auto *kind = new QLabel(incomingCallText(m_video ? QStringLiteral("video") : QStringLiteral("audio")) + QStringLiteral(" · ")
                                + incomingCallText(QStringLiteral("from"), {{QStringLiteral("device"), m_device.name}}),
                            body());
    kind->setObjectName(QStringLiteral("incoming.kind"));
    kind->setAlignment(Qt::AlignHCenter);
    setStyleRole(kind, QStringLiteral("callText dim"));
    column->addWidget(kind);
    column->addStretch(2);

    // Only the last label depends on the ring: it names audio for a video ring, where it has to
    // differ from the video answer, and is the plain answer text otherwise.
    const AnswerLabels labels{incomingCallText(QStringLiteral("decline")),
                              incomingCallText(QStringLiteral("answerVideo")),
                              incomingCallText(m_video ? QStringLiteral("answerAudio") : QStringLiteral("answer"))};
    addAnswerRow(column, QStringLiteral("incoming"), m_video, labels, [this] { decline(); },
                 [this](bool video) { answer(video); });
}
