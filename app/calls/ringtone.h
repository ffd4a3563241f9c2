#pragma once

#include <QObject>

#include <memory>

class BinaryMessenger;
class LoopingSound;
class MethodChannel;

// The one ringtone of the application ("sounds/incoming.wav", looping):
// every incoming-call screen starts it and stops it; two screens share one
// sound and the first to close silences it. While it rings, any key press
// silences it (the key still reaches the focused widget), and so does the
// method "silence" on the "tlm/ring" channel.
class Ringtone : public QObject {
    Q_OBJECT
public:
    static Ringtone &instance();

    // The channel "tlm/ring" on the engine's messenger (once, at start-up).
    void attachMessenger(BinaryMessenger &messenger);

    void start();
    void stop();
    bool isRinging() const { return m_ringing; }
    // A sound is playing (none while the set-up runs or after a stop).
    bool isSounding() const { return bool(m_player); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Ringtone();
    ~Ringtone() override;
    void setSilencers(bool on);

    bool m_ringing = false;
    bool m_silencers = false;
    std::unique_ptr<LoopingSound> m_player;
    std::unique_ptr<MethodChannel> m_channel;
};

// The application's ringtone, started and stopped by the incoming-call screens.
inline void startRingtone() { Ringtone::instance().start(); }
inline void stopRingtone() { Ringtone::instance().stop(); }
