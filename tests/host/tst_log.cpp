// The diagnostics log: private file and folder, rotation by size while the
// program runs, and the places another user could plant instead of it.
#include "host/diagnostics_log.h"
#include "platform/files/private_files.h"
#include "tests/support/another_users_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using tlmtest::modeOf;

namespace {

// A file that can't be opened reads as empty, so a missing log fails the comparisons below instead
// of stopping the test early.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Keeps a megabyte of test messages off the test's own output.
void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

// Qt Test calls init() and cleanup() around each test function and each data row, so every case
// has its own data folder and starts without a log.
class TestHostLog : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> mData;
    QString mFolder;
    QString mPath;

private Q_SLOTS:
    void initTestCase() { qInstallMessageHandler(quiet); }
    void init()
    {
        // Assigning a new object destroys the previous QTemporaryDir, which removes its tree with
        // the logs of the case before.
        mData = std::make_unique<QTemporaryDir>();
        QVERIFY(mData->isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(mData->path()));
        mFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        // Stops the case if the data location did not follow XDG_DATA_HOME; otherwise the test
        // would write to the real user's log.
        QVERIFY(mFolder.startsWith(mData->path()));
        mPath = QDir(mFolder).filePath(QStringLiteral("tlm_parent.log"));
    }
    // Runs after a failed case too, so an owner override never reaches the next one.
    void cleanup() { setOwnerOverrideForTesting({}); }

    void rotatesWhileTheProgramRuns()
    {
        QCOMPARE(installDiagnosticsLog(), mPath);
        QCOMPARE(modeOf(mFolder), mode_t(0700));
        QCOMPARE(modeOf(mPath), mode_t(0600));
        const QString burst = QString(1000, QLatin1Char('w'));
        // Each line carries 1000 bytes of padding plus its number, so 1500 lines come to more than
        // 1,500,000 bytes.
        int written = 0;
        // A burst of warnings well past the limit, then one marked line.
        while (written < 1500) {
            qWarning("%d %s", written, qPrintable(burst));
            ++written;
        }
        qWarning("last line of the burst");
        const QByteArray current = contents(mPath);
        const QByteArray previous = contents(mPath + QLatin1String(".1"));
        QVERIFY(current.size() < kDiagnosticsLogLimit);
        QVERIFY(previous.size() >= kDiagnosticsLogLimit);
        // The line that crosses the limit is still written whole, so the old file may run over by
        // about one line of a little more than 1000 bytes; 2048 leaves room for that.
        QVERIFY(previous.size() < kDiagnosticsLogLimit + 2048);
        QVERIFY(current.endsWith("warning default: last line of the burst\n"));
        QVERIFY(previous.contains(" warning default: 0 www"));
        QCOMPARE(modeOf(mPath), mode_t(0600));
        QCOMPARE(modeOf(mPath + QLatin1String(".1")), mode_t(0600));
    }

    // A log from before, readable by everyone, keeps its lines.
    void existingLogIsNarrowedInPlace()
    {
        QVERIFY(QDir().mkpath(mFolder));
        QFile old(mPath);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("earlier line\n");
        old.close();
        // chmod sets the wide modes explicitly, because the modes at creation depend on the umask
        // of whoever runs the test.
        QVERIFY(::chmod(QFile::encodeName(mPath).constData(), 0644) == 0);
        QVERIFY(::chmod(QFile::encodeName(mFolder).constData(), 0755) == 0);
        QCOMPARE(installDiagnosticsLog(), mPath);
        qInfo("after the upgrade");
        QCOMPARE(modeOf(mFolder), mode_t(0700));
        QCOMPARE(modeOf(mPath), mode_t(0600));
        const QByteArray text = contents(mPath);
        QVERIFY(text.startsWith("earlier line\n"));
        QVERIFY(text.endsWith("info default: after the upgrade\n"));
    }

    void refusedPlaceIsNotUsed_data()
    {
        QTest::addColumn<QString>("place");
        QTest::newRow("log is a link to another file") << "file link";
        QTest::newRow("folder is a link") << "folder link";
        QTest::newRow("folder of another owner, mode 0777") << "other owner";
    }
    void refusedPlaceIsNotUsed()
    {
        QFETCH(QString, place);
        QTemporaryDir elsewhere;
        // Bears the log's own file name, so that in the "folder link" case mPath resolves to
        // exactly this file.
        const QString victim = elsewhere.filePath(QStringLiteral("tlm_parent.log"));
        QFile file(victim);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep\n");
        file.close();
        // Creates only the parent, since two of the cases must put something else at mFolder
        // itself.
        QVERIFY(QDir().mkpath(QFileInfo(mFolder).path()));
        if (place == u"file link") {
            QVERIFY(QDir().mkpath(mFolder));
            QVERIFY(QFile::link(victim, mPath));
        } else if (place == u"folder link") {
            QVERIFY(QFile::link(elsewhere.path(), mFolder));
        } else {
            QVERIFY(tlmtest::makeAnotherUsersFolder(mFolder));
        }
        // An empty path is how installation reports that it refused the place.
        QCOMPARE(installDiagnosticsLog(), QString());
        qWarning("must not reach another user's file");
        QVERIFY(settingsCannotBeSaved());
        QCOMPARE(contents(victim), QByteArray("keep\n"));
        if (place == u"other owner") {
            // The refused folder is left as it was: its mode is not narrowed to 0700 and no log
            // appears in it.
            QCOMPARE(modeOf(mFolder), mode_t(0777));
            QVERIFY(!QFileInfo::exists(mPath));
        }
    }
};

QTEST_GUILESS_MAIN(TestHostLog)
#include "tst_log.moc"
