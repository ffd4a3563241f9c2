#include "app/live/file_browser_entries.h"

#include "app/kit/formatting.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>

QString toString(FsSort sort)
{
    switch (sort) {
    case FsSort::name:
        return QStringLiteral("FsSort.name");
    case FsSort::newest:
        return QStringLiteral("FsSort.newest");
    case FsSort::largest:
        break;
    }
    return QStringLiteral("FsSort.largest");
}

QString sortTextKey(FsSort sort)
{
    return QStringLiteral("s.") + toString(sort).section(QLatin1Char('.'), 1);
}

FileTypeIcon fileTypeIcon(const RemoteFileEntry &entry)
{
    if (entry.isDir)
        return FileTypeIcon::folder;
    const QString lower = entry.name.toLower();
    const qsizetype dot = lower.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot < 0 ? QString() : lower.mid(dot + 1);
    struct Group {
        QStringList extensions;
        FileTypeIcon icon;
    };
    static const QList<Group> groups{
        {{"jpg", "jpeg", "png", "gif", "webp", "heic", "bmp"}, FileTypeIcon::image},
        {{"mp4", "mov", "mkv", "avi", "3gp", "webm"}, FileTypeIcon::video},
        {{"mp3", "m4a", "wav", "aac", "ogg", "flac"}, FileTypeIcon::audio},
        {{"pdf"}, FileTypeIcon::pdf},
        {{"doc", "docx", "odt", "rtf", "txt", "pages"}, FileTypeIcon::text},
        {{"xls", "xlsx", "csv", "ods", "numbers"}, FileTypeIcon::spreadsheet},
        {{"ppt", "pptx", "odp", "key"}, FileTypeIcon::presentation},
        {{"zip", "rar", "7z", "tar", "gz"}, FileTypeIcon::archive},
        {{"apk", "exe", "msi", "dmg"}, FileTypeIcon::package},
    };
    if (!ext.isEmpty()) {
        for (const Group &g : groups) {
            if (g.extensions.contains(ext))
                return g.icon;
        }
    }
    return FileTypeIcon::generic;
}

QString toString(FileTypeIcon icon)
{
    static const char *names[] = {"folder", "image", "video", "audio", "pdf", "text", "spreadsheet",
                                  "presentation", "archive", "package", "generic"};
    return QString::fromLatin1(names[int(icon)]);
}

QString fileTypeGlyph(FileTypeIcon icon)
{
    static const char16_t *glyphs[] = {u"📁", u"🖼", u"🎬", u"🎵", u"📕", u"📄", u"📊", u"📽", u"🗜", u"📦", u"📃"};
    return QString::fromUtf16(glyphs[int(icon)]);
}

QString folderTitle(const QString &path)
{
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    const QStringList parts = path.split(separators, Qt::SkipEmptyParts);
    return parts.isEmpty() ? path : parts.last();
}

bool compareEntries(const RemoteFileEntry &a, const RemoteFileEntry &b, FsSort sort)
{
    if (a.isDir != b.isDir)
        return a.isDir;
    const QString an = a.name.toLower();
    const QString bn = b.name.toLower();
    switch (sort) {
    case FsSort::name:
        return an < bn;
    case FsSort::newest: {
        const qint64 am = a.modified.value_or(0);
        const qint64 bm = b.modified.value_or(0);
        if (am != bm)
            return am > bm;
        return an < bn;
    }
    case FsSort::largest:
        if (!a.isDir && a.size != b.size)
            return a.size > b.size;
        return an < bn;
    }
    return an < bn;
}

QList<RemoteFileEntry> sortEntries(QList<RemoteFileEntry> entries, FsSort sort)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [sort](const RemoteFileEntry &a, const RemoteFileEntry &b) { return compareEntries(a, b, sort); });
    return entries;
}

QString entryDetailsText(const RemoteFileEntry &entry)
{
    QString time;
    if (entry.modified) {
        const QDateTime local = QDateTime::fromMSecsSinceEpoch(*entry.modified).toLocalTime();
        const QDate d = local.date();
        time = QStringLiteral("%1/%2/%3 %4:%5")
                   .arg(d.day(), 2, 10, QLatin1Char('0'))
                   .arg(d.month(), 2, 10, QLatin1Char('0'))
                   .arg(d.year())
                   .arg(local.time().hour(), 2, 10, QLatin1Char('0'))
                   .arg(local.time().minute(), 2, 10, QLatin1Char('0'));
    }
    if (entry.isDir)
        return time;
    const QString size = formatByteSize(entry.size);
    return time.isEmpty() ? size : size + QStringLiteral(" · ") + time;
}

RemoteEntryModel::RemoteEntryModel(QObject *parent)
    : KeyedListModel<RemoteFileEntry>([](const RemoteFileEntry &e) { return e.path + QLatin1Char('|') + e.name; }, parent)
{
}

QVariant RemoteEntryModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::DisplayRole && checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return items().at(index.row()).name;
    return KeyedListModel<RemoteFileEntry>::data(index, role);
}
