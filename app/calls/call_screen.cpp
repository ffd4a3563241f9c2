/*
 * Shows one call and turns the parent's clicks into requests to the CallSession it owns. The
 * constructor builds the widgets first and starts the session after them, because the session
 * draws into renderers that setupContent creates. From then on the session reports changes through
 * its changed signal, and apply copies its state into the widgets; the page itself keeps little
 * more than the speaker choice. callAgain puts a new session behind the same widgets, and
 * closeSession ends the call when the page finishes or is destroyed.
 */
#include "app/calls/call_screen.h"

#include "app/calls/call_texts.h"
#include "app/calls/call_widgets.h"
#include "app/kit/app_theme.h"
#include "app/service/open_screen_registry.h"
#include "app/service/signed_in_session.h"
#include "platform/webrtc/media_engine.h"
#include "platform/webrtc/video_renderer.h"
#include "platform/webrtc/video_view.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace webrtc;

QString screenDeviceName(const ChildDevice &device)
{
    return device.childName.isEmpty() ? device.name : device.childName;
}

QString formatCallDuration(qint64 seconds)
{
    // A clock set back after the connect would give negative seconds, which count as 0. Minutes
    // run on past the hour: 75 gives 01:15 and 3600 gives 60:00.
    seconds = std::max<qint64>(0, seconds);
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

namespace {

QString durationOf(const CallState &s)
{
    // Before the first connect the text is empty rather than 00:00.
    if (!s.connectedAt)
        return {};
    return formatCallDuration(s.connectedAt->secsTo(QDateTime::currentDateTimeUtc()));
}

} // namespace

// The speaker starts on for a video call and off for a voice call, since m_speaker takes the value
// of video.
CallScreen::CallScreen(SignedInSession &session, MediaEngine &engine, ChildDevice device, bool video, bool answering,
                       std::optional<QString> ringId, QWidget *parent)
    : Screen(parent), m_session(session), m_engine(engine), m_device(std::move(device)), m_video(video),
      m_answering(answering), m_ringId(std::move(ringId)), m_speaker(video)
{
    setObjectName(QStringLiteral("callScreen"));
    setStyleRole(this, QStringLiteral("callPage"));
    // Without this attribute Qt does not paint a style sheet's background on a QWidget subclass.
    setAttribute(Qt::WA_StyledBackground);
    m_ticker.setInterval(callTimings().tickMs);
    // Only a connected call shows a time that moves on by itself; the other phases are redrawn
    // through changed.
    connect(&m_ticker, &QTimer::timeout, this, [this] {
        if (m_call && m_call->state().phase == CallPhase::connected)
            refresh();
    });
    m_ticker.start();
    connect(this, &Screen::finished, this, [this] { closeSession(); });
    // The stored callback holds this, so the destructor has to take the entry out again.
    session.openScreens().add(this, [this] { close(); });
    // Must come before startCallSession, which looks up the renderers by name and then refreshes
    // the widgets.
    ensureBuilt();
    startCallSession();
}

CallScreen::~CallScreen()
{
    // The base class still says "finished" on its way out; this part is gone by then.
    disconnect(this, &Screen::finished, this, nullptr);
    closeSession();
    m_session.openScreens().remove(this);
}

// Runs on finished and again from the destructor; the second run finds the session disposed and
// changes nothing. The object stays in m_call, so its last state can still be read.
void CallScreen::closeSession()
{
    m_ticker.stop();
    if (m_call) {
        // Disconnected first, because dispose tears a live call down and emits changed, which
        // would refresh a page that is closing.
        m_call->disconnect(this);
        m_call->dispose();
    }
}

void CallScreen::startCallSession()
{
    auto *remote = findChild<VideoRenderer *>(QStringLiteral("call.remoteRenderer"), Qt::FindDirectChildrenOnly);
    auto *local = findChild<VideoRenderer *>(QStringLiteral("call.localRenderer"), Qt::FindDirectChildrenOnly);
    // The assignment destroys the session of the call before. callAgain has disposed that one
    // already, so its clearing of the shared renderers is over before the new call draws into
    // them.
    m_call = std::make_unique<CallSession>(m_session, m_engine, m_device, m_video, m_answering, m_ringId, remote, local);
    // Connected before the call is placed: a QCoro task runs at once up to its first wait, and an
    // answering call changes its phase in that stretch.
    connect(m_call.get(), &CallSession::changed, this, [this] { refresh(); });
    placeAndRoute(this, m_call.get());
    refresh();
}

QCoro::Task<> CallScreen::placeAndRoute(CallScreen *screen, CallSession *call)
{
    // Raw pointers in, guarded here: this compiler destroys a QPointer
    // parameter of a coroutine twice.
    QPointer<CallScreen> self(screen);
    QPointer<CallSession> guard(call);
    co_await call->placeCall();
    // While placeCall waits, the page may go or callAgain may put in another session; the sound
    // route is then left to the current one.
    if (self && guard && self->m_call.get() == call)
        call->setSpeakerphoneQuietly(self->m_speaker);
}

void CallScreen::callAgain()
{
    if (m_call) {
        m_call->disconnect(this);
        m_call->dispose();
    }
    // The new call is an outgoing one even when the first had answered a ring, so the ring id,
    // which belongs to that first call, goes too.
    m_answering = false;
    m_ringId.reset();
    startCallSession();
}

void CallScreen::onBack()
{
    // A live call is hung up before the page goes.
    if (m_call)
        m_call->endCall();
    // On a call that is over endCall returns at once, and this close is all that happens.
    close();
}

// Apply shows either the picture or the centre column with the avatar. Waiting for the first
// rendered frame keeps the avatar up while the view would still be empty.
bool CallScreen::remoteVideoVisible() const
{
    const CallState &s = m_call->state();
    return m_video && s.phase == CallPhase::connected && s.remoteVideoShown && s.peerVideoOn;
}

QString CallScreen::statusText() const
{
    const QString child = screenDeviceName(m_device);
    const CallState &s = m_call->state();
    switch (s.phase) {
    case CallPhase::idle:
    case CallPhase::ringing:
        // peerReady is set before the connection stands, so the phase is still ringing while the
        // text already says connecting.
        if (s.phase == CallPhase::ringing && s.peerReady)
            return callText(QStringLiteral("connecting"), child);
        return callText(m_answering ? QStringLiteral("connecting") : QStringLiteral("ringing"), child);
    case CallPhase::connected:
        // With the child's camera off the picture and its duration label are hidden, so the time
        // joins the status line.
        if (m_video && !s.peerVideoOn)
            return callText(QStringLiteral("camOffChild"), child) + QStringLiteral(" · ") + durationOf(s);
        return durationOf(s);
    case CallPhase::ended:
    case CallPhase::failed:
        break;
    }
    static const QStringList shown{QStringLiteral("declined"),    QStringLiteral("noAnswer"),  QStringLiteral("missed"),
                                   QStringLiteral("network"),     QStringLiteral("unsupported"),
                                   QStringLiteral("forbidden"),   QStringLiteral("noMedia")};
    // An end reason doubles as the key of its text, so only reasons with a text of their own are
    // looked up. "declined" shows its own text, "parent" reads as "ended" below, and an unknown
    // reason or none reads as "failed".
    if (s.endReason && shown.contains(*s.endReason))
        return callText(*s.endReason, child);
    if (s.endReason == QStringLiteral("parent"))
        return callText(QStringLiteral("ended"), child);
    return callText(QStringLiteral("failed"), child);
}

void CallScreen::setupContent()
{
    const QString child = screenDeviceName(m_device);
    // Renderers belong to the page, so that its views outlive each call.
    if (!findChild<VideoRenderer *>(QStringLiteral("call.remoteRenderer"), Qt::FindDirectChildrenOnly)) {
        (new VideoRenderer(this))->setObjectName(QStringLiteral("call.remoteRenderer"));
        (new VideoRenderer(this))->setObjectName(QStringLiteral("call.localRenderer"));
    }
    auto *remote = findChild<VideoRenderer *>(QStringLiteral("call.remoteRenderer"), Qt::FindDirectChildrenOnly);
    auto *local = findChild<VideoRenderer *>(QStringLiteral("call.localRenderer"), Qt::FindDirectChildrenOnly);

    QWidget *page = body();
    // The layers overlap, so layoutLayers places them by hand instead of a layout; this filter is
    // what makes it follow the body's size.
    page->installEventFilter(this);
    m_remoteView = new VideoView(remote, page);
    m_remoteView->setObjectName(QStringLiteral("call.remoteVideo"));
    m_remoteView->setCover(true);

    m_centre = new QWidget(page);
    m_centre->setObjectName(QStringLiteral("call.centre"));
    m_centre->setAttribute(Qt::WA_TranslucentBackground);
    auto *column = new QVBoxLayout(m_centre);
    column->setSpacing(12);
    column->addStretch(1);
    column->addWidget(callAvatar(child, m_centre), 0, Qt::AlignHCenter);
    m_name = new QLabel(child, m_centre);
    m_name->setObjectName(QStringLiteral("call.name"));
    m_name->setAlignment(Qt::AlignHCenter);
    setStyleRole(m_name, QStringLiteral("callName"));
    column->addWidget(m_name);
    m_status = new QLabel(m_centre);
    m_status->setObjectName(QStringLiteral("call.status"));
    m_status->setAlignment(Qt::AlignHCenter);
    m_status->setWordWrap(true);
    setStyleRole(m_status, QStringLiteral("callText"));
    column->addWidget(m_status);
    m_note = new QLabel(callText(QStringLiteral("ringingNote"), child), m_centre);
    m_note->setObjectName(QStringLiteral("call.note"));
    m_note->setAlignment(Qt::AlignHCenter);
    m_note->setWordWrap(true);
    setStyleRole(m_note, QStringLiteral("callText dim compact"));
    column->addWidget(m_note);
    m_again = new QPushButton((m_video ? QStringLiteral("🎥  ") : QStringLiteral("📞  ")) + callText(QStringLiteral("again")),
                              m_centre);
    m_again->setObjectName(QStringLiteral("call.again"));
    setStyleRole(m_again, QStringLiteral("callAgain"));
    connect(m_again, &QPushButton::clicked, this, &CallScreen::callAgain);
    column->addWidget(m_again, 0, Qt::AlignHCenter);
    column->addStretch(1);

    m_duration = new QLabel(page);
    m_duration->setObjectName(QStringLiteral("call.duration"));
    setStyleRole(m_duration, QStringLiteral("callDuration"));

    m_localView = new VideoView(local, page);
    m_localView->setObjectName(QStringLiteral("call.localVideo"));
    m_localView->setCover(true);
    // layoutLayers counts on the width of 110 for the preview's position and for the room it
    // leaves the banner.
    m_localView->setFixedSize(110, 150);

    m_banner = new QLabel(callText(QStringLiteral("noCamera"), child), page);
    m_banner->setObjectName(QStringLiteral("call.banner"));
    m_banner->setWordWrap(true);
    setStyleRole(m_banner, QStringLiteral("callBanner"));

    m_controls = new QWidget(page);
    m_controls->setObjectName(QStringLiteral("call.controls"));
    m_controls->setAttribute(Qt::WA_TranslucentBackground);
    auto *row = new QHBoxLayout(m_controls);
    row->setSpacing(8);
    row->addStretch(1);
    // Each call adds a button to the right of the one before, so the order of the calls below is
    // the order on screen.
    const auto control = [&](const char *name, const QString &roles) {
        auto *action = new RoundAction(QLatin1String(name), 60, roles, m_controls);
        row->addWidget(action);
        return action;
    };
    m_mic = control("call.mic", QStringLiteral("callControl"));
    // The handlers read m_call when clicked, not when built, so after callAgain the same buttons
    // act on the new session.
    connect(m_mic, &RoundAction::clicked, this, [this] { m_call->setMicEnabled(!m_call->state().micOn); });
    m_camera = control("call.camera", QStringLiteral("callControl"));
    connect(m_camera, &RoundAction::clicked, this, [this] { m_call->setCameraEnabled(!m_call->state().camOn); });
    m_flip = control("call.flip", QStringLiteral("callControl"));
    m_flip->setGlyph(QStringLiteral("⟲"));
    connect(m_flip, &RoundAction::clicked, this, [this] { m_call->flipCamera(); });
    m_speakerButton = control("call.speaker", QStringLiteral("callControl"));
    // The choice lives in the page, so it survives callAgain and placeAndRoute can apply it to the
    // next call. The session sends no change for it, hence the refresh here.
    connect(m_speakerButton, &RoundAction::clicked, this, [this] {
        m_speaker = !m_speaker;
        refresh();
        m_call->setSpeakerphoneQuietly(m_speaker);
    });
    m_end = control("call.end", QStringLiteral("callControl end"));
    m_end->setGlyph(QStringLiteral("✆"));
    connect(m_end, &RoundAction::clicked, this, [this] { m_call->endCall(); });
    row->addStretch(1);

    // Fills in m_title, which the next statement writes to.
    m_topBar = callTopBar(this, &m_title, page);
    m_title->setText(callText(m_video ? QStringLiteral("video") : QStringLiteral("audio")) + QStringLiteral(" · ") + child);
    layoutLayers();
}

void CallScreen::apply()
{
    // While the constructor builds the widgets there is no session yet.
    if (!m_call)
        return;
    const CallState &s = m_call->state();
    const bool live = isLiveCallPhase(s.phase);
    const bool remote = remoteVideoVisible();
    m_remoteView->setVisible(remote);
    m_centre->setVisible(!remote);
    m_status->setText(statusText());
    // Shown for an outgoing call until the child's device reports ready; an answering call does
    // not ring the child.
    m_note->setVisible(s.phase == CallPhase::ringing && !s.peerReady && !m_answering);
    m_again->setVisible(!live);
    m_duration->setVisible(remote);
    m_duration->setText(durationOf(s));
    m_localView->setVisible(live && m_video && s.camOn);
    m_localView->setMirrored(s.frontCamera);
    m_banner->setVisible(live && s.noCamera);
    m_controls->setVisible(live);

    // The glyph shows the state as it is, the label what a click will do: an open microphone has
    // the microphone sign and the text "mute".
    m_mic->setGlyph(s.micOn ? QStringLiteral("🎤") : QStringLiteral("🔇"));
    m_mic->setLabel(callText(s.micOn ? QStringLiteral("mute") : QStringLiteral("unmute")));
    // The "on" role marks the control that is switched off, here a muted microphone; the camera
    // and the speaker follow the same rule.
    m_mic->setRole(s.micOn ? QStringLiteral("callControl") : QStringLiteral("callControl on"));
    // No camera controls in a voice call or a call without a camera.
    const bool cameraControls = m_video && !s.noCamera;
    m_camera->setVisible(cameraControls);
    // Flipping needs a second camera to turn to.
    m_flip->setVisible(cameraControls && m_engine.canSwitchCamera());
    m_camera->setGlyph(s.camOn ? QStringLiteral("📷") : QStringLiteral("🚫"));
    m_camera->setLabel(callText(s.camOn ? QStringLiteral("camOff") : QStringLiteral("camOn")));
    m_camera->setRole(s.camOn ? QStringLiteral("callControl") : QStringLiteral("callControl on"));
    m_flip->setLabel(callText(QStringLiteral("flip")));
    m_speakerButton->setGlyph(m_speaker ? QStringLiteral("🔊") : QStringLiteral("🔈"));
    m_speakerButton->setLabel(callText(QStringLiteral("speaker")));
    m_speakerButton->setRole(m_speaker ? QStringLiteral("callControl") : QStringLiteral("callControl on"));
    m_end->setLabel(callText(QStringLiteral("end")));
    // New texts and visibility change the size hints and the room for the banner, so the layers
    // are placed again.
    layoutLayers();
}

bool CallScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == body() && event->type() == QEvent::Resize)
        layoutLayers();
    // The event is passed on, so the filter watches the resize without swallowing it.
    return Screen::eventFilter(watched, event);
}

void CallScreen::layoutLayers()
{
    if (!m_remoteView)
        return;
    const QRect area = body()->rect();
    const int barHeight = m_topBar->sizeHint().height();
    m_topBar->setGeometry(0, 0, area.width(), barHeight);
    m_remoteView->setGeometry(area);
    const int controlsHeight = m_controls->sizeHint().height();
    m_controls->setGeometry(0, area.height() - controlsHeight - 24, area.width(), controlsHeight);
    // Fills the space between the bar and the controls. On a body of 400 by 800 with a bar of 50
    // and controls of 90 it starts at 50 and is 636 high, ending at 686, where the controls begin.
    m_centre->setGeometry(24, barHeight, area.width() - 48, area.height() - barHeight - controlsHeight - 24);
    m_localView->move(area.width() - 110 - 12, barHeight + 12);
    // A visible preview takes 134 off the width. On a page 400 wide the banner then runs from 16
    // to 250 and the preview starts at 278. The lower bound of 0 keeps a very narrow page from
    // giving a negative width.
    const int bannerWidth = std::max(0, area.width() - 32 - (m_localView->isVisible() ? 134 : 0));
    m_banner->setGeometry(16, barHeight + 12, bannerWidth, m_banner->heightForWidth(bannerWidth));
    // The duration sits under the banner while it shows.
    const QSize duration = m_duration->sizeHint();
    const int durationTop = m_banner->isVisible() ? m_banner->geometry().bottom() + 8 : barHeight + 8;
    m_duration->setGeometry((area.width() - duration.width()) / 2, durationTop, duration.width(), duration.height());
    // Each raise puts its layer above the ones before, so the controls end up on top; the remote
    // picture is not raised and stays behind them all.
    m_topBar->raise();
    m_banner->raise();
    m_localView->raise();
    m_duration->raise();
    m_controls->raise();
}
