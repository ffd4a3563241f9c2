// Local stand-in of the family service: serves the demo family over TLS on
// 127.0.0.1 with a CA kept in the state folder, plays its devices and
// children (tests/support/family), keeps the family in
// <state-dir>/state.json across runs (a new demo family when there is
// none), and writes <state-dir>/env for scripts/run once it is listening. With --identity it
// also runs the identity service's local emulator with a demo parent
// account (one password for the life of the folder, its accounts kept in
// <state-dir>/identity) and a double of Google's OAuth
// endpoints, so both sign-in ways work without the real services. It also
// serves map-like tiles (tests/support/map) for the family's own map
// template and the four built-in ones, so the map works without internet.
#include "tests/support/family/family_service_double.h"
#include "tests/support/family/family_service_players.h"
#include "tools/standin/rules_family.h"
#include "tests/support/family/usage_player.h"
#include "tests/support/family/status_under_policy.h"
#include "tools/standin/demo_usage.h"
#include "tools/standin/demo_screenshots.h"
#include "tests/support/family/screenshot_player.h"
#include "tools/standin/ring_schedule.h"
#include "tools/standin/standin_calls.h"
#include "tools/standin/standin_group_calls.h"
#include "tests/support/family/family_tls_fixture.h"
#include "tests/support/identity/identity_emulator.h"
#include "tests/support/map/tile_server_double.h"
#include "tests/support/oauth/oauth_double.h"
#include "tests/support/position/nmea_feed.h"
#include "tools/standin/device_reach.h"
#include "tools/standin/family_chats.h"
#include "tools/standin/family_life.h"
#include "tools/standin/location_days.h"
#include "tools/standin/rules_demo.h"
#include "tools/standin/standin_live.h"
#include "tools/standin/standin_options.h"
#include "tools/standin/state_file.h"
#include "platform/process/stop_signals.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <QCoreApplication>
#include <QDir>
#include <QLockFile>
#include <QSaveFile>
#include <QTimer>
#include <QTextStream>
#include <QUrl>

#include <cstdio>

namespace {

// Single-quoted for the shell, so any folder name survives `source`.
QString shellQuoted(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// The stand-in's own OAuth client: only its double knows it.
const QString kOAuthClientId = QStringLiteral("standin-desktop-client.apps.example.com");
const QString kOAuthClientSecret = QStringLiteral("standin-client-secret");

struct DemoParent
{
    QString email = QStringLiteral("demo.parent@example.com");
    QString password;
};

QString newDemoPassword()
{
    static const char alphabet[] = "abcdefghijkmnpqrstuvwxyz23456789";
    QString password = QStringLiteral("demo-");
    for (int i = 0; i < 10; ++i)
        password += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet) - 1)]);
    return password;
}

// The demo parent's password lives as long as the state folder (the
// user's only), so every run prints the same one.
QString keptDemoPassword(const QString &dir)
{
    QFile file(QDir(dir).filePath(QStringLiteral("demo-parent.json")));
    if (file.open(QIODevice::ReadOnly)) {
        const QString kept = QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("password")).toString();
        if (!kept.isEmpty())
            return kept;
    }
    const QString password = newDemoPassword();
    QSaveFile out(file.fileName());
    if (out.open(QIODevice::WriteOnly)) {
        out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        out.write(QJsonDocument(QJsonObject{{QLatin1String("password"), password}}).toJson());
        out.commit();
    }
    return password;
}

// Finds the demo parent among the accounts the emulator kept, or makes the
// account with its address already confirmed, so the app lets it in at once.
bool ensureDemoParent(const IdentityEmulator &identity, const QString &dir, DemoParent *demo)
{
    demo->password = keptDemoPassword(dir);
    const QJsonObject credentials{{QLatin1String("email"), demo->email},
                                  {QLatin1String("password"), demo->password},
                                  {QLatin1String("returnSecureToken"), true}};
    if (identity.callIdentity(QStringLiteral("accounts:signInWithPassword"), credentials).contains(QLatin1String("idToken")))
        return true;
    const QJsonObject created = identity.callIdentity(QStringLiteral("accounts:signUp"), credentials);
    const QString idToken = created.value(QLatin1String("idToken")).toString();
    if (idToken.isEmpty()) {
        // The account is there with a password the parent changed in the app.
        const QString reason = created.value(QLatin1String("error")).toObject().value(QLatin1String("message")).toString();
        if (reason == QLatin1String("EMAIL_EXISTS")) {
            std::fprintf(stderr, "tlm_standin: the demo parent's password was changed; scripts/run --fresh starts anew\n");
            return true;
        }
        return false;
    }
    identity.callIdentity(QStringLiteral("accounts:sendOobCode"),
                          {{QLatin1String("requestType"), QLatin1String("VERIFY_EMAIL")},
                           {QLatin1String("idToken"), idToken}});
    bool verified = false;
    for (const auto &code : identity.oobCodes(demo->email)) {
        const QJsonObject applied = identity.callIdentity(QStringLiteral("accounts:update"),
                                                          {{QLatin1String("oobCode"), code.oobCode}});
        verified = verified || applied.value(QLatin1String("emailVerified")).toBool();
    }
    // Written at once, so a run that does not end cleanly keeps it too.
    if (verified && !identity.exportData())
        std::fprintf(stderr, "tlm_standin: the identity emulator did not write its accounts\n");
    return verified;
}

int fail(const QString &message)
{
    std::fprintf(stderr, "tlm_standin: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tlm_standin"));

    int exitCode = 0;
    const auto options = StandinOptions::parse(app.arguments(), &exitCode);
    if (!options)
        return exitCode;

    // The folder holds the family and the CA's key: the user's only.
    const QString dir = options->stateDir;
    if (!QDir().mkpath(dir))
        return fail(QStringLiteral("cannot create %1").arg(dir));
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // One stand-in per folder. The lock is held for the whole run: only a
    // holder that is gone makes it stale, never its age.
    QLockFile lock(QDir(dir).filePath(QStringLiteral("lock")));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0))
        return fail(QStringLiteral("another stand-in is using %1").arg(dir));

    const FamilyTlsFixture tls(dir);
    if (!tls.isValid())
        return fail(tls.errorText());

    FamilyServiceDouble service(tls.serverConfiguration());
    StateFile stateFile(QDir(dir).filePath(QStringLiteral("state.json")));
    QString error;
    if (stateFile.exists() && !stateFile.load(&service.state(), &error))
        return fail(error + QStringLiteral(" (scripts/run --fresh starts a new demo family)"));
    const bool resumed = stateFile.exists();
    if (!resumed)
        addRulesDemo(service.state());
    // Listening first: addresses the players hand out carry the port.
    if (!service.listen(options->port))
        return fail(QStringLiteral("cannot listen on 127.0.0.1:%1").arg(options->port));
    FamilyServicePlayers players(service);
    players.devices.setFollowSchedules(options->followSchedules);
    players.devices.setRestartDelayMs(options->restartDelayMs);
    FamilyLife life(service, players.requests, players.pairing, options->life);
    life.setFollowSchedules(options->followSchedules);
    playRulesFamily(service, players.devices);
    UsagePlayer usage(service);
    seedDemoUsage(service, usage);
    ScreenshotPlayer shots(service);
    seedDemoScreenshots(service, shots, usage, !resumed);
    DemoScreenshotCapture capture(service, shots, usage);
    LocationDays days(service, players.locations);
    const int ringEveryMs = qEnvironmentVariableIsSet("TLM_STANDIN_RING_MS")
                                ? qEnvironmentVariableIntValue("TLM_STANDIN_RING_MS") : 600000;
    StandinCalls calls(service);
    StandinLive live(service, QDir(dir).filePath(QStringLiteral("files")));
    StandinGroupCalls groupCalls(service);
    // A device that is off, asleep or offline refuses what it cannot take,
    // and ends what it can no longer carry.
    const auto takes = [&service](const QString &deviceId, const QString &kind) {
        return deviceTakesSession(service.state().device(deviceId), kind);
    };
    live.player().setReachable(takes);
    calls.setReachable([takes](const QString &deviceId) { return takes(deviceId, QStringLiteral("call")); });
    // Minh's group call and Lan's phone take turns, one interval apart.
    RingSchedule rings(ringEveryMs, {{[&groupCalls] { groupCalls.ring(); }, [&groupCalls] { return groupCalls.busy(); }},
                                     {[&calls] { calls.ring(); }, [&calls] { return calls.busy(); }}});
    QObject::connect(&service.realtime(), &FamilyRealtimeDouble::socketConnected, &rings, &RingSchedule::appConnected);
    FamilyChats chats(service, players.chats);
    // The owner is the demo parent who signs in.
    chats.setOwnerEmail(DemoParent().email);
    // Link codes last the 15 minutes the app's texts promise.
    players.pairing.setValiditySeconds(15 * 60);
    // Each device's status as its policy makes it now (a limit gives the
    // time left), at the start and after any change that left it out (a
    // TV's power command), so the status lines do not jump.
    const auto statusesUnderPolicy = [&service, follow = options->followSchedules](bool push) {
        for (const QJsonValue &value : service.state().devices()) {
            QJsonObject device = value.toObject();
            const QJsonObject status = device.value(QLatin1String("status")).toObject();
            const QJsonObject ruled = statusUnderPolicy(device.value(QLatin1String("policy")).toObject(), status,
                                                        QDateTime::currentDateTime(), follow);
            if (ruled == status)
                continue;
            device.insert(QStringLiteral("status"), ruled);
            service.state().setDevice(device);
            if (push)
                service.realtime().push(QJsonObject{{"t", "status"}, {"deviceId", device.value(QLatin1String("id"))}, {"status", ruled}});
        }
    };
    statusesUnderPolicy(false);
    QTimer reachTimer;
    QObject::connect(&reachTimer, &QTimer::timeout, [&live, &calls, &service, &usage, &statusesUnderPolicy] {
        statusesUnderPolicy(true);
        live.player().endUnreachableSessions();
        calls.endIfUnreachable();
        // Today's report follows the minutes the PC's status counts.
        reportPcToday(service, usage);
    });
    reachTimer.start(500);

    // Test tiles on a port of their own: the one of the last run when it is
    // free, so the family stays as it was and the app's tile cache still
    // fits; the family's "mapTiles" follows the port.
    TileServerDouble tiles;
    const QString lastTiles = service.state().family.value(QLatin1String("mapTiles")).toString();
    const int lastPort = QUrl(QString(lastTiles).remove(QLatin1Char('{')).remove(QLatin1Char('}'))).port();
    if (!(lastPort > 0 && tiles.listen(quint16(lastPort))) && !tiles.listen())
        return fail(QStringLiteral("the tile server could not listen"));
    service.state().family.insert(QLatin1String("mapTiles"), tiles.tileTemplate(TileServerDouble::Source::family));

    // The parent's computer stands a few streets from the family's homes:
    // its position comes as NMEA sentences from a loopback socket.
    NmeaFeed ownPosition;
    if (!ownPosition.listen())
        return fail(QStringLiteral("the position feed could not listen"));
    ownPosition.setPosition(std::pair{10.7712, 106.6925});

    // The family is written when it changed, and once more on the way out.
    // What the double records for tests is dropped, so a long run stays small.
    const auto save = [&stateFile, &service] {
        QString saveError;
        if (!stateFile.save(service.state(), &saveError))
            std::fprintf(stderr, "tlm_standin: %s\n", qPrintable(saveError));
        service.clearRequests();
        service.realtime().clearRecords();
    };
    save();
    QTimer saveTimer;
    QObject::connect(&saveTimer, &QTimer::timeout, save);
    saveTimer.start(500);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, save);

    QObject::connect(&service, &FamilyServiceDouble::requestReceived, [](const FamilyRequest &request) {
        std::printf("tlm_standin: %s %s\n", request.method.constData(), qPrintable(request.path));
        std::fflush(stdout);
    });
    QObject::connect(&service.realtime(), &FamilyRealtimeDouble::socketConnected, [](const QUrlQuery &query) {
        const QString family = query.queryItemValue(QStringLiteral("family"));
        std::printf("tlm_standin: realtime socket connected%s\n",
                    family.isEmpty() ? "" : qPrintable(QStringLiteral(" (family %1)").arg(family)));
        std::fflush(stdout);
    });

    IdentityEmulator identity;
    std::unique_ptr<OAuthDouble> oauth;
    DemoParent demo;
    if (options->identity) {
        // Without the emulator (firebase-tools not installed) the family
        // stand-in still runs; the app then uses the configured identity service.
        // Its accounts are kept beside the family, so the app's stored
        // sign-in and the demo password last as long as the folder.
        identity.setDataDir(QDir(dir).filePath(QStringLiteral("identity")));
        QString error;
        if (!identity.start(&error)) {
            std::fprintf(stderr, "tlm_standin: the identity emulator did not start: %s\n", qPrintable(error));
        } else if (!ensureDemoParent(identity, dir, &demo)) {
            return fail(QStringLiteral("the demo parent account could not be made"));
        } else {
            oauth = std::make_unique<OAuthDouble>(kOAuthClientId, kOAuthClientSecret);
            oauth->setAccount(QStringLiteral("demo.google@example.com"));
            if (!oauth->listen())
                return fail(QStringLiteral("the OAuth double could not listen"));
        }
    }

    QSaveFile env(QDir(dir).filePath(QStringLiteral("env")));
    if (!env.open(QIODevice::WriteOnly | QIODevice::Text))
        return fail(QStringLiteral("cannot write %1").arg(env.fileName()));
    QTextStream out(&env);
    out << "export TLM_SERVICE_URL=" << service.baseUrl() << '\n'
        << "export TLM_SERVICE_CA=" << shellQuoted(tls.caPemPath()) << '\n'
        // The download site with the update manifest is the stand-in too.
        << "export TLM_UPDATE_MANIFEST_URL=" << players.updates.manifestUrl() << '\n'
        << "export TLM_WEBRTC_LOOPBACK=1\n"
        << "export TLM_UPDATE_ALLOWED_HOSTS=127.0.0.1\n"
        << "export TLM_UPDATE_CA=" << shellQuoted(tls.caPemPath()) << '\n'
        << "export TLM_MAP_TILE_TEMPLATES=" << shellQuoted(tiles.builtInTemplatesSetting()) << '\n'
        << "export TLM_POSITION_SOURCE=" << shellQuoted(ownPosition.sourceSetting()) << '\n';
    if (oauth) {
        out << "export TLM_IDENTITY_URL=" << identity.identityBaseUrl() << '\n'
            << "export TLM_SECURETOKEN_URL=" << identity.secureTokenBaseUrl() << '\n'
            << "export TLM_OAUTH_CLIENT_ID=" << kOAuthClientId << '\n'
            << "export TLM_OAUTH_CLIENT_SECRET=" << kOAuthClientSecret << '\n'
            << "export TLM_OAUTH_AUTH_URL=" << oauth->authorizationUrl() << '\n'
            << "export TLM_OAUTH_TOKEN_URL=" << oauth->tokenUrl() << '\n'
            << "export TLM_DEMO_EMAIL=" << shellQuoted(demo.email) << '\n'
            << "export TLM_DEMO_PASSWORD=" << shellQuoted(demo.password) << '\n';
    }
    out.flush();
    if (!env.commit())
        return fail(QStringLiteral("cannot write %1").arg(env.fileName()));

    // A shell starts background jobs with SIGINT ignored; the stand-in takes
    // the stop signals back so Ctrl+C or a kill stops it cleanly. The stop
    // writes the identity emulator's accounts: Ctrl+C followed by the exit
    // trap's kill of scripts/run must not cut it short.
    stopsignals::quitOnStopSignals(app, stopsignals::SecondSignal::waits, [](int) {
        std::printf("tlm_standin: stopping\n");
        std::fflush(stdout);
    });
    std::printf("tlm_standin: family service at %s (CA %s)\n", qPrintable(service.baseUrl()), qPrintable(tls.caPemPath()));
    std::printf("tlm_standin: test map tiles at http://127.0.0.1:%u\n", unsigned(tiles.port()));
    std::printf("tlm_standin: %s %s\n", resumed ? "the family as it was left, from" : "a new demo family, kept in",
                qPrintable(stateFile.path()));
    if (oauth)
        std::printf("tlm_standin: identity emulator at %s\n", qPrintable(identity.rootUrl()));
    std::fflush(stdout);
    return app.exec();
}
