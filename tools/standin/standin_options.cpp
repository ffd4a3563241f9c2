/*
 * Turns the argument list into a filled StandinOptions, or into no value plus an exit code.
 * Parsing runs first, then help, then the checks on each value, and the first problem ends the run
 * with one message on stderr. Plain options are copied straight into the result, while the life
 * intervals go through a table that pairs each option with an environment variable and the field
 * it fills.
 */
#include "tools/standin/standin_options.h"

#include <QCommandLineParser>
#include <QDir>

#include <cstdio>

namespace {

// The target points into the StandinOptions being filled, so a table of these must not outlive
// that object.
struct Interval {
    QCommandLineOption option;
    const char *env;
    int *target;
};

// Accepts 0 up to the largest int. On failure *ms keeps its old value, so a default survives:
// "250" stores 250, while "-5", "1.5" and an empty text are refused.
bool readMs(const QString &text, int *ms)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 0)
        return false;
    *ms = value;
    return true;
}

int fail(const QString &message)
{
    std::fprintf(stderr, "tlm_standin: %s\n", qPrintable(message));
    return 1;
}

} // namespace

std::optional<StandinOptions> StandinOptions::parse(const QStringList &arguments, int *exitCode)
{
    StandinOptions options;
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local stand-in of the family service with a demo family."));
    parser.addHelpOption();
    const QCommandLineOption stateDir(QStringLiteral("state-dir"),
                                      QStringLiteral("Folder for the family, the test CA and the env file."),
                                      QStringLiteral("DIR"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1 (default: a free one)."),
                                  QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption identity(QStringLiteral("identity"),
                                      QStringLiteral("Also run the identity emulator with a demo parent account."));
    const QCommandLineOption restart(QStringLiteral("restart-delay-ms"),
                                     QStringLiteral("How long a restarting device stays offline."), QStringLiteral("MS"));
    const QCommandLineOption noSchedules(QStringLiteral("no-schedules"),
                                         QStringLiteral("Lock schedules do not lock the devices."));
    Interval intervals[] = {
        {QCommandLineOption(QStringLiteral("usage-interval-ms"), QStringLiteral("A minute of use (0: off)."), QStringLiteral("MS")),
         "TLM_STANDIN_USAGE_MS", &options.life.usageMs},
        {QCommandLineOption(QStringLiteral("battery-interval-ms"), QStringLiteral("A battery step (0: off)."), QStringLiteral("MS")),
         "TLM_STANDIN_BATTERY_MS", &options.life.batteryMs},
        {QCommandLineOption(QStringLiteral("request-interval-ms"), QStringLiteral("A child's request (0: off)."), QStringLiteral("MS")),
         "TLM_STANDIN_REQUEST_MS", &options.life.requestMs},
        {QCommandLineOption(QStringLiteral("link-delay-ms"), QStringLiteral("A pairing code entered on a new phone (0: never)."),
                            QStringLiteral("MS")),
         "TLM_STANDIN_LINK_MS", &options.life.linkMs},
    };
    parser.addOptions({stateDir, port, identity, restart, noSchedules});
    for (const Interval &i : intervals)
        parser.addOption(i.option);
    // parse() reports a bad argument to the caller, where process() would end the program itself.
    // The price is that help has to be handled by hand below.
    if (!parser.parse(arguments)) {
        *exitCode = fail(parser.errorText());
        return std::nullopt;
    }
    // Tested before the required folder, so that --help works on its own.
    if (parser.isSet(QStringLiteral("help"))) {
        std::printf("%s", qPrintable(parser.helpText()));
        *exitCode = 0;
        return std::nullopt;
    }

    if (!parser.isSet(stateDir)) {
        *exitCode = fail(QStringLiteral("--state-dir DIR is required"));
        return std::nullopt;
    }
    // Made absolute now, so a later change of working directory cannot move the folder.
    options.stateDir = QDir(parser.value(stateDir)).absolutePath();
    bool portOk = false;
    const uint number = parser.value(port).toUInt(&portOk);
    // The range check must precede the narrowing cast: 65536 would wrap to 0, which asks for a
    // free port.
    if (!portOk || number > 65535) {
        *exitCode = fail(QStringLiteral("--port must be a number from 0 to 65535"));
        return std::nullopt;
    }
    options.port = quint16(number);
    options.identity = parser.isSet(identity);
    options.followSchedules = !parser.isSet(noSchedules);
    if (parser.isSet(restart) && !readMs(parser.value(restart), &options.restartDelayMs)) {
        *exitCode = fail(QStringLiteral("--restart-delay-ms must be a number of milliseconds"));
        return std::nullopt;
    }
    for (const Interval &i : intervals) {
        // With 500 in the environment and 200 on the command line, 200 is stored. An unset or
        // empty variable leaves the field's default alone.
        const QString value = parser.isSet(i.option) ? parser.value(i.option) : qEnvironmentVariable(i.env);
        if (!value.isEmpty() && !readMs(value, i.target)) {
            *exitCode = fail(QStringLiteral("--%1 (%2) must be a number of milliseconds").arg(i.option.names().first(), QLatin1String(i.env)));
            return std::nullopt;
        }
    }
    return options;
}
