/*
 * Answers one-off requests for the computer's position through Qt Positioning. find() makes the
 * source on first use, hands it to a PendingPosition that settles once, with a fix or with
 * nothing, and suspends until its done signal. When no fix came, it falls back to the source's
 * last known position, then to the last fix this object found. Calls share the source, but each
 * waits on a PendingPosition of its own.
 */
#include "platform/position/own_position.h"

#include <QGeoPositionInfoSource>
#include <QNmeaPositionInfoSource>
#include <QTcpSocket>
#include <QUrl>
#include <QPointer>
#include <QTimer>

#include <QCoroSignal>

namespace {

// One lookup: the first update, an error or the limit, whichever comes first.
class PendingPosition : public QObject {
    Q_OBJECT
public:
    PendingPosition(QGeoPositionInfoSource *source, std::chrono::milliseconds limit)
    {
        connect(source, &QGeoPositionInfoSource::positionUpdated, this, [this](const QGeoPositionInfo &info) {
            // An invalid update is passed over and the wait goes on until a valid one, an error or
            // the limit.
            if (info.isValid())
                finish(GeoPoint{info.coordinate().latitude(), info.coordinate().longitude()});
        });
        connect(source, &QGeoPositionInfoSource::errorOccurred, this, [this] { finish(std::nullopt); });
        m_cut.setSingleShot(true);
        connect(&m_cut, &QTimer::timeout, this, [this] { finish(std::nullopt); });
        m_cut.start(limit);
        source->setPreferredPositioningMethods(QGeoPositionInfoSource::AllPositioningMethods);
        // Called last, with the signals connected and the timer running, so an answer given from
        // inside this call is still caught.
        source->requestUpdate(int(limit.count()));
    }
    bool isDone() const { return m_done; }
    std::optional<GeoPoint> result() const { return m_result; }

Q_SIGNALS:
    void done();

private:
    // The first outcome wins: whatever comes later returns at the guard, so done is emitted once
    // and the result stays as it was.
    void finish(std::optional<GeoPoint> result)
    {
        if (m_done)
            return;
        m_done = true;
        m_result = result;
        m_cut.stop();
        Q_EMIT done();
    }

    QTimer m_cut;
    bool m_done = false;
    std::optional<GeoPoint> m_result;
};

} // namespace

OwnPosition::OwnPosition(QString setting, QObject *parent)
    : QObject(parent)
    , m_setting(std::move(setting))
{
}

OwnPosition::~OwnPosition() = default;

OwnPosition &OwnPosition::application()
{
    static OwnPosition *own = new OwnPosition;
    return *own;
}

QGeoPositionInfoSource *OwnPosition::source()
{
    // A failed attempt counts as made too: null is then the answer for this object's lifetime, and
    // the setting is not read again.
    if (m_made)
        return m_source;
    m_made = true;
    const QString setting = m_setting.trimmed();
    if (setting == QLatin1String("none"))
        return nullptr;
    if (setting.startsWith(QLatin1String("nmea:"))) {
        // Made here rather than through the plug-in, which is hidden from
        // processes in test mode: sentences read as they arrive.
        const QUrl address(setting.mid(5));
        if (address.scheme() != QLatin1String("socket") || address.host().isEmpty() || address.port() <= 0)
            return nullptr;
        auto *socket = new QTcpSocket(this);
        auto *nmea = new QNmeaPositionInfoSource(QNmeaPositionInfoSource::RealTimeMode, this);
        socket->connectToHost(address.host(), quint16(address.port()));
        nmea->setDevice(socket);
        m_source = nmea;
    } else {
        m_source = QGeoPositionInfoSource::createDefaultSource(this);
    }
    return m_source;
}

QCoro::Task<std::optional<GeoPoint>> OwnPosition::find(std::chrono::milliseconds limit)
{
    // This object may be destroyed during the wait, and the source, its child, with it. After the
    // wait neither is touched until `self` has been checked.
    QPointer<OwnPosition> self(this);
    QGeoPositionInfoSource *src = source();
    if (!src || src->error() == QGeoPositionInfoSource::AccessError)
        co_return std::nullopt;
    auto *pending = new PendingPosition(src, limit);
    // The lookup may have settled in the constructor; waiting then would miss the signal already
    // sent.
    if (!pending->isDone())
        co_await qCoro(pending, &PendingPosition::done);
    const std::optional<GeoPoint> found = pending->result();
    // Deleted later because the coroutine may be running inside the emission of done.
    pending->deleteLater();
    if (!self)
        co_return found;
    if (found) {
        m_last = found;
        co_return found;
    }
    // Access may have been denied during the wait; then not even an older position is returned.
    if (src->error() == QGeoPositionInfoSource::AccessError)
        co_return std::nullopt;
    const QGeoPositionInfo last = src->lastKnownPosition();
    if (last.isValid())
        co_return GeoPoint{last.coordinate().latitude(), last.coordinate().longitude()};
    co_return m_last;
}

#include "own_position.moc"
