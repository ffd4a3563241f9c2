#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// One text message of the "file" protocol, as read from the channel. Both
// sides use the same messages: "start", "end", "got", "ok", "error",
// "cancel"; any other "op" is kept as it came (handled, no effect).
struct FileProtocolMessage {
    QString op;
    QString id;                     // the text form of "id" (a number or text)
    QString name;                   // "start": "name" as text, "file" when absent
    qint64 size = 0;                // "start": "size" truncated, 0 when absent
    std::optional<qint64> bytes;    // "got": "bytes" truncated, none when absent
    std::optional<QString> path;    // "ok": "path" when it is a text
    std::optional<QString> reason;  // "error": the text form of "reason"
};

// The message when `text` is a JSON object whose "t" is "file"; none for
// anything else (not JSON, not an object, another "t").
std::optional<FileProtocolMessage> parseFileProtocolMessage(const QByteArray &text);

// The largest file either side takes: 500 MiB.
inline constexpr qint64 kMaxTransferBytes = 524'288'000;

// A name from the other side made fit to be a file name here: only the
// last path part, no characters that file systems reserve nor bidirectional
// controls (each becomes "_"), no leading or trailing dots and blanks, no
// reserved device names, never empty, at most 120 characters and
// kMaxNameBytes bytes of UTF-8, cut on a character boundary (keeping a
// short extension).
QString safeLocalName(const QString &name);

// A name's bytes when saved: what the file system's 255-byte limit leaves
// after ".part" and the longest decoration uniqueFilePath adds.
inline constexpr qsizetype kMaxNameBytes = 255 - 5 - 14;

// A name or path from the other side as the browser shows it: every
// bidirectional control (which could make "photo\u202Egpj.exe" read as
// "photoexe.jpg") shown as "_" where it was.
QString shownRemoteName(QString name);

// A free path in `folder` for `name`: the name itself, else "stem (n).ext"
// for n = 2 .. 9999, else "<ms since 1970>-name". A name counts as taken
// when a file or a part file ("<name>.part") stands there, so two transfers
// of the same name never meet on one part file. Throws std::runtime_error
// ("Cannot check existence of file") when the folder cannot be read.
QString uniqueFilePath(const QString &folder, const QString &name);
