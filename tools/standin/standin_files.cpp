/*
 * Writes a small tree of demo documents, pictures and downloads to disk, then makes it the
 * player's files root. The tree is written before the root is set, and the same paths are
 * rewritten on each run. The file server gets a Windows-style root to show, while the files
 * themselves stay under the real folder.
 */
#include "tools/standin/standin_files.h"

#include "tests/support/live/live_session_player.h"
#include "tests/support/peer/child_file_server.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

namespace {

void write(const QString &path, const QByteArray &bytes)
{
    // QFile does not create missing parent folders, so they are made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A file that cannot be opened is skipped without an error, and the rest of the tree is still
    // written.
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

void picture(const QString &path, const QColor &colour, const QString &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(640, 420, QImage::Format_RGB32);
    image.fill(colour);
    // The stand-in runs without a GUI application, so no fonts: a band whose
    // height varies by picture tells them apart.
    QPainter p(&image);
    // The remainder keeps the band between 40 and 180 pixels of the 420: "Cat" has 3 characters
    // and gives 100, "Beach" has 5 and gives 140.
    p.fillRect(QRect(0, 0, image.width(), 40 + 20 * int(text.size() % 8)), colour.lighter(140));
    // The painter has to let go of the image before it is saved.
    p.end();
    image.save(path);
}

} // namespace

void serveDemoFolder(LiveSessionPlayer &player, const QString &folder)
{
    const QDir r(folder);
    // Creates the folder itself; if that fails, the player is given no files root at all.
    if (!r.mkpath(QStringLiteral(".")))
        return;
    write(r.filePath(QStringLiteral("Documents/Homework/maths.txt")), "3 + 4 = 7\n12 x 3 = 36\n");
    write(r.filePath(QStringLiteral("Documents/Homework/essay.odt")), QByteArray(24000, 'e'));
    write(r.filePath(QStringLiteral("Documents/reading list.txt")), "The Hobbit\nMatilda\n");
    write(r.filePath(QStringLiteral("Documents/timetable.csv")), "Mon,Maths\nTue,Art\n");
    write(r.filePath(QStringLiteral("Documents/Report.pdf")), "%PDF-1.4\n% demo\n" + QByteArray(180000, ' '));
    QDir().mkpath(r.filePath(QStringLiteral("Documents/Empty folder")));
    picture(r.filePath(QStringLiteral("Pictures/beach.png")), QColor(40, 120, 180), QStringLiteral("Beach"));
    picture(r.filePath(QStringLiteral("Pictures/cat.png")), QColor(170, 90, 40), QStringLiteral("Cat"));
    picture(r.filePath(QStringLiteral("Pictures/Trip/day 1.png")), QColor(60, 140, 80), QStringLiteral("Day 1"));
    picture(r.filePath(QStringLiteral("Pictures/Trip/day 2.png")), QColor(120, 60, 140), QStringLiteral("Day 2"));
    write(r.filePath(QStringLiteral("Downloads/game-setup.exe")), QByteArray("MZ") + QByteArray(40000, '\0'));
    write(r.filePath(QStringLiteral("Downloads/song.mp3")), QByteArray(90000, 'm'));
    player.setFilesRoot(r.path());
    const QString pick = r.filePath(QStringLiteral("Pictures/cat.png"));
    // The path is captured by value, so the callback does not depend on this function's locals. It
    // is the real path on disk, not one under the shown root.
    player.setFileServerSetup([pick](peer::ChildFileServer &server) {
        // Minh's Windows PC names its folders as Windows does.
        server.setShownRoot(QStringLiteral("C:\\Users\\Minh"));
        server.setPickFile(pick);
    });
}
