// Files through the transfer engine as ratios to baselines of the same run:
// 64 MiB child → parent (a file session, written to disk) and parent →
// child (the remote-control "ctl" channel, written to disk at the child)
// against a bare webrtcbin pair with the same 1 MiB buffered-amount mark
// (the pair sends 64 KiB messages, the engine 16 KiB ones), the pair at its
// best mark beside it; and a folder download of 1,000 files of 4 KiB in
// files per second, against one file of the same 4,000 KiB.
#include "bench/bench_support.h"
#include "bench/bench_runs.h"
#include "app/home/screen_start_hooks.h"
#include "app/live/remote_control_session.h"
#include "app/live/remote_files_session.h"
#include "bench/webrtc/bare_webrtcbin_pair.h"
#include "platform/webrtc/media_engine.h"
#include "tests/service/realtime_fixture.h"
#include "tests/support/live/live_session_player.h"
#include "tests/support/peer/child_file_server.h"
#include "tests/support/peer/child_peer.h"
#include "tests/support/run_task.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr qint64 kBig = 64LL * 1024 * 1024;
// Buffered-amount marks in bytes: 1 MiB here and 16 MiB below.
constexpr quint64 kMark = 1 << 20;
constexpr quint64 kBestMark = 16 << 20;

// What the benchmarks share: the family double, one media engine, the child's player and the
// signed-in parent session. Player and session are declared after the fixture and the engine they
// use, so they are destroyed first. The child serves files from childRoot and the parent saves
// into saveDir; both are temporary and go with the object.
struct World {
    World() : engine(peer::testEngineOptions())
    {
        // Moves the standard paths to test locations before the save folder is set.
        QStandardPaths::setTestModeEnabled(true);
        player = std::make_unique<LiveSessionPlayer>(*fixture.service, engine);
        player->setFilesRoot(childRoot.path());
        session = fixture.makeSession(1.0);
        // When this is false the benchmarks skip with an error instead of waiting for sessions
        // that can't connect.
        ok = fixture.isValid() && fixture.connectSession(*session);
        setFilesSaveFolderSetting(saveDir.path());
    }
    ~World()
    {
        if (session)
            session->close();
    }
    // The lookup's result is dereferenced, so the store must already hold this device; the
    // benchmarks test ok before they come here.
    ChildDevice pc() const { return *session->store().state().device(QStringLiteral("dev-pc-minh")); }
    void write(const QString &path, qint64 size)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        (void)f.open(QIODevice::WriteOnly);
        // Written in blocks of at most 1 MiB, so 64 MiB takes 64 writes of one block and a
        // 4,096-byte file a single write. A size of 0 leaves an empty file.
        QByteArray block(qMin<qint64>(size, 1 << 20), 'x');
        for (qint64 left = size; left > 0; left -= block.size())
            f.write(block.constData(), qMin<qint64>(left, block.size()));
    }
    // removeRecursively deletes the folder itself too, so it is made again for the next download.
    void clearSaved() { QDir(saveDir.path()).removeRecursively(), QDir().mkpath(saveDir.path()); }

    RealtimeFixture fixture;
    webrtc::MediaEngine engine;
    std::unique_ptr<LiveSessionPlayer> player;
    std::unique_ptr<SignedInSession> session;
    QTemporaryDir childRoot;
    QTemporaryDir saveDir;
    bool ok = false;
};

// Built at the first call, not before main, and kept until the process ends, so the connection to
// the double is set up once for all benchmarks.
World &world()
{
    static World w;
    return w;
}

std::unique_ptr<FilesSession> openFiles()
{
    // Waits for the connection here, so that setting it up stays out of the times taken by the
    // callers.
    auto files = std::make_unique<FilesSession>(*world().session, world().engine, world().pc());
    files->start();
    (void)QTest::qWaitFor([&] { return files->phase() == FilesPhase::connected; }, 15000);
    return files;
}

// Seconds from the request to the last file done on disk.
double fetch(FilesSession &files, const RemoteFileEntry &entry)
{
    QElapsedTimer clock;
    clock.start();
    files.requestRemoteFile(entry);
    const qsizetype before = files.transfers().size();
    (void)QTest::qWaitFor([&] {
        return files.transfers().size() > before && files.transfers().last()->state != TransferState::running;
    }, 120000);
    return clock.nsecsElapsed() / 1e9;
}

RemoteFileEntry entryFor(const QString &path)
{
    // The child runs on this machine, so a local path under its root also serves as the remote
    // one. A folder is given size 0, and no entry carries a time.
    const QFileInfo info(path);
    return {info.fileName(), info.absoluteFilePath(), info.isDir(), info.isDir() ? 0 : info.size(), std::nullopt};
}

// The engine's time against the bare pair's, the same way round, at the
// same mark and at its best.
void report(benchmark::State &state, double engineSeconds, bool fromAnswerer)
{
    const double bare = bareWebrtcbinTransfer(kBig, kMark, fromAnswerer);
    const double best = bareWebrtcbinTransfer(kBig, kBestMark, fromAnswerer);
    // Only the engine's time becomes the iteration time; the bare pair's two runs appear as
    // counters alone.
    state.SetIterationTime(engineSeconds);
    state.counters["engine_MiB_s"] = 64 / engineSeconds;
    state.counters["bare_MiB_s"] = bare > 0 ? 64 / bare : 0;
    state.counters["bare_best_MiB_s"] = best > 0 ? 64 / best : 0;
    // Time over time for the same 64 MiB, so it compares speeds: 2 s bare and 4 s through the
    // engine give 0.5, and 1 means equally fast. A bare time that is not positive gives 0.
    state.counters["ratio_to_bare"] = bare > 0 ? bare / engineSeconds : 0;
    state.counters["ratio_to_bare_best"] = best > 0 ? best / engineSeconds : 0;
}

void BM_ChildToParent64MiB(benchmark::State &state)
{
    if (!world().ok) {
        state.SkipWithError("no family double");
        return;
    }
    const QString path = QDir(world().childRoot.path()).filePath(QStringLiteral("Docs/big.bin"));
    world().write(path, kBig);
    for (auto _ : state) {
        world().clearSaved();
        auto files = openFiles();
        const double engineSeconds = fetch(*files, entryFor(path));
        // Closed before the bare pair runs in report, so the two don't compete for the machine.
        files->dispose();
        report(state, engineSeconds, true);
    }
}

void BM_ParentToChild64MiB(benchmark::State &state)
{
    if (!world().ok) {
        state.SkipWithError("no family double");
        return;
    }
    QTemporaryDir local;
    const QString path = local.filePath(QStringLiteral("big.bin"));
    world().write(path, kBig);
    for (auto _ : state) {
        RemoteControlSession remote(*world().session, world().engine, world().pc());
        // Both ends have to be there before the clock starts: the parent's transfer engine and the
        // child's file server on "ctl".
        remote.start();
        (void)QTest::qWaitFor([&] { return remote.transferEngine() && world().player->lastFileServer(QStringLiteral("ctl")); }, 15000);
        QTest::qWait(200);
        QElapsedTimer clock;
        clock.start();
        const FileTransferPtr t = tlmtest::runTask(remote.sendLocalFile(path), 120000);
        const double engineSeconds = clock.nsecsElapsed() / 1e9;
        remote.dispose();
        // A transfer that is missing or did not finish gives an error, not a speed. The session
        // has been disposed of by then on either way out.
        if (!t || t->state != TransferState::done) {
            state.SkipWithError("transfer failed");
            return;
        }
        report(state, engineSeconds, false);
    }
}

void BM_FolderDownload1000Files(benchmark::State &state)
{
    if (!world().ok) {
        state.SkipWithError("no family double");
        return;
    }
    // Filled before the timed loop with f0000.txt to f0999.txt; the padding to four digits keeps
    // the names equally long.
    const QString folder = QDir(world().childRoot.path()).filePath(QStringLiteral("Docs/Many"));
    for (int i = 0; i < 1000; ++i)
        world().write(QStringLiteral("%1/f%2.txt").arg(folder).arg(i, 4, 10, QLatin1Char('0')), 4096);
    const QString one = QDir(world().childRoot.path()).filePath(QStringLiteral("Docs/one.bin"));
    // 4,096,000 bytes, exactly what the thousand files hold together, so the two downloads differ
    // in the number of files and not in data.
    world().write(one, 1000 * 4096);
    for (auto _ : state) {
        world().clearSaved();
        auto files = openFiles();
        // Fetched over the same open session as the folder, so neither time includes connecting.
        const double oneSeconds = fetch(*files, entryFor(one));
        QElapsedTimer clock;
        clock.start();
        tlmtest::runTask(files->downloadRemoteFolder(entryFor(folder)), 600000);
        const double seconds = clock.nsecsElapsed() / 1e9;
        files->dispose();
        state.SetIterationTime(seconds);
        state.counters["files_per_second"] = 1000 / seconds;
        // The share of the single file's speed that the folder reaches: 0.5 s for the file and 5 s
        // for the folder give 0.1.
        state.counters["ratio_to_one_file"] = oneSeconds / seconds;
    }
}

} // namespace

// Manual time for all three: the loops also open sessions, clear folders and run baselines, which
// must not count.
BENCHMARK(BM_ChildToParent64MiB)->Iterations(benchsupport::runs(1))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParentToChild64MiB)->Iterations(benchsupport::runs(1))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FolderDownload1000Files)->Iterations(benchsupport::runs(1))->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return benchsupport::runBenchmarks(argc, argv);
}
