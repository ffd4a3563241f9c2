#include "app/live/camera_screen.h"

#include "app/home/screen_start_hooks.h"
#include "app/kit/access_rules.h"
#include "app/kit/app_theme.h"
#include "app/kit/live_palette.h"
#include "app/kit/camera_control_button.h"
#include "app/kit/camera_status_pill.h"
#include "app/kit/screen_top_bar.h"
#include "app/l10n/live_session_text.h"
#include "app/live/camera_session.h"
#include "app/live/talk_panel.h"
#include "app/live/talk_session.h"
#include "platform/webrtc/data_channel.h"
#include "platform/webrtc/peer_connection.h"
#include "app/service/detached_task.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"
#include "platform/webrtc/video_renderer.h"
#include "platform/webrtc/video_view.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The dark ground the picture and the controls sit on.
class CameraBackdrop : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), currentTheme().remoteBackdrop);
    }
};

// A relayed still picture, fitted inside the area without cropping.
class RelayPicture : public QLabel {
public:
    using QLabel::QLabel;
    void setPicture(const QByteArray &jpeg)
    {
        if (jpeg == m_bytes)
            return;
        m_bytes = jpeg;
        m_image.loadFromData(jpeg);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        if (m_image.isNull())
            return;
        const QSize size = m_image.size().scaled(this->size(), Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, m_image);
    }

private:
    QByteArray m_bytes;
    QImage m_image;
};

enum Page { videoPage, relayPage, waitingPage, stoppedPage };

QString cam(const char *key, const QString &child = {})
{
    return liveSessionText(QLatin1String(key), {{QStringLiteral("child"), child}});
}

} // namespace

QString childLabel(const ChildDevice &device)
{
    return device.childName.isEmpty() ? device.name : device.childName;
}

bool cameraUsesTalkSession(const ChildDevice &device)
{
    return (device.platform == DevicePlatform::windows || device.platform == DevicePlatform::macos) &&
           !isLiteChildApp(device.status);
}

bool canTalkOnCamera(const ChildDevice &device, bool canEdit)
{
    return canEdit && (cameraUsesTalkSession(device) || device.platform == DevicePlatform::android);
}

QString cameraStageText(const QString &stage, int retries, const QString &child)
{
    const QString text = stage == QLatin1String("connecting")     ? cam("cam.stageConnecting", child)
                         : stage == QLatin1String("waitingVideo") ? cam("cam.stageVideo", child)
                                                                  : cam("cam.stageCalling", child);
    return retries >= 1 ? cam("cam.retrying") + QLatin1Char('\n') + text : text;
}

QString cameraOutcomeText(const std::optional<QString> &outcome)
{
    static const QHash<QString, const char *> keys{
        {QStringLiteral("offline"), "cam.offline"},     {QStringLiteral("forbidden"), "cam.viewOnly"},
        {QStringLiteral("unsupported"), "cam.unsupported"}, {QStringLiteral("noCamera"), "cam.noCamera"},
        {QStringLiteral("busy"), "cam.busy"},           {QStringLiteral("limit"), "cam.limit"},
        {QStringLiteral("noAnswer"), "cam.noAnswer"},   {QStringLiteral("network"), "cam.network"},
        {QStringLiteral("noVideo"), "cam.noVideo"},     {QStringLiteral("failed"), "cam.failed"},
    };
    return cam(keys.value(outcome.value_or(QString()), "cam.ended"));
}

CameraScreen::CameraScreen(SignedInSession &session, webrtc::MediaEngine &engine, ChildDevice device, QWidget *parent,
                           const CameraTimings &timings)
    : Screen(parent), m_session(&session), m_engine(engine), m_device(std::move(device))
{
    setObjectName(QStringLiteral("cameraScreen"));
    m_canEdit = canManageDevice(session.store(), m_device);
    m_camera = std::make_unique<CameraSession>(session, engine, m_device);
    m_camera->timings() = timings;
    connect(m_camera.get(), &CameraSession::changed, this, &CameraScreen::onCameraChange);
    connect(this, &Screen::finished, this, [this] { closeDown(); });
    startCameraScreen(m_canEdit, [this] { m_camera->start(); }, [this] { m_camera->markForbidden(); });
}

CameraScreen::~CameraScreen()
{
    // The base's last finished() must not reach this part, gone by then.
    disconnect(this, &Screen::finished, this, nullptr);
    closeDown();
}

void CameraScreen::closeDown()
{
    if (m_closed)
        return;
    m_closed = true;
    disconnect(m_camera.get(), nullptr, this, nullptr);
    if (m_talk) {
        disconnect(m_talk.get(), nullptr, this, nullptr);
        m_talk->dispose();
    }
    m_camera->dispose();
}

void CameraScreen::onCameraChange()
{
    followCameraSession(
        m_camera->isActive(), m_talking,
        [this] {
            if (m_talk && m_talk->isActive())
                startDetached(m_talk->end());
        },
        [this] {
            if (!m_closed)
                refresh();
        });
}

void CameraScreen::onTalkChange()
{
    if (!m_talk)
        return;
    if (m_talking && m_talk->phase() == TalkPhase::connected && !m_talk->speaking())
        m_talk->setMic(true);
    if (!m_talk->isActive()) {
        if (m_talking && m_talk->outcome() == QLatin1String("noMic"))
            showNoMicNote(this);
        m_talking = false;
    }
    if (!m_closed)
        refresh();
}

void CameraScreen::toggleTalk()
{
    if (!cameraUsesTalkSession(m_device)) {
        const bool next = !m_talking;
        m_talking = next;
        refresh();
        const QPointer<CameraScreen> guard(this);
        CameraSession *camera = m_camera.get();
        startDetached([](QPointer<CameraScreen> self, CameraSession *camera, bool next) -> QCoro::Task<> {
            const bool ok = co_await camera->setSpeaking(next);
            if (!self || self->m_closed)
                co_return;
            if (self->m_talking == next && next != camera->speaking())
                self->m_talking = camera->speaking();
            self->refresh();
            if (!ok && next)
                showNoMicNote(self);
        }(guard, camera, next));
        return;
    }
    if (m_talking) {
        m_talking = false;
        refresh();
        if (m_talk)
            m_talk->setMic(false);
        return;
    }
    if (!m_talk && m_session) {
        m_talk = std::make_unique<TalkSession>(*m_session, m_engine, m_device);
        connect(m_talk.get(), &TalkSession::changed, this, &CameraScreen::onTalkChange);
    }
    if (!m_talk)
        return;
    m_talking = true;
    refresh();
    const QPointer<CameraScreen> guard(this);
    TalkSession *talk = m_talk.get();
    startDetached([](QPointer<CameraScreen> self, TalkSession *talk) -> QCoro::Task<> {
        if (!talk->isActive())
            co_await talk->start();
        if (self && !self->m_closed && self->m_talk.get() == talk && talk->phase() == TalkPhase::connected)
            talk->setMic(true);
    }(guard, talk));
}

void CameraScreen::releaseVolume()
{
    if (cameraUsesTalkSession(m_device)) {
        if (m_talk && m_talk->sendOnChannel({{QStringLiteral("volume"), m_volume}}))
            m_talk->restartIdleTimer();
    } else {
        m_camera->setVolume(m_volume);
    }
}

void CameraScreen::setupContent()
{
    const QString child = childLabel(m_device);
    auto *column = new QVBoxLayout(body());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new ScreenTopBar(this, cam("cam.title", child), body()));

    auto *ground = new CameraBackdrop(body());
    ground->setObjectName(QStringLiteral("camera.ground"));
    column->addWidget(ground, 1);
    auto *inner = new QVBoxLayout(ground);
    inner->setContentsMargins(12, 12, 12, 12);
    inner->setSpacing(10);

    auto *picture = new QWidget(ground);
    picture->setObjectName(QStringLiteral("camera.picture"));
    auto *grid = new QGridLayout(picture);
    grid->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(picture, 1);

    m_stack = new QStackedWidget(picture);
    m_video = new webrtc::VideoView(m_camera->renderer(), m_stack);
    m_video->setObjectName(QStringLiteral("camera.video"));
    m_stack->addWidget(m_video);
    m_relay = new RelayPicture(m_stack);
    m_relay->setObjectName(QStringLiteral("camera.relay"));
    m_stack->addWidget(m_relay);

    m_waiting = new QWidget(m_stack);
    m_waiting->setObjectName(QStringLiteral("camera.waiting"));
    auto *waiting = new QVBoxLayout(m_waiting);
    waiting->addStretch(1);
    auto *spinner = new QProgressBar(m_waiting);
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedWidth(160);
    waiting->addWidget(spinner, 0, Qt::AlignHCenter);
    m_stageText = new QLabel(m_waiting);
    m_stageText->setObjectName(QStringLiteral("camera.stageText"));
    m_stageText->setAlignment(Qt::AlignCenter);
    m_stageText->setWordWrap(true);
    setStyleRole(m_stageText, QStringLiteral("onTint"));
    waiting->addWidget(m_stageText);
    waiting->addStretch(1);
    m_stack->addWidget(m_waiting);

    m_stopped = new QWidget(m_stack);
    m_stopped->setObjectName(QStringLiteral("camera.stopped"));
    auto *stopped = new QVBoxLayout(m_stopped);
    stopped->addStretch(1);
    auto *icon = new QLabel(QStringLiteral("📷"), m_stopped);
    icon->setAlignment(Qt::AlignCenter);
    setStyleRole(icon, QStringLiteral("onTint hero"));
    stopped->addWidget(icon);
    m_outcomeText = new QLabel(m_stopped);
    m_outcomeText->setObjectName(QStringLiteral("camera.outcomeText"));
    m_outcomeText->setAlignment(Qt::AlignCenter);
    m_outcomeText->setWordWrap(true);
    setStyleRole(m_outcomeText, QStringLiteral("onTint"));
    stopped->addWidget(m_outcomeText);
    m_retry = new QPushButton(cam("cam.retry"), m_stopped);
    m_retry->setObjectName(QStringLiteral("camera.retry"));
    setStyleRole(m_retry, QStringLiteral("filled"));
    connect(m_retry, &QPushButton::clicked, this, [this] { m_camera->start(); });
    stopped->addWidget(m_retry, 0, Qt::AlignHCenter);
    stopped->addStretch(1);
    m_stack->addWidget(m_stopped);
    grid->addWidget(m_stack, 0, 0);

    // The notes over the picture's top corner.
    m_notes = new QWidget(picture);
    m_notes->setAttribute(Qt::WA_TranslucentBackground);
    auto *notes = new QVBoxLayout(m_notes);
    notes->setContentsMargins(10, 10, 10, 10);
    notes->setSpacing(6);
    m_listeningNote = new CameraStatusPill(QStringLiteral("🎧"), cam("cam.listening"), livePalette().pillRed, m_notes);
    m_listeningNote->setObjectName(QStringLiteral("camera.listeningNote"));
    m_speakingNote = new CameraStatusPill(QStringLiteral("🎙"), cam("cam.speaking"), livePalette().pillRed, m_notes);
    m_speakingNote->setObjectName(QStringLiteral("camera.speakingNote"));
    m_micDeniedNote = new CameraStatusPill(QStringLiteral("🚫"), cam("cam.micDenied"), livePalette().scrim, m_notes);
    m_micDeniedNote->setObjectName(QStringLiteral("camera.micDeniedNote"));
    for (CameraStatusPill *pill : {m_listeningNote, m_speakingNote, m_micDeniedNote})
        notes->addWidget(pill, 0, leadingTextAlignment() | Qt::AlignTop);
    notes->addStretch(1);
    grid->addWidget(m_notes, 0, 0, Qt::AlignTop | leadingTextAlignment());

    auto *note = new QLabel(cam("cam.note"), ground);
    note->setObjectName(QStringLiteral("camera.note"));
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    setStyleRole(note, QStringLiteral("onTint caption"));
    inner->addWidget(note);

    m_volumeRow = new QWidget(ground);
    m_volumeRow->setObjectName(QStringLiteral("camera.volumeRow"));
    auto *volume = new QHBoxLayout(m_volumeRow);
    volume->setContentsMargins(24, 0, 24, 0);
    auto *caption = new QLabel(cam("cam.volume"), m_volumeRow);
    setStyleRole(caption, QStringLiteral("onTint caption"));
    volume->addWidget(caption);
    m_volumeSlider = new QSlider(Qt::Horizontal, m_volumeRow);
    m_volumeSlider->setObjectName(QStringLiteral("camera.volume"));
    m_volumeSlider->setRange(10, 100);
    m_volumeSlider->setSingleStep(5);
    m_volumeSlider->setPageStep(10);
    m_volumeSlider->setValue(qRound(m_volume * 100));
    volume->addWidget(m_volumeSlider, 1);
    m_volumeLabel = new QLabel(m_volumeRow);
    m_volumeLabel->setObjectName(QStringLiteral("camera.volumeLabel"));
    m_volumeLabel->setMinimumWidth(44);
    setStyleRole(m_volumeLabel, QStringLiteral("onTint bold"));
    volume->addWidget(m_volumeLabel);
    connect(m_volumeSlider, &QSlider::valueChanged, this, [this](int value) {
        m_volume = value / 100.0;
        m_volumeLabel->setText(QString::number(value) + QLatin1Char('%'));
        // A keyboard step has no release: it is sent at once.
        if (!m_volumeSlider->isSliderDown())
            releaseVolume();
    });
    connect(m_volumeSlider, &QSlider::sliderReleased, this, &CameraScreen::releaseVolume);
    inner->addWidget(m_volumeRow);

    m_controls = new QWidget(ground);
    m_controls->setObjectName(QStringLiteral("camera.controls"));
    auto *controls = new QHBoxLayout(m_controls);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->addStretch(1);
    m_switch = new CameraControlButton(QStringLiteral("🔄"), cam("cam.switch"), m_controls);
    m_switch->setObjectName(QStringLiteral("camera.switch"));
    m_switch->setAction([this] { m_camera->switchCamera(); });
    m_listen = new CameraControlButton(QStringLiteral("🎧"), cam("cam.listen"), m_controls);
    m_listen->setObjectName(QStringLiteral("camera.listen"));
    m_talkButton = new CameraControlButton(QStringLiteral("🎙"), cam("cam.talk"), m_controls);
    m_talkButton->setObjectName(QStringLiteral("camera.talk"));
    m_end = new CameraControlButton(QStringLiteral("⏹"), cam("cam.end"), m_controls);
    m_end->setObjectName(QStringLiteral("camera.end"));
    m_end->setAction([this] { startDetached(m_camera->end()); });
    for (CameraControlButton *b : {m_switch, m_listen, m_talkButton, m_end})
        controls->addWidget(b, 0, Qt::AlignTop);
    controls->addStretch(1);
    inner->addWidget(m_controls);
}

void CameraScreen::apply()
{
    const CameraSession &s = *m_camera;
    const QString child = childLabel(m_device);
    const bool active = s.isActive();
    const bool connected = s.phase() == CamPhase::connected;

    Page page = stoppedPage;
    if (active && s.relayFrame())
        page = relayPage;
    else if (active && s.firstFrameSeen())
        page = videoPage;
    else if (active)
        page = waitingPage;
    m_stack->setCurrentIndex(page);
    if (page == relayPage)
        static_cast<RelayPicture *>(m_relay)->setPicture(*s.relayFrame());
    m_video->setMirrored(s.facing() == QLatin1String("front"));
    m_stageText->setText(cameraStageText(s.stage(), s.retries(), child));
    m_outcomeText->setText(cameraOutcomeText(s.outcome()));
    m_retry->setVisible(!active && m_canEdit && s.outcome() != QLatin1String("unsupported"));

    const int pillWidth = width() - 24;
    for (CameraStatusPill *pill : {m_listeningNote, m_speakingNote, m_micDeniedNote})
        pill->setWidthLimit(pillWidth);
    const bool talkSpeaking = m_talk && m_talk->speaking();
    m_listeningNote->setVisible(active && s.listening());
    m_speakingNote->setVisible(active && m_talking && (talkSpeaking || s.speaking()));
    m_micDeniedNote->setVisible(active && s.micNote() == QLatin1String("micDenied"));

    m_volumeRow->setVisible(active && m_talking);
    m_volumeLabel->setText(QString::number(qRound(m_volume * 100)) + QLatin1Char('%'));

    m_controls->setVisible(active);
    m_switch->setVisible(s.cameraCount() > 1);
    const QColor red = livePalette().controlRed;
    m_listen->setLabel(cam(s.listening() ? "cam.mute" : "cam.listen"));
    m_listen->setIcon(s.listening() ? QStringLiteral("🔇") : QStringLiteral("🎧"));
    m_listen->setFill(s.listening() ? std::nullopt : std::optional<QColor>(red));
    if (connected)
        m_listen->setAction([this] { m_camera->setListening(!m_camera->listening()); });
    else
        m_listen->setAction({});
    m_talkButton->setVisible(canTalkOnCamera(m_device, m_canEdit));
    m_talkButton->setLabel(cam(m_talking ? "cam.talkStop" : "cam.talk"));
    m_talkButton->setFill(m_talking ? std::nullopt : std::optional<QColor>(red));
    if (connected)
        m_talkButton->setAction([this] { toggleTalk(); });
    else
        m_talkButton->setAction({});
}
