#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// Where one received file goes: a part file "<final>.part" next to the
// final path, created exclusively when the sink is made (never an existing
// file, never emptied), written as bytes arrive, and renamed to a final
// name only once it is complete, flushed and closed. The rename never
// replaces a file: when the chosen final name was taken meanwhile, the
// next free name is used.
class TransferSink {
public:
    ~TransferSink();
    TransferSink(const TransferSink &) = delete;
    TransferSink &operator=(const TransferSink &) = delete;

    // A sink for `name` in `folder` (which must exist): the first free
    // name of uniqueFilePath whose part file this call could create. None
    // when no part file can be made.
    static std::unique_ptr<TransferSink> reserve(const QString &folder, const QString &name);

    QString finalPath() const { return m_finalPath; }
    QString partPath() const { return m_finalPath + QStringLiteral(".part"); }
    qint64 written() const { return m_written; }

    // Appends bytes to the part file; false on any failure.
    bool write(const QByteArray &bytes);
    // Flushes to disk, closes and renames to a free final name (which
    // finalPath() then gives). False on any failure; the part file stays
    // for discard().
    bool complete();
    // Closes and deletes the part file, ignoring failures.
    void discard();

    // Tests: replaces the writing of bytes (the descriptor, the bytes).
    using Writer = std::function<bool(int fd, const QByteArray &bytes)>;
    void setWriterForTesting(Writer writer) { m_writer = std::move(writer); }

private:
    TransferSink(QString folder, QString name, QString finalPath, int fd);
    void closeFd();

    QString m_folder;
    QString m_name;
    QString m_finalPath;
    int m_fd = -1;
    qint64 m_written = 0;
    bool m_completed = false;
    Writer m_writer;
};

// The folder received files are saved in: `configured` when set and not
// empty, else the user's Downloads (or, without one, Documents) folder
// joined with "Tarnevolt Lumenfold".
QString filesSaveFolder(const std::optional<QString> &configured);

// A sink in the save folder, below `subfolder` ("a/b", each part made safe)
// when given; the folders are made as needed. None on any failure.
std::unique_ptr<TransferSink> resolveSaveSink(const QString &name, const std::optional<QString> &configured,
                                              const std::optional<QString> &subfolder = std::nullopt);

// The folder files fetched for viewing go to: private to this user (0700),
// in the user's own cache, never a fixed name in the shared temporary
// folder. Empty when it cannot be made private.
QString filesViewFolder();
// Tests: the view folder to use instead (empty: the default).
void setFilesViewFolderForTesting(const QString &folder);

// A sink in the view folder, after deleting files there older than a day.
std::unique_ptr<TransferSink> resolveViewSink(const QString &name);
