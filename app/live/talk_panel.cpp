/*
 * Shows a push-to-talk session and, once it is over, a line saying how it ended. The panel
 * refreshes on the session's changed() signal, and apply() then reads phase, speaking state and
 * outcome from the session, so the panel holds no copy of them. Taps go the other way: the round
 * button calls setMic(), the end button calls end(), and the display follows with the next
 * changed(). The free functions find and start a desktop sound settings program for when the
 * microphone could not be opened. setupContent() has to run before apply(), which uses the widgets
 * it creates.
 */
#include "app/live/talk_panel.h"

#include "app/kit/app_theme.h"
#include "app/kit/live_palette.h"
#include "app/kit/camera_status_pill.h"
#include "app/kit/snack_bar.h"
#include "app/l10n/live_session_text.h"
#include "app/live/talk_session.h"
#include "platform/webrtc/data_channel.h"
#include "platform/webrtc/peer_connection.h"
#include "app/service/detached_task.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

QString talk(const char *key, const QString &child = {})
{
    return liveSessionText(QLatin1String(key), {{QStringLiteral("child"), child}});
}

// Shared by the snack bar note and the panel's outcome line, so both word the missing microphone
// the same way.
QString noMicText()
{
    return talk("talk.noMic") + QLatin1Char(' ') + talk("talk.parentMicDenied");
}

} // namespace

// The order of the list decides when several programs are installed. The search runs again on each
// call, so a program installed while the app is running is found the next time.
std::optional<QStringList> soundSettingsCommand()
{
    // The first installed of the usual desktops' sound settings.
    static const QList<QStringList> candidates{
        {QStringLiteral("pavucontrol"), QStringLiteral("--tab=4")},
        {QStringLiteral("gnome-control-center"), QStringLiteral("sound")},
        {QStringLiteral("systemsettings"), QStringLiteral("kcm_pulseaudio")},
        {QStringLiteral("xfce4-pulseaudio-plugin")},
        {QStringLiteral("mate-volume-control")},
        {QStringLiteral("cinnamon-settings"), QStringLiteral("sound")},
    };
    for (const QStringList &c : candidates) {
        const QString path = QStandardPaths::findExecutable(c.first());
        if (!path.isEmpty()) {
            // The list is shared and const, so the full path goes into a copy. If
            // gnome-control-center is found in /usr/bin, the result is
            // {"/usr/bin/gnome-control-center", "sound"}: program first, arguments after it.
            QStringList command = c;
            command[0] = path;
            return command;
        }
    }
    return std::nullopt;
}

bool openMicPrivacySettings()
{
    const std::optional<QStringList> command = soundSettingsCommand();
    if (!command)
        return false;
    QStringList arguments = *command;
    // takeFirst() also removes the program from the list, which leaves just the arguments for
    // startDetached().
    const QString program = arguments.takeFirst();
    // Any failure to start it is ignored: the note has done what it can.
    QProcess::startDetached(program, arguments);
    return true;
}

void showNoMicNote(QWidget *screen)
{
    if (!screen)
        return;
    // The button is offered only if there is something to open. Its action searches again when
    // pressed, so it does not depend on the result found here.
    if (soundSettingsCommand())
        showSnackBar(screen, noMicText(), {QStringLiteral("⚙"), talk("talk.openSettings"), [] { openMicPrivacySettings(); }}, 8000);
    else
        showSnackBar(screen, noMicText(), 8000);
}

// --- Push to talk -------------------------------------------------------------------

PushToTalkButton::PushToTalkButton(TalkSession *session, QWidget *parent)
    : QAbstractButton(parent), m_session(session), m_size(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("talkPanel.ptt"));
    setCursor(Qt::PointingHandCursor);
    setFixedSize(120, 120);
    m_size->setDuration(150);
    // Start and end are both 84 so that the end value is already set when sync(), called at the
    // end of this constructor, compares it with its target.
    m_size->setStartValue(84);
    m_size->setEndValue(84);
    connect(m_size, &QVariantAnimation::valueChanged, this, [this] { update(); });
    auto *spin = new QTimer(this);
    spin->setInterval(80);
    // Each tick turns the arc by 30 degrees, so a full turn takes 12 ticks, or 960 ms. The timer
    // runs as long as the button exists, but it repaints only while the button is visible and the
    // session is not connected.
    connect(spin, &QTimer::timeout, this, [this] {
        if (m_session && m_session->phase() != TalkPhase::connected && isVisible()) {
            m_spin = (m_spin + 30) % 360;
            update();
        }
    });
    spin->start();
    // A tap before the connection is up does nothing. The button does not change its own look
    // here: setMic() makes the session emit changed(), and the panel's refresh leads back to
    // sync().
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_session && m_session->phase() == TalkPhase::connected)
            m_session->setMic(!m_session->speaking());
    });
    sync();
}

// The diameter in pixels at this moment of the animation, between 84 at rest and 96 while
// speaking; 84 also stands in if the animation has no value yet.
int PushToTalkButton::diameter() const
{
    return m_size->currentValue().isValid() ? m_size->currentValue().toInt() : 84;
}

void PushToTalkButton::sync()
{
    const bool speaking = m_session && m_session->speaking();
    const int target = speaking ? 96 : 84;
    // sync() runs on every refresh of a live panel, so the animation restarts only when the target
    // differs. It begins at the present diameter: a switch-off that comes while the circle is at
    // 90 shrinks it from 90 to 84 without a jump.
    if (m_size->endValue().toInt() != target) {
        m_size->stop();
        m_size->setStartValue(diameter());
        m_size->setEndValue(target);
        m_size->start();
    }
    const QString label = talk(speaking ? "talk.tapOff" : "talk.hold");
    setToolTip(label);
    setAccessibleName(label);
    update();
}

QSize PushToTalkButton::sizeHint() const
{
    return QSize(120, 120);
}

void PushToTalkButton::paintEvent(QPaintEvent *)
{
    const AppTheme &theme = currentTheme();
    const bool connected = m_session && m_session->phase() == TalkPhase::connected;
    // Speaking counts only while connected, so there are three looks: speaking, connected but
    // silent, and waiting.
    const bool speaking = connected && m_session->speaking();
    const QColor fill = speaking ? livePalette().speaking : connected ? theme.brand : livePalette().waiting;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int d = diameter();
    const QRectF circle((width() - d) / 2.0, (height() - d) / 2.0, d, d);
    p.setPen(Qt::NoPen);
    if (speaking) {
        QColor glow = fill;
        glow.setAlphaF(0.45);
        p.setBrush(glow);
        // The glow reaches 10 pixels beyond the circle on each side. At the full 96 that makes
        // 116, which still fits the fixed 120 pixel widget; a larger circle or glow would be cut
        // off.
        p.drawEllipse(circle.adjusted(-10, -10, 10, 10));
    }
    p.setBrush(fill);
    p.drawEllipse(circle);
    if (connected) {
        p.setFont(appFont(TextStyle::talkGlyph, font()));
        p.setPen(theme.onTint);
        p.drawText(circle, Qt::AlignCenter, speaking ? QStringLiteral("🎙") : QStringLiteral("🎤"));
    } else {
        QPen pen(theme.onTint, 3);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        const QRectF arc(circle.center().x() - 12, circle.center().y() - 12, 24, 24);
        // Qt counts arc angles in sixteenths of a degree, with positive values running
        // counter-clockwise. The negated start makes the three-quarter arc turn clockwise: m_spin
        // 30 starts it at -480.
        p.drawArc(arc, -m_spin * 16, 270 * 16);
    }
}

// --- Panel ----------------------------------------------------------------------------

TalkPanel::TalkPanel(TalkSession *session, QString child, QWidget *parent)
    : Component(parent), m_session(session), m_child(std::move(child))
{
    // The session is held through a QPointer, so it may be deleted before the panel; the other
    // methods test it for null before use.
    setObjectName(QStringLiteral("talkPanel"));
    if (session)
        connect(session, &TalkSession::changed, this, [this] { refresh(); });
}

void TalkPanel::paintEvent(QPaintEvent *event)
{
    const AppTheme &theme = currentTheme();
    QPainter p(this);
    if (m_session && m_session->isActive()) {
        QColor tint = theme.accent;
        tint.setAlphaF(0.10);
        // The opaque surface goes down first because the accent tint is only a tenth opaque and
        // would otherwise mix with whatever lies behind the panel.
        p.fillRect(rect(), theme.surface);
        p.fillRect(rect(), tint);
    } else {
        p.fillRect(rect(), theme.surface);
    }
    Component::paintEvent(event);
}

// Builds the live half and the finished half once, one below the other; apply() later shows
// exactly one of them.
void TalkPanel::setupContent()
{
    auto *column = new QVBoxLayout(body());
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);

    m_live = new QWidget(body());
    auto *live = new QVBoxLayout(m_live);
    live->setContentsMargins(0, 0, 0, 0);
    live->setSpacing(8);
    auto *badge = new CameraStatusPill(QStringLiteral("🎤"), talk("talk.childMic", m_child), livePalette().pillRed, m_live);
    badge->setObjectName(QStringLiteral("talkPanel.childMic"));
    badge->setStrong(true);
    // Only the text label inside the badge is kept. apply() gets back to the badge through the
    // label's parent, so the label must stay a direct child of the badge and keep this object
    // name.
    m_childMic = badge->findChild<QLabel *>(QStringLiteral("cameraPill.text"));
    live->addWidget(badge, 0, leadingTextAlignment());
    auto *row = new QHBoxLayout;
    m_status = new QLabel(m_live);
    m_status->setObjectName(QStringLiteral("talkPanel.status"));
    m_status->setWordWrap(true);
    setStyleRole(m_status, QStringLiteral("bold"));
    row->addWidget(m_status, 1);
    auto *end = new QPushButton(QStringLiteral("📞 ") + talk("talk.end"), m_live);
    end->setObjectName(QStringLiteral("talkPanel.end"));
    setStyleRole(end, QStringLiteral("text"));
    connect(end, &QPushButton::clicked, this, [this] {
        // end() is a coroutine that may wait for the network, so it runs detached from the click.
        // Its default reason "parent" makes apply() show the plain ended text.
        if (m_session)
            startDetached(m_session->end());
    });
    row->addWidget(end);
    live->addLayout(row);
    m_ptt = new PushToTalkButton(m_session, m_live);
    live->addWidget(m_ptt, 0, Qt::AlignHCenter);
    auto *note = new QLabel(talk("talk.note"), m_live);
    note->setObjectName(QStringLiteral("talkPanel.note"));
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignCenter);
    setStyleRole(note, QStringLiteral("secondary caption"));
    live->addWidget(note);
    column->addWidget(m_live);

    m_over = new QWidget(body());
    auto *over = new QVBoxLayout(m_over);
    over->setContentsMargins(0, 0, 0, 0);
    m_outcome = new QLabel(m_over);
    m_outcome->setObjectName(QStringLiteral("talkPanel.outcome"));
    m_outcome->setWordWrap(true);
    setStyleRole(m_outcome, QStringLiteral("secondary caption"));
    over->addWidget(m_outcome);
    m_openSettings = new QPushButton(QStringLiteral("⚙ ") + talk("talk.openSettings"), m_over);
    m_openSettings->setObjectName(QStringLiteral("talkPanel.openSettings"));
    setStyleRole(m_openSettings, QStringLiteral("text"));
    connect(m_openSettings, &QPushButton::clicked, this, [] { openMicPrivacySettings(); });
    over->addWidget(m_openSettings, 0, leadingTextAlignment());
    column->addWidget(m_over);
}

void TalkPanel::apply()
{
    if (!m_session)
        return;
    const TalkSession &s = *m_session;
    const bool active = s.isActive();
    m_live->setVisible(active);
    m_over->setVisible(!active);
    if (active) {
        auto *badge = static_cast<CameraStatusPill *>(m_childMic->parentWidget());
        // The 32 pixels are the left and right margins of 16 set in setupContent(); a panel 360
        // wide leaves the badge 328.
        badge->setWidthLimit(width() - 32);
        badge->setVisible(s.childMicOn());
        if (s.phase() == TalkPhase::starting)
            m_status->setText(talk("talk.connecting", m_child));
        else if (s.speaking())
            m_status->setText(talk("talk.speaking") + QLatin1Char(' ') + talk("talk.tapOff"));
        else
            m_status->setText(talk("talk.hold"));
        // The button has no connection to the session's signal, so this call is what updates its
        // size and label.
        m_ptt->sync();
    } else {
        const QString outcome = s.outcome().value_or(QString());
        QString text;
        // The outcome strings are the ones the session sets. Any value not named here, such as
        // "timeout" or "failed", gets the general failure text, so a new outcome needs its own
        // branch to read differently.
        if (outcome == QLatin1String("offline"))
            text = talk("talk.offline");
        else if (outcome == QLatin1String("forbidden"))
            text = talk("talk.viewOnly");
        else if (outcome == QLatin1String("noMic"))
            text = noMicText();
        else if (outcome == QLatin1String("parent") || outcome == QLatin1String("idle") || outcome == QLatin1String("device"))
            text = talk("talk.ended");
        else
            text = talk("talk.failed");
        m_outcome->setText(text);
        // The outcome is tested first, so the search for a settings program runs only after a
        // microphone failure.
        m_openSettings->setVisible(outcome == QLatin1String("noMic") && soundSettingsCommand().has_value());
    }
    // The background drawn in paintEvent() depends on whether the session is active, so it is
    // repainted along with the contents.
    update();
}
