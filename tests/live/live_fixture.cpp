/*
 * Brings up a realtime service, the root window, a player for the child's side and a connected
 * parent session, in that order, for tests of live sessions. Tests send frames with push(), read
 * what the parent sent with parentFrames(), and collect timing events from the log through
 * TimingLog.
 */
#include "tests/live/live_fixture.h"

#include "app/kit/language_choice.h"
#include "app/kit/root_application.h"

#include <QStandardPaths>
#include "tests/support/peer/child_peer.h"

#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QMutex>
#include <QTest>

LiveFixture::LiveFixture(int peerLossMs) : engine(peer::testEngineOptions(peerLossMs))
{
    QStandardPaths::setTestModeEnabled(true);
    // Leaves root, player and session null, so a test has to check validity before it calls the
    // methods that use them.
    if (!RealtimeFixture::isValid())
        return;
    chooseLanguage(QStringLiteral("en"));
    root = std::make_unique<RootApplication>();
    root->resize(1000, 760);
    player = std::make_unique<LiveSessionPlayer>(*service, engine);
    session = makeSession(1.0);
    connected = connectSession(*session);
}

LiveFixture::~LiveFixture()
{
    root.reset();
    if (session)
        session->close();
}

// An unknown id gives a default-constructed device, not an error.
ChildDevice LiveFixture::device(const QString &id) const
{
    for (const ChildDevice &d : session->store().state().devices) {
        if (d.id == id)
            return d;
    }
    return {};
}

std::unique_ptr<RemoteControlSession> LiveFixture::makeRemote(const QString &deviceId, double scale)
{
    auto remote = std::make_unique<RemoteControlSession>(*session, engine, device(deviceId));
    remote->timings().scale = scale;
    return remote;
}

QList<QJsonObject> LiveFixture::parentFrames(const QString &op) const
{
    QList<QJsonObject> out;
    for (const auto &f : service->realtime().receivedMessages()) {
        const QJsonObject o = QJsonDocument::fromJson(f.text.toUtf8()).object();
        // An empty op accepts all "rc" frames. Text that is not a JSON object parses to an empty
        // one and is skipped here.
        if (o.value("t") == QLatin1String("rc") && (op.isEmpty() || o.value("op").toString() == op))
            out << o;
    }
    return out;
}

bool LiveFixture::push(const QJsonObject &frame)
{
    return pushAndSettle(*session, QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
}

namespace {
// Guards the list, as Qt may call a message handler from whichever thread logs.
QMutex gLogMutex;
QStringList gEvents;
QtMessageHandler gPrevious = nullptr;

void collect(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("rc-time "))) {
        QMutexLocker lock(&gLogMutex);
        // Takes the third word: "rc-time 120 connected" gives "connected". These lines are kept
        // here and not passed on.
        gEvents << message.section(QLatin1Char(' '), 2, 2);
        return;
    }
    if (gPrevious)
        gPrevious(type, context, message);
}
} // namespace

// The list and the previous handler are global, so one TimingLog may exist at a time.
TimingLog::TimingLog()
{
    gEvents.clear();
    gPrevious = qInstallMessageHandler(collect);
}

TimingLog::~TimingLog()
{
    qInstallMessageHandler(gPrevious);
}

QStringList TimingLog::events()
{
    QMutexLocker lock(&gLogMutex);
    return gEvents;
}

QByteArray jpegOf(QColor colour, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

// Processes events while waiting and returns false if the phase has not come within ms.
bool waitForPhase(const RemoteControlSession &session, RcPhase phase, int ms)
{
    return QTest::qWaitFor([&] { return session.phase() == phase; }, ms);
}
