/*
 * Shows a ring for a family group call and either declines it or joins the call. It works on its
 * own copy of the group and on the call id, which picks out the events that close the screen and
 * is passed on when declining or joining. Joining runs in a fixed order: claim the ring, find a
 * navigator, end running calls, close, then push the group call screen.
 */
#include "app/calls/incoming_group_call_screen.h"

#include "app/calls/call_timings.h"
#include "app/calls/call_widgets.h"
#include "app/calls/group_call_entry.h"
#include "app/calls/group_call_screen.h"
#include "app/calls/ringtone.h"
#include "app/calls/running_calls.h"
#include "app/family/family_groups_controller.h"
#include "app/kit/app_theme.h"
#include "app/kit/navigator.h"
#include "app/kit/screen_texts.h"
#include "app/service/detached_task.h"
#include "app/service/open_screen_registry.h"
#include "app/service/realtime_events.h"
#include "app/service/signed_in_session.h"

#include <QLabel>
#include <QVBoxLayout>

IncomingGroupCallScreen::IncomingGroupCallScreen(SignedInSession &session, webrtc::MediaEngine &engine, FamilyGroup group,
                                                 QString callId, bool video, QString caller, QWidget *parent)
    : RingingScreen(session, parent), m_engine(engine), m_group(std::move(group)), m_callId(std::move(callId)),
      m_video(video), m_caller(std::move(caller))
{
    setObjectName(QStringLiteral("incomingGroupCallScreen"));
    connect(&familyGroupsOf(session), &FamilyGroupsController::groupCallEvents, this, [this](const GroupCallEvent &e) {
        // Two different events end the ringing, "end" and "stop". The event's call id is optional,
        // and an empty one never equals m_callId, so an event without an id leaves the screen
        // open.
        if ((e.op == QLatin1String("end") || e.op == QLatin1String("stop")) && e.callId == m_callId)
            closeScreenOnce();
    });
}

IncomingGroupCallScreen::~IncomingGroupCallScreen() = default;

void IncomingGroupCallScreen::decline()
{
    // Every press sends its request; the screen does not wait for it.
    startDetached(declineGroupCall(familyGroupsOf(m_session), m_group, m_callId));
    closeScreenOnce();
}

void IncomingGroupCallScreen::answer(bool video)
{
    // Comes first because the steps after it cannot be undone: a refused claim must leave running
    // calls and this screen as they are.
    if (!claimForAnswer())
        return;
    Navigator *navigator = Navigator::of(this);
    // The fallback is settled before close(), so the push below does not depend on where this
    // screen sits once it is closed.
    if (!navigator)
        navigator = rootNavigator();
    endRunningCalls(this);
    close();
    // A named local, so that the scope lasts through both the making and the pushing of the new
    // screen.
    Navigator::DeviceScope scope{QString()};
    // The screen is created only when there is a navigator to receive it, so nothing is left over
    // to delete. Without one, running calls have still been ended and this screen closed.
    if (navigator)
        navigator->pushOverAll(new GroupCallScreen(m_session, m_engine, m_group, video, m_callId));
}

void IncomingGroupCallScreen::setupContent()
{
    auto *column = new QVBoxLayout(body());
    column->setContentsMargins(24, 24, 24, 48);
    column->setSpacing(12);
    column->addStretch(1);
    auto *symbol = new QLabel(QStringLiteral("👥"), body());
    symbol->setObjectName(QStringLiteral("incomingGroup.symbol"));
    symbol->setFixedSize(96, 96);
    symbol->setAlignment(Qt::AlignCenter);
    setStyleRole(symbol, QStringLiteral("callAvatar group"));
    column->addWidget(symbol, 0, Qt::AlignHCenter);
    // The sentence is built from the caller's name and the group's name as they were when the
    // screen was made; later changes to the group list do not reach it.
    auto *calling = new QLabel(
        groupText(QStringLiteral("gcall.incoming"), {{QStringLiteral("by"), m_caller}, {QStringLiteral("group"), m_group.name}}), body());
    calling->setObjectName(QStringLiteral("incomingGroup.calling"));
    calling->setAlignment(Qt::AlignHCenter);
    calling->setWordWrap(true);
    setStyleRole(calling, QStringLiteral("callName"));
    column->addWidget(calling);
    auto *kind = new QLabel(groupText(m_video ? QStringLiteral("gcall.incomingVideo") : QStringLiteral("gcall.incomingAudio")), body());
    kind->setObjectName(QStringLiteral("incomingGroup.kind"));
    kind->setAlignment(Qt::AlignHCenter);
    setStyleRole(kind, QStringLiteral("callText dim"));
    column->addWidget(kind);
    column->addStretch(2);

    // For a video ring the two joining labels differ, "gcall.join" and "gcall.joinAudio"; for an
    // audio ring both are "gcall.join".
    const AnswerLabels labels{groupText(QStringLiteral("gcall.decline")),
                              groupText(QStringLiteral("gcall.join")),
                              groupText(m_video ? QStringLiteral("gcall.joinAudio") : QStringLiteral("gcall.join"))};
    // The flag given to the second callback becomes the video argument of answer(), so the button
    // pressed decides how the parent joins, whatever kind of ring it was.
    addAnswerRow(column, QStringLiteral("incomingGroup"), m_video, labels, [this] { decline(); },
                 [this](bool video) { answer(video); });
}
