// Input, control messages, clipboard and relay pictures of a remote-control session.
#include "app/live/remote_control_session.h"

#include "platform/webrtc/data_channel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace {

QString clipboardText()
{
    if (auto *clipboard = QGuiApplication::clipboard())
        return clipboard->text();
    return {};
}

QByteArray encoded(const QVariantMap &message)
{
    return QJsonDocument(QJsonObject::fromVariantMap(message)).toJson(QJsonDocument::Compact);
}

// A clipboard text goes to the child in one "ctl" message; one the channel
// cannot carry would be dropped on the way, so it is not sent at all.
std::optional<QVariantMap> clipMessage(const QString &text)
{
    QVariantMap message{{QStringLiteral("t"), QStringLiteral("clip")}, {QStringLiteral("text"), text}};
    if (encoded(message).size() > webrtc::DataChannel::maxMessageSize)
        return std::nullopt;
    return message;
}

bool isOpen(const webrtc::DataChannel *channel)
{
    return channel && channel->state() == webrtc::DataChannelState::Open;
}

} // namespace

// Not inlined: GCC 12 at -O3 takes the unused alternatives of the event
// copied into the waiting list for uninitialised (-Wmaybe-uninitialized).
[[gnu::noinline]] void RemoteControlSession::sendRemoteInput(const RemoteInputEvent &event)
{
    if (m_disposed)
        return;
    if (m_inputChainPending) {
        m_waitingInput.append(event);
        return;
    }
    routeInput(event);
}

void RemoteControlSession::routeInput(const RemoteInputEvent &original)
{
    RemoteInputEvent event = original;
    if (const auto *key = std::get_if<KeyInput>(&event); key && m_device.platform == DevicePlatform::macos)
        event = remapShortcutForMac(*key);
    if (m_relay) {
        m_signals.send({{QStringLiteral("lite"), 1}, {QStringLiteral("op"), QStringLiteral("in")},
                           {QStringLiteral("e"), inputMessage(event)}});
        return;
    }
    if (std::holds_alternative<PointerMove>(event) && isOpen(m_move)) {
        if (m_move->bufferedAmount() > quint64(kMoveQueueLimit))
            return;
        sendOnChannel(m_move, inputMessage(event));
        return;
    }
    if (!isOpen(m_input))
        return;
    if (const auto *wheel = std::get_if<WheelInput>(&event)) {
        m_wheelX += wheel->dx;
        m_wheelY += wheel->dy;
        if (!m_wheelTimer.isActive())
            m_wheelTimer.start(m_timings.wait(RemoteControlTimings::wheelSeconds));
        return;
    }
    sendOnChannel(m_input, inputMessage(event));
}

void RemoteControlSession::flushWheel()
{
    const double dx = qBound(-20.0, m_wheelX, 20.0);
    const double dy = qBound(-20.0, m_wheelY, 20.0);
    m_wheelX = m_wheelY = 0;
    if (dx == 0 && dy == 0)
        return;
    if (isOpen(m_input))
        sendOnChannel(m_input, wheelMessage({dx, dy}));
}

void RemoteControlSession::sendOnChannel(webrtc::DataChannel *channel, const QVariantMap &message)
{
    try {
        channel->sendText(QString::fromUtf8(encoded(message)));
    } catch (...) {
        // What the transport cannot deliver is dropped.
    }
}

void RemoteControlSession::sendCtlMessage(const QVariantMap &message)
{
    if (isOpen(m_ctl))
        sendOnChannel(m_ctl, message);
}

void RemoteControlSession::setRemoteQuality(const QString &level)
{
    if (level == m_quality)
        return;
    m_quality = level;
    if (m_relay)
        m_signals.send({{QStringLiteral("lite"), 1}, {QStringLiteral("op"), QStringLiteral("q")}, {QStringLiteral("level"), level}});
    sendCtlMessage({{QStringLiteral("t"), QStringLiteral("quality")}, {QStringLiteral("level"), level}});
    notify();
}

void RemoteControlSession::selectRemoteScreen(const QString &id)
{
    if (m_currentScreen == id)
        return;
    m_currentScreen = id;
    sendCtlMessage({{QStringLiteral("t"), QStringLiteral("screen")}, {QStringLiteral("id"), id}});
    notify();
}

void RemoteControlSession::pasteClipboardToChild()
{
    const QString text = clipboardText();
    if (text.isEmpty())
        return;
    if (!isRelayMode()) {
        if (const std::optional<QVariantMap> message = clipMessage(text)) {
            m_lastClipboardText = text;
            sendCtlMessage(*message);
        } else {
            Q_EMIT clipboardTooLarge();
        }
        return;
    }
    const QString typed = text.left(5000);
    for (qsizetype at = 0; at < typed.size(); at += 500)
        sendRemoteInput(TextInput{typed.mid(at, 500)});
}

void RemoteControlSession::pressPasteKey(const ModifierSet &modifiers)
{
    if (!isRelayMode() && !m_inputChainPending)
        syncClipboardThenPasteKey(modifiers);
    else
        sendRemoteInput(KeyInput{QStringLiteral("v"), modifiers});
}

void RemoteControlSession::syncClipboardThenPasteKey(const ModifierSet &modifiers)
{
    if (m_disposed)
        return;
    const QString text = clipboardText();
    const bool fresh = !text.isEmpty() && text != m_lastClipboardText;
    const std::optional<QVariantMap> message = fresh && text.size() <= kMaxClipboardText ? clipMessage(text) : std::nullopt;
    if (fresh && !message) {
        Q_EMIT clipboardTooLarge();
        return;
    }
    m_inputChainPending = true;
    const auto finish = [this, modifiers] {
        m_inputChainPending = false;
        routeInput(KeyInput{QStringLiteral("v"), modifiers});
        const QList<RemoteInputEvent> waiting = std::exchange(m_waitingInput, {});
        for (const RemoteInputEvent &e : waiting)
            sendRemoteInput(e);
    };
    if (!message) {
        finish();
        return;
    }
    m_lastClipboardText = text;
    sendCtlMessage(*message);
    QTimer::singleShot(m_timings.wait(RemoteControlTimings::pasteSeconds), this, finish);
}

ModifierSet RemoteControlSession::pointerModifiers(const ModifierSet &physical) const
{
    ModifierSet mods = m_held->value() | physical;
    if (m_device.platform != DevicePlatform::macos)
        mods.remove(QStringLiteral("meta"));
    return mods;
}

void RemoteControlSession::resetPermissions()
{
    m_permResetState = QStringLiteral("sent");
    sendCtlMessage({{QStringLiteral("t"), QStringLiteral("permReset")}});
    m_permResetTimer.start(m_timings.wait(RemoteControlTimings::permResetSeconds));
    notify();
}

void RemoteControlSession::relaunchOnMac()
{
    m_relaunchSent = true;
    sendCtlMessage({{QStringLiteral("t"), QStringLiteral("permRelaunch")}});
    notify();
}

void RemoteControlSession::onCtlText(const QString &text)
{
    if (m_disposed)
        return;
    if (m_transfers && m_transfers->handleFileMessage(text))
        return;
    const std::optional<CtlMessage> message = parseCtlMessage(text);
    if (!message)
        return;
    if (const auto *clip = std::get_if<CtlClipboard>(&*message)) {
        if (clip->text != m_lastClipboardText) {
            m_lastClipboardText = clip->text;
            if (auto *clipboard = QGuiApplication::clipboard())
                clipboard->setText(clip->text);
        }
        return;
    }
    if (const auto *screens = std::get_if<CtlScreens>(&*message)) {
        m_screens = screens->screens;
        m_currentScreen = screens->current;
    } else if (const auto *perm = std::get_if<CtlPermissions>(&*message)) {
        m_missingPermissions = perm->missing;
    } else if (const auto *reset = std::get_if<CtlPermissionReset>(&*message)) {
        m_permResetTimer.stop();
        m_permResetState = reset->ok ? QStringLiteral("ok") : QStringLiteral("fail");
    } else if (const auto *desk = std::get_if<CtlDesktop>(&*message)) {
        m_desktopName = desk->name;
        if (!isSecureDesktopShown())
            m_desktop.reset();
    }
    notify();
}

void RemoteControlSession::handleRelayMessage(const QVariantMap &data)
{
    const QString op = data.value(QStringLiteral("op")).toString();
    if (op == QLatin1String("st")) {
        m_screenOff = data.value(QStringLiteral("screen")).toString() == QLatin1String("off");
        m_locked = data.value(QStringLiteral("locked")).typeId() == QMetaType::Bool && data.value(QStringLiteral("locked")).toBool();
        notify();
        return;
    }
    if (op == QLatin1String("err") && m_device.platform == DevicePlatform::android) {
        m_waitingForRestart = false;
        const QVariant code = data.value(QStringLiteral("code"));
        fail(code.typeId() == QMetaType::QString && code.toString() == QLatin1String("noA11y") ? QStringLiteral("noA11y")
                                                                                               : QStringLiteral("unsupported"));
        return;
    }
    if (!m_relay || !m_relay->acceptRelayMessage(data) || !m_relay->lastFrame())
        return;
    m_lastRelayPicture = m_relay->lastFrame();
    if (m_relay->frameSize())
        m_videoSize = m_relay->frameSize();
    if (m_phase != RcPhase::connected) {
        logTiming("firstFrame");
        connectedAtLast();
    } else {
        notify();
    }
}
