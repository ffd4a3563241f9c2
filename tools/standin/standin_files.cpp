#include "tools/standin/standin_files.h"

#include "tests/support/live/live_session_player.h"
#include "tests/support/peer/child_file_server.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// A picture of a few coloured bands (no text: the stand-in has no fonts).
void picture(const QString &path, const QColor &colour)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(640, 420, QImage::Format_RGB32);
    image.fill(colour);
    for (int y = 0; y < image.height(); y += 60) {
        const QColor band = colour.lighter(100 + y / 6);
        for (int x = 0; x < image.width(); ++x)
            for (int dy = 0; dy < 20 && y + dy < image.height(); ++dy)
                image.setPixelColor(x, y + dy, band);
    }
    image.save(path);
}

} // namespace

void serveDemoFolder(LiveSessionPlayer &player)
{
    // Lives as long as the stand-in.
    static QTemporaryDir root(QDir::temp().filePath(QStringLiteral("tlm-standin-files-XXXXXX")));
    if (!root.isValid())
        return;
    const QDir r(root.path());
    write(r.filePath(QStringLiteral("Documents/Homework/maths.txt")), "3 + 4 = 7\n12 x 3 = 36\n");
    write(r.filePath(QStringLiteral("Documents/Homework/essay.odt")), QByteArray(24000, 'e'));
    write(r.filePath(QStringLiteral("Documents/reading list.txt")), "The Hobbit\nMatilda\n");
    write(r.filePath(QStringLiteral("Documents/timetable.csv")), "Mon,Maths\nTue,Art\n");
    write(r.filePath(QStringLiteral("Documents/Report.pdf")), "%PDF-1.4\n% demo\n" + QByteArray(180000, ' '));
    QDir().mkpath(r.filePath(QStringLiteral("Documents/Empty folder")));
    picture(r.filePath(QStringLiteral("Pictures/beach.png")), QColor(40, 120, 180));
    picture(r.filePath(QStringLiteral("Pictures/cat.png")), QColor(170, 90, 40));
    picture(r.filePath(QStringLiteral("Pictures/Trip/day 1.png")), QColor(60, 140, 80));
    picture(r.filePath(QStringLiteral("Pictures/Trip/day 2.png")), QColor(120, 60, 140));
    write(r.filePath(QStringLiteral("Downloads/game-setup.exe")), QByteArray("MZ") + QByteArray(40000, '\0'));
    write(r.filePath(QStringLiteral("Downloads/song.mp3")), QByteArray(90000, 'm'));
    player.setFilesRoot(root.path());
    const QString pick = r.filePath(QStringLiteral("Pictures/cat.png"));
    player.setFileServerSetup([pick](peer::ChildFileServer &server) { server.setPickFile(pick); });
}
