/*
 * Runs the page of one group call: it owns the GroupCallSession, gives it the entry request,
 * socket opener and ringback callback, and turns its state into tiles, texts and buttons. A button
 * press acts on the session or the engine; the session's changed signal, the notices and the tick
 * timer lead to a refresh, and apply() redraws from the session's present state. The layers share
 * no layout, so layoutLayers() places them by hand. The session must exist before the widgets are
 * built, and it is disposed of when the page finishes or is destroyed.
 */
#include "app/calls/group_call_screen.h"

#include "app/calls/call_widgets.h"
#include "app/calls/group_call_tile.h"
#include "app/calls/looping_sound.h"
#include "app/family/family_groups_controller.h"
#include "app/kit/app_theme.h"
#include "app/kit/screen_texts.h"
#include "app/service/detached_task.h"
#include "app/service/open_screen_registry.h"
#include "app/service/signed_in_session.h"
#include "platform/webrtc/media_engine.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace webrtc;

QString groupCallElapsedText(const std::optional<QDateTime> &connectedAt, const QDateTime &now)
{
    if (!connectedAt)
        return {};
    // A start later than now counts as 0, so the text never shows a negative time. 65 seconds give
    // "01:05"; 3725 seconds give 1 hour, 2 minutes and 5 seconds, "1:02:05".
    const qint64 total = std::max<qint64>(0, connectedAt->secsTo(now));
    const qint64 hours = total / 3600;
    const QString mmss = QStringLiteral("%1:%2")
                             .arg((total / 60) % 60, 2, 10, QLatin1Char('0'))
                             .arg(total % 60, 2, 10, QLatin1Char('0'));
    return hours > 0 ? QString::number(hours) + QLatin1Char(':') + mmss : mmss;
}

// The speaker choice starts on for a video call and off for a voice call. The order of the body
// matters: the session is made first, since setupContent() reads it, then the widgets, and only
// then does the call start, so that its first changes find something to update.
GroupCallScreen::GroupCallScreen(SignedInSession &session, MediaEngine &engine, FamilyGroup group, bool video,
                                 std::optional<QString> callId, QWidget *parent)
    : Screen(parent), m_session(session), m_engine(engine), m_group(std::move(group)), m_video(video),
      m_callId(std::move(callId)), m_speaker(video)
{
    setObjectName(QStringLiteral("groupCallScreen"));
    setStyleRole(this, QStringLiteral("callPage"));
    setAttribute(Qt::WA_StyledBackground);

    FamilyGroupsController *groups = &familyGroupsOf(session);
    const FamilyGroup target = m_group;
    const std::optional<QString> joining = m_callId;
    // This lambda is not a coroutine itself; it only returns the task of one. Its captures need
    // not outlive the call, because the request functions take the group and the call id by value.
    // The session calls it from start(), after the media has opened.
    auto entry = [groups, target, video, joining]() -> QCoro::Task<GroupCallEntry> {
        if (joining)
            return joinGroupCallRequest(*groups, target, *joining);
        return startGroupCallRequest(*groups, target, video);
    };
    m_call = std::make_unique<GroupCallSession>(
        engine, !m_callId, [](const QString &token) { return openGroupCallSocket(token); },
        [this](bool on) { controlRingback(on); }, entry, video);
    connect(m_call.get(), &GroupCallSession::changed, this, [this] { refresh(); });
    // The kind completes the text key: "joined" with a name shows the text "gcall.joined" with
    // that name filled in.
    connect(m_call.get(), &GroupCallSession::event, this, [this](const QString &kind, const QString &name) {
        showBanner(groupText(QStringLiteral("gcall.") + kind, {{QStringLiteral("name"), name}}));
    });

    m_bannerTimer.setSingleShot(true);
    m_bannerTimer.setInterval(callTimings().noticeMs);
    connect(&m_bannerTimer, &QTimer::timeout, this, [this] {
        m_bannerText.clear();
        refresh();
    });
    m_ticker.setInterval(callTimings().tickMs);
    // Between session changes only the elapsed time moves, and it is shown in the live phase
    // alone, so other phases need no tick.
    connect(&m_ticker, &QTimer::timeout, this, [this] {
        if (m_call && m_call->phase() == GroupCallPhase::live)
            refresh();
    });
    m_ticker.start();
    connect(this, &Screen::finished, this, [this] { closeSession(); });
    // The registry can close this page from outside. The entry captures this, so the destructor
    // has to take it out again.
    session.openScreens().add(this, [this] { close(); });
    ensureBuilt();
    startDetached(startAndApplySpeaker(this, m_call.get()));
    refresh();
}

GroupCallScreen::~GroupCallScreen()
{
    // The base class still says "finished" on its way out; this part is gone by then.
    disconnect(this, &Screen::finished, this, nullptr);
    // Members are destroyed in reverse order, m_ringback before m_call. Disposing of the session
    // here means its ringback callback still finds a live m_ringback, and the dispose() in the
    // session's own destructor then returns at once.
    closeSession();
    m_session.openScreens().remove(this);
}

QCoro::Task<> GroupCallScreen::startAndApplySpeaker(GroupCallScreen *screen, GroupCallSession *call)
{
    // Raw pointers in, guarded here: this compiler destroys a QPointer
    // parameter of a coroutine twice.
    QPointer<GroupCallScreen> self(screen);
    QPointer<GroupCallSession> guard(call);
    // The media and the entry request are waited for here, and the page or the session may go
    // meanwhile. Both guards are checked before a member is touched. The speaker choice is read
    // after the wait, so a press made in between is the one applied.
    co_await call->start();
    if (!self || !guard)
        co_return;
    try {
        self->m_engine.setSpeakerphoneOn(self->m_speaker);
    } catch (const std::exception &) {
        // Unsupported on a desktop: the choice stays shown all the same.
    }
}

// Runs when the page finishes and again from the destructor. The second run changes nothing: the
// timers are stopped, dispose() returns early and the ringback is gone.
void GroupCallScreen::closeSession()
{
    m_ticker.stop();
    m_bannerTimer.stop();
    if (m_call) {
        // The signals are cut before dispose(), because ending a running call emits changed once
        // more, and that would refresh a page that is closing.
        m_call->disconnect(this);
        m_call->dispose();
    }
    // The sound goes after dispose(), which may still call controlRingback(false).
    m_ringback.reset();
}

void GroupCallScreen::controlRingback(bool on)
{
    // The sound is made at the first "on", so a page that never rings loads none. An "off" without
    // a sound does nothing; the session sends one at every end, whether it rang or not.
    if (on) {
        if (!m_ringback)
            m_ringback = makeLoopingSound(QStringLiteral("sounds/ringback.wav"));
        m_ringback->play();
    } else if (m_ringback) {
        m_ringback->stop();
    }
}

void GroupCallScreen::showBanner(const QString &text)
{
    // A new notice replaces the shown one and has its own full time.
    m_bannerTimer.stop();
    m_bannerText = text;
    m_bannerTimer.start();
    refresh();
}

void GroupCallScreen::leaveAndClose()
{
    // The leave is sent before the session goes with the page.
    if (m_call)
        m_call->leave();
    close();
}

void GroupCallScreen::onBack()
{
    leaveAndClose();
}

// Gives the line under the title, and after the end also the large text in place of the tiles.
QString GroupCallScreen::statusText() const
{
    switch (m_call->phase()) {
    case GroupCallPhase::idle:
    case GroupCallPhase::calling:
        return groupText(m_call->caller() ? QStringLiteral("gcall.calling") : QStringLiteral("gcall.connecting"));
    case GroupCallPhase::live:
        // The peers are the others, so the parent is added: two peers after 65 seconds read as
        // "01:05 · " and the people text with n = 3.
        return groupCallElapsedText(m_call->connectedAt(), QDateTime::currentDateTimeUtc()) + QStringLiteral(" · ")
               + groupText(QStringLiteral("gcall.people"), {{QStringLiteral("n"), QString::number(m_call->peers().size() + 1)}});
    case GroupCallPhase::ended:
    case GroupCallPhase::failed:
        break;
    }
    // Maps the session's end reasons to texts. "left" and "ended" share one, since both are
    // ordinary ends. A reason not listed, such as "network" or "failed", falls back to
    // "gcall.failed", so a new reason needs an entry here to get its own text.
    static const QHash<QString, QString> keys{
        {QStringLiteral("noAnswer"), QStringLiteral("gcall.noAnswer")}, {QStringLiteral("declined"), QStringLiteral("gcall.allDeclined")},
        {QStringLiteral("full"), QStringLiteral("gcall.full")},         {QStringLiteral("gone"), QStringLiteral("gcall.gone")},
        {QStringLiteral("noMedia"), QStringLiteral("gcall.noMedia")},   {QStringLiteral("ended"), QStringLiteral("gcall.ended")},
        {QStringLiteral("left"), QStringLiteral("gcall.ended")}};
    return groupText(keys.value(m_call->endReason().value_or(QString()), QStringLiteral("gcall.failed")));
}

// Builds the widgets once, without the state that changes; apply() fills that in. It reads m_call
// for the own picture and, through layoutLayers(), for the peers.
void GroupCallScreen::setupContent()
{
    QWidget *page = body();
    // The layers are plain children of the body with no layout to move them, so its resize events
    // are caught in eventFilter().
    page->installEventFilter(this);
    m_tiles.clear();

    m_stage = new QWidget(page);
    m_stage->setObjectName(QStringLiteral("gcall.stage"));
    m_stage->setAttribute(Qt::WA_TranslucentBackground);
    m_ownTile = new GroupCallTile(QStringLiteral("gcall.tile:self"), m_call->localRenderer(), m_stage);

    m_endText = new QLabel(page);
    m_endText->setObjectName(QStringLiteral("gcall.endText"));
    m_endText->setAlignment(Qt::AlignCenter);
    m_endText->setWordWrap(true);
    setStyleRole(m_endText, QStringLiteral("callName"));

    m_banner = new QLabel(page);
    m_banner->setObjectName(QStringLiteral("gcall.banner"));
    m_banner->setAlignment(Qt::AlignCenter);
    setStyleRole(m_banner, QStringLiteral("callBanner"));

    m_controls = new QWidget(page);
    m_controls->setObjectName(QStringLiteral("gcall.controls"));
    m_controls->setAttribute(Qt::WA_TranslucentBackground);
    auto *row = new QHBoxLayout(m_controls);
    row->setSpacing(8);
    row->addStretch(1);
    // Adds each button to the end of the row, so the order of the calls below is the order on
    // screen from left to right.
    const auto control = [&](const char *name, const QString &roles) {
        auto *action = new RoundAction(QLatin1String(name), 58, roles, m_controls);
        row->addWidget(action);
        return action;
    };
    m_mic = control("gcall.mic", QStringLiteral("callControl"));
    connect(m_mic, &RoundAction::clicked, this, [this] { m_call->setMic(!m_call->micOn()); });
    m_camera = control("gcall.camera", QStringLiteral("callControl"));
    connect(m_camera, &RoundAction::clicked, this, [this] { m_call->setCamera(!m_call->camOn()); });
    m_flip = control("gcall.flip", QStringLiteral("callControl"));
    m_flip->setGlyph(QStringLiteral("⟲"));
    connect(m_flip, &RoundAction::clicked, this, [this] { startDetached(m_call->flipCamera()); });
    m_speakerButton = control("gcall.speaker", QStringLiteral("callControl"));
    connect(m_speakerButton, &RoundAction::clicked, this, [this] {
        // The choice is flipped and shown before the engine is asked, and it stays even when the
        // engine throws, as in startAndApplySpeaker().
        m_speaker = !m_speaker;
        refresh();
        try {
            m_engine.setSpeakerphoneOn(m_speaker);
        } catch (const std::exception &) {
        }
    });
    m_leave = control("gcall.end", QStringLiteral("callControl end"));
    m_leave->setGlyph(QStringLiteral("✆"));
    connect(m_leave, &RoundAction::clicked, this, &GroupCallScreen::leaveAndClose);
    m_cancel = new QPushButton(m_controls);
    m_cancel->setObjectName(QStringLiteral("gcall.cancel"));
    setStyleRole(m_cancel, QStringLiteral("callAgain"));
    // Shown while no call is running: before the media has opened and after the end. Closing
    // during the opening is enough to give up, since dispose() marks the session and start() then
    // releases the media it was waiting for.
    connect(m_cancel, &QPushButton::clicked, this, [this] { close(); });
    row->addWidget(m_cancel);
    row->addStretch(1);

    m_topBar = callTopBar(this, &m_title, page);
    m_title->setText(m_group.name);
    m_status = new QLabel(m_topBar);
    m_status->setObjectName(QStringLiteral("gcall.status"));
    setStyleRole(m_status, QStringLiteral("callText dim"));
    // The status line sits under the name, beside the back arrow.
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    // The cast relies on callTopBar() laying out its bar with a QHBoxLayout. The title is taken
    // out of the bar before it enters the column, as a widget belongs to one layout at a time.
    auto *bar = static_cast<QHBoxLayout *>(m_topBar->layout());
    bar->removeWidget(m_title);
    texts->addWidget(m_title);
    texts->addWidget(m_status);
    bar->addLayout(texts, 1);
    layoutLayers();
}

// Brings the tiles in line with the session's peers: known ones are updated, missing ones made,
// and those without a peer removed. Tiles are keyed by serial and not by peer id, because someone
// who leaves and comes back under the same id has a new renderer and needs a new tile.
void GroupCallScreen::applyTiles()
{
    const GroupCallSession &s = *m_call;
    const bool inCall = s.inCall();
    m_ownTile->setContent(groupText(QStringLiteral("gcall.you")), groupText(QStringLiteral("gcall.you")),
                          inCall && m_video && s.camOn() && s.hasLocalVideoTrack(), s.micOn(), s.frontCamera());
    QSet<quint64> present;
    for (const GroupCallPeer *p : s.peers()) {
        present.insert(p->serial);
        GroupCallTile *tile = m_tiles.value(p->serial);
        if (!tile) {
            tile = new GroupCallTile(QStringLiteral("gcall.tile:") + p->peerId, p->renderer, m_stage);
            m_tiles.insert(p->serial, tile);
        }
        const QString name = p->connected ? p->name : p->name + QStringLiteral(" · ") + groupText(QStringLiteral("gcall.connecting"));
        // The picture shows only when this is a video call, the peer says the camera is on and a
        // first frame has been drawn.
        tile->setContent(name, p->name, m_video && p->videoOn && p->videoShowing, p->micOn, false);
    }
    for (auto it = m_tiles.begin(); it != m_tiles.end();) {
        if (present.contains(it.key())) {
            ++it;
            continue;
        }
        // deleteLater() acts only once control is back in the event loop, so the tile is hidden
        // now. erase() returns the next entry, which is why the loop advances the iterator itself
        // only for tiles that stay.
        it.value()->deleteLater();
        it.value()->hide();
        it = m_tiles.erase(it);
    }
}

void GroupCallScreen::apply()
{
    // An update may come before the session or the widgets exist; there is nothing to show then.
    if (!m_call || !m_stage)
        return;
    const GroupCallSession &s = *m_call;
    // Idle counts as in call for the stage, so the own tile and not the end text shows while the
    // media opens. The controls below use the session's stricter inCall(): in idle the stage is
    // visible, but the only button is cancel.
    const bool inCall = s.phase() == GroupCallPhase::idle || s.inCall();
    m_status->setText(statusText());
    m_stage->setVisible(inCall);
    m_endText->setVisible(!inCall);
    m_endText->setText(inCall ? QString() : statusText());
    m_banner->setVisible(!m_bannerText.isEmpty());
    m_banner->setText(m_bannerText);
    applyTiles();

    const bool controls = s.inCall();
    const bool cameraControls = m_video && s.hasLocalVideoTrack();
    m_mic->setVisible(controls);
    m_camera->setVisible(controls && cameraControls);
    // Flipping needs a second camera to turn to.
    m_flip->setVisible(controls && cameraControls && m_engine.canSwitchCamera());
    m_speakerButton->setVisible(controls);
    m_leave->setVisible(controls);
    m_cancel->setVisible(!controls);
    m_cancel->setText(groupText(QStringLiteral("grp.cancel")));

    // For microphone, camera and speaker alike, the role "callControl on" goes with the
    // switched-off state. The labels of the first two name what a press will do, so a working
    // microphone is labelled "mute".
    m_mic->setGlyph(s.micOn() ? QStringLiteral("🎤") : QStringLiteral("🔇"));
    m_mic->setLabel(groupText(s.micOn() ? QStringLiteral("gcall.mute") : QStringLiteral("gcall.unmute")));
    m_mic->setRole(s.micOn() ? QStringLiteral("callControl") : QStringLiteral("callControl on"));
    m_camera->setGlyph(s.camOn() ? QStringLiteral("📷") : QStringLiteral("🚫"));
    m_camera->setLabel(groupText(s.camOn() ? QStringLiteral("gcall.camOff") : QStringLiteral("gcall.camOn")));
    m_camera->setRole(s.camOn() ? QStringLiteral("callControl") : QStringLiteral("callControl on"));
    m_flip->setLabel(groupText(QStringLiteral("gcall.flip")));
    m_speakerButton->setGlyph(m_speaker ? QStringLiteral("🔊") : QStringLiteral("🔈"));
    m_speakerButton->setLabel(groupText(QStringLiteral("gcall.speaker")));
    m_speakerButton->setRole(m_speaker ? QStringLiteral("callControl") : QStringLiteral("callControl on"));
    m_leave->setLabel(groupText(QStringLiteral("gcall.end")));
    // Texts and visible buttons change the size hints, so the layers are placed again after them.
    layoutLayers();
}

bool GroupCallScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == body() && event->type() == QEvent::Resize)
        layoutLayers();
    return Screen::eventFilter(watched, event);
}

void GroupCallScreen::layoutLayers()
{
    if (!m_stage)
        return;
    const QRect area = body()->rect();
    const int barHeight = m_topBar->sizeHint().height();
    m_topBar->setGeometry(0, 0, area.width(), barHeight);
    const int controlsHeight = m_controls->sizeHint().height();
    // The controls end 16 above the bottom edge. The 28 in the stage height is that 16 plus a gap
    // of 12: with a height of 800, a bar of 56 and controls of 90, the stage runs from 56 to 682
    // and the controls start at 694. The widths and heights stop at 0 in a very small window.
    m_controls->setGeometry(0, area.height() - controlsHeight - 16, area.width(), controlsHeight);
    const QRect stage(8, barHeight, std::max(0, area.width() - 16), std::max(0, area.height() - barHeight - controlsHeight - 28));
    m_stage->setGeometry(stage);
    m_endText->setGeometry(stage.adjusted(24, 0, -24, 0));
    // The own tile takes the first place and the peers follow in the session's order. A peer just
    // added may have no tile until the next applyTiles(), so it is skipped. The grid is asked for
    // exactly this many places.
    QList<GroupCallTile *> tiles{m_ownTile};
    for (const GroupCallPeer *p : m_call->peers()) {
        if (GroupCallTile *tile = m_tiles.value(p->serial))
            tiles << tile;
    }
    const GroupCallTileGrid grid = groupCallTileGrid(int(tiles.size()), stage.width(), stage.height());
    for (int i = 0; i < tiles.size(); ++i)
        tiles.at(i)->setGeometry(grid.rects.at(i));
    const QSize banner = m_banner->sizeHint();
    // A long notice is cut to leave 16 free on each side: in a width of 400, a hint of 500 becomes
    // 368, placed at x = 16.
    const int bannerWidth = std::min(banner.width(), std::max(0, area.width() - 32));
    m_banner->setGeometry((area.width() - bannerWidth) / 2, barHeight + 12, bannerWidth, banner.height());
    // The last one raised lies on top, so the controls stay reachable above every other layer.
    m_stage->raise();
    m_topBar->raise();
    m_banner->raise();
    m_controls->raise();
}
