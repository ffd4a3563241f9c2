// Private folders and files as another local user would attack them: links
// planted where a folder or file belongs, a folder of another owner open to
// everyone, and an existing installation with wide modes.
#include "platform/files/private_files.h"
#include "tests/support/another_users_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using tlmtest::modeOf;

namespace {

// The mode is set after the bytes are written, so the umask has no say in it. Qt's permissions
// have one hex digit each for owner, user, group and others: 0x6644 becomes 0644 on disk and
// 0x7777 becomes 0777.
void writeFile(const QString &path, const QByteArray &bytes, QFile::Permissions permissions)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QVERIFY(file.setPermissions(permissions));
}

// Gives empty bytes both for an empty file and for one that cannot be opened, so the tests compare
// with text that is not empty.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The tests work below a temporary folder that init makes anew and at() names places in. They call
// the private-file functions there and then read modes and contents back from disk, so that the
// effect is checked as well as the answer.
class TestPlatformFiles : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> mRoot;

    QString at(const QString &name) const { return mRoot->filePath(name); }

private Q_SLOTS:
    // Runs before each test and each data row. Assigning the new folder destroys the previous one,
    // which deletes its tree, so names such as "elsewhere" can be used again.
    void init()
    {
        mRoot = std::make_unique<QTemporaryDir>();
        QVERIFY(mRoot->isValid());
    }
    // Runs after a failed test too, so an owner override cannot reach the next test or row.
    void cleanup() { setOwnerOverrideForTesting({}); }

    void newFoldersArePrivate()
    {
        // Neither a nor a/b exists yet: parents made on the way must be private too, not just the
        // last folder.
        const QString folder = at("a/b/c");
        QCOMPARE(ensurePrivateFolder(folder), PrivatePlace::Ready);
        QCOMPARE(modeOf(at("a")), mode_t(0700));
        QCOMPARE(modeOf(at("a/b")), mode_t(0700));
        QCOMPARE(modeOf(folder), mode_t(0700));
        // A second call finds a folder that is already right and must accept it.
        QCOMPARE(ensurePrivateFolder(folder), PrivatePlace::Ready);
    }

    // An installation from before keeps everything, only its modes narrow.
    void wideFolderIsNarrowedInPlace()
    {
        const QString folder = at("config");
        QVERIFY(QDir().mkpath(folder + "/cache/data8"));
        writeFile(folder + "/preferences.ini", "[General]\n", QFile::Permissions(0x6644));
        writeFile(folder + "/cache/data8/x.d", "tile", QFile::Permissions(0x7777));
        // Folders made by mkpath take their mode from the umask, so the wide modes are set by
        // hand.
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(folder + "/cache").constData(), 0777) == 0);
        // A link inside points outside: it is not followed.
        const QString outside = at("outside.txt");
        writeFile(outside, "keep", QFile::Permissions(0x6644));
        QVERIFY(QFile::link(outside, folder + "/link.txt"));

        QCOMPARE(ensurePrivateFolder(folder), PrivatePlace::Ready);
        QCOMPARE(modeOf(folder), mode_t(0700));
        QCOMPARE(modeOf(folder + "/preferences.ini"), mode_t(0600));
        QCOMPARE(modeOf(folder + "/cache"), mode_t(0700));
        QCOMPARE(modeOf(folder + "/cache/data8"), mode_t(0700));
        // The file had 0777 and loses its execute bits, while folders keep the owner's, without
        // which they could not be entered.
        QCOMPARE(modeOf(folder + "/cache/data8/x.d"), mode_t(0600));
        QCOMPARE(contents(folder + "/preferences.ini"), QByteArray("[General]\n"));
        // chmod follows links, so narrowing link.txt by its path would have turned this into 0600.
        QCOMPARE(modeOf(outside), mode_t(0644));
    }

    void refusedPlaces_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("link to a folder elsewhere") << "link";
        QTest::newRow("folder of another owner, mode 0777") << "other owner";
        QTest::newRow("another owner, through the owner check") << "hooked owner";
        QTest::newRow("a file where the folder belongs") << "file";
    }
    void refusedPlaces()
    {
        QFETCH(QString, kind);
        // Four letters keep the rows apart without spaces: place-link, place-othe, place-hook and
        // place-file.
        const QString folder = at("place-" + kind.left(4));
        const QString elsewhere = at("elsewhere");
        QVERIFY(QDir().mkpath(elsewhere));
        QVERIFY(::chmod(QFile::encodeName(elsewhere).constData(), 0755) == 0);
        if (kind == u"link")
            QVERIFY(QFile::link(elsewhere, folder));
        else if (kind == u"file")
            writeFile(folder, "x", QFile::Permissions(0x6644));
        else
            QVERIFY(tlmtest::makeAnotherUsersFolder(folder, kind == u"hooked owner"));
        const mode_t before = modeOf(folder);

        QCOMPARE(ensurePrivateFolder(folder), PrivatePlace::Refused);
        QCOMPARE(modeOf(folder), before);
        // In the link row, a chmod through the link would show up here.
        QCOMPARE(modeOf(elsewhere), mode_t(0755));
    }

    void freshFoldersAreUnguessableAndPrivate()
    {
        const QString one = makeFreshPrivateFolder(mRoot->path(), "dl-");
        const QString two = makeFreshPrivateFolder(mRoot->path(), "dl-");
        QVERIFY(!one.isEmpty() && !two.isEmpty());
        QVERIFY(one != two);
        QVERIFY(QFileInfo(one).fileName().startsWith("dl-"));
        QCOMPARE(modeOf(one), mode_t(0700));
        // The parent must exist: unlike ensurePrivateFolder, this call does not create it, and it
        // reports failure as an empty path.
        QVERIFY(makeFreshPrivateFolder(at("missing"), "dl-").isEmpty());
    }

    void filesOpenWithoutFollowingLinks()
    {
        const QString target = at("victim.txt");
        writeFile(target, "precious", QFile::Permissions(0x6644));
        const QString planted = at("planted.part");
        QVERIFY(QFile::link(target, planted));
        for (PrivateOpen how : {PrivateOpen::CreateNew, PrivateOpen::CreateOrAppend, PrivateOpen::ReadOnly})
            QCOMPARE(openPrivateFile(planted, how), -1);
        QCOMPARE(ensurePrivateFile(planted), PrivatePlace::Refused);
        QCOMPARE(contents(target), QByteArray("precious"));
        QCOMPARE(modeOf(target), mode_t(0644));

        // A second name for a file (a hard link) is refused as well.
        const QString second = at("second-name");
        QVERIFY(::link(QFile::encodeName(target).constData(), QFile::encodeName(second).constData()) == 0);
        QCOMPARE(openPrivateFile(second, PrivateOpen::ReadOnly), -1);
    }

    void newAndExistingFilesBecomePrivate()
    {
        const QString fresh = at("new.log");
        const int fd = openPrivateFile(fresh, PrivateOpen::CreateNew);
        QVERIFY(fd >= 0);
        ::close(fd);
        QCOMPARE(modeOf(fresh), mode_t(0600));
        // CreateNew is exclusive, so the same call fails now that the file exists.
        QCOMPARE(openPrivateFile(fresh, PrivateOpen::CreateNew), -1);

        const QString old = at("old.log");
        writeFile(old, "line 1\n", QFile::Permissions(0x6644));
        // The old bytes stay, the write lands after them without a seek, and the mode narrows from
        // 0644 to 0600.
        const int append = openPrivateFile(old, PrivateOpen::CreateOrAppend);
        QVERIFY(append >= 0);
        QCOMPARE(::write(append, "line 2\n", 7), ssize_t(7));
        ::close(append);
        QCOMPARE(contents(old), QByteArray("line 1\nline 2\n"));
        QCOMPARE(modeOf(old), mode_t(0600));

        QCOMPARE(ensurePrivateFile(at("empty.ini")), PrivatePlace::Ready);
        QCOMPARE(modeOf(at("empty.ini")), mode_t(0600));
    }

    void removedFolderLeavesNothingAndFollowsNoLink()
    {
        const QString keep = at("keep.txt");
        writeFile(keep, "keep", QFile::Permissions(0x6644));
        const QString folder = makeFreshPrivateFolder(mRoot->path(), "dl-");
        // With a file and a link inside, a plain rmdir would fail, so removal has to clear the
        // contents first.
        writeFile(folder + "/setup.exe.part", "half", QFile::Permissions(0x6600));
        QVERIFY(QFile::link(keep, folder + "/link"));
        removePrivateFolder(folder);
        QVERIFY(!QFileInfo::exists(folder));
        QCOMPARE(contents(keep), QByteArray("keep"));
    }
};

QTEST_GUILESS_MAIN(TestPlatformFiles)
#include "tst_files.moc"
