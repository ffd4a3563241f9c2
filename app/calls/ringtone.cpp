#include "app/calls/ringtone.h"

#include "app/calls/looping_sound.h"
#include "engine/method_channel.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

Ringtone &Ringtone::instance()
{
    static Ringtone *ringtone = new Ringtone;
    return *ringtone;
}

Ringtone::Ringtone() = default;
Ringtone::~Ringtone() = default;

void Ringtone::attachMessenger(BinaryMessenger &messenger)
{
    m_channel = std::make_unique<MethodChannel>(QStringLiteral("tlm/ring"), messenger);
    m_channel->setMethodCallHandler([this](const MethodCall &call, MethodReply reply) {
        if (call.method == QLatin1String("silence") && m_ringing)
            stop();
        reply.success();
    });
}

void Ringtone::start()
{
    if (m_ringing)
        return;
    m_ringing = true;
    setSilencers(true);
    // The player is set up on the next turn of the event loop; a stop that
    // comes first wins and no sound starts.
    QTimer::singleShot(0, this, [this] {
        if (!m_ringing || m_player)
            return;
        m_player = makeLoopingSound(QStringLiteral("sounds/incoming.wav"));
        if (m_ringing && m_player)
            m_player->play();
    });
}

void Ringtone::stop()
{
    m_ringing = false;
    setSilencers(false);
    if (auto player = std::move(m_player))
        player->stop();
}

void Ringtone::setSilencers(bool on)
{
    if (on == m_silencers || !qApp)
        return;
    m_silencers = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool Ringtone::eventFilter(QObject *watched, QEvent *event)
{
    // A key press silences the ringtone and goes on to its widget.
    if (event->type() == QEvent::KeyPress && m_ringing && watched->isWidgetType())
        stop();
    return false;
}
