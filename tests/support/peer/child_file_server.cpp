#include "tests/support/peer/child_file_server.h"

#include "platform/webrtc/webrtc_error.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTimer>

namespace peer {

using namespace webrtc;

namespace {
constexpr qsizetype kChunk = 16384;
constexpr quint64 kHigh = 1 << 20;
} // namespace

ChildFileServer::ChildFileServer(DataChannel *channel, QString root, Role role, QObject *parent)
    : QObject(parent), m_channel(channel), m_root(QDir(root).absolutePath()), m_role(role)
{
    connect(channel, &DataChannel::textMessage, this, &ChildFileServer::onText);
    connect(channel, &DataChannel::binaryMessage, this, &ChildFileServer::onBinary);
    connect(channel, &DataChannel::stateChanged, this, [this](DataChannelState state) {
        if (state == DataChannelState::Open)
            onOpen();
    });
    connect(channel, &DataChannel::bufferedAmountLow, this, &ChildFileServer::pump);
    channel->setBufferedAmountLowThreshold(kHigh / 4);
    if (channel->state() == DataChannelState::Open)
        QTimer::singleShot(0, this, &ChildFileServer::onOpen);
}

void ChildFileServer::onOpen()
{
    if (m_role != Role::Files || m_helloSent)
        return;
    m_helloSent = true;
    QJsonArray roots;
    const QFileInfoList places = QDir(m_root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &place : places)
        roots.append(QJsonObject{{"n", place.fileName()}, {"p", shownPath(place.absoluteFilePath())}, {"d", true}});
    QJsonObject hello{{"t", "hello"}, {"platform", "windows"}, {"roots", roots}};
    if (m_access)
        hello.insert("access", *m_access);
    sendText(hello);
}

void ChildFileServer::sendText(const QJsonObject &message)
{
    if (!m_channel)
        return;
    try {
        m_channel->sendText(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    } catch (const Error &) {
    }
}

QList<QJsonObject> ChildFileServer::received(const QString &t, const QString &op) const
{
    QList<QJsonObject> out;
    for (const QJsonObject &m : m_received) {
        if (m.value("t") == t && (op.isEmpty() || m.value("op") == op))
            out << m;
    }
    return out;
}

QStringList ChildFileServer::gets() const
{
    QStringList out;
    for (const QJsonObject &m : received("get"))
        out << m.value("path").toString();
    return out;
}

void ChildFileServer::onText(const QString &text)
{
    const QJsonObject m = QJsonDocument::fromJson(text.toUtf8()).object();
    m_received << m;
    Q_EMIT textReceived(m);
    const QString t = m.value("t").toString();
    if (t == QLatin1String("ls")) {
        answerListing(m);
    } else if (t == QLatin1String("get")) {
        answerGet(localPath(m.value("path").toString()));
    } else if (t == QLatin1String("pick")) {
        if (!m_pickFile.isEmpty())
            sendFile(m_pickFile);
    } else if (t == QLatin1String("file")) {
        const QString op = m.value("op").toString();
        const QString id = m.value("id").toVariant().toString();
        if (op == QLatin1String("start")) {
            if (m_in) {
                sendText({{"t", "file"}, {"op", "error"}, {"id", id}, {"reason", "busy"}});
                return;
            }
            Incoming in;
            in.id = id;
            in.name = QFileInfo(m.value("name").toString()).fileName();
            in.size = m.value("size").toInteger();
            QDir(m_root).mkpath(QStringLiteral("received"));
            in.file = std::make_unique<QFile>(QDir(m_root).filePath(QStringLiteral("received/") + in.name));
            in.file->open(QIODevice::WriteOnly | QIODevice::Truncate);
            m_in = std::move(in);
        } else if (op == QLatin1String("end") && m_in && m_in->id == id) {
            m_in->file->close();
            const QString path = m_in->file->fileName();
            const bool whole = m_in->bytes == m_in->size;
            const QString name = m_in->name;
            m_in.reset();
            if (!whole) {
                QFile::remove(path);
                sendText({{"t", "file"}, {"op", "error"}, {"id", id}, {"reason", "io"}});
            } else {
                m_stored.insert(name, path);
                if (!m_holdOk)
                    sendText({{"t", "file"}, {"op", "ok"}, {"id", id},
                              {"path", m_shownRoot.isEmpty() ? QDir::toNativeSeparators(path) : shownPath(path)}});
            }
        } else if (op == QLatin1String("cancel")) {
            if (m_in && m_in->id == id) {
                QFile::remove(m_in->file->fileName());
                m_in.reset();
            }
            if (m_out && m_out->id == id)
                m_out.reset();
        }
    }
}

void ChildFileServer::onBinary(const QByteArray &bytes)
{
    if (!m_in)
        return;
    m_in->file->write(bytes);
    m_in->bytes += bytes.size();
    if (!m_holdGot && (m_in->bytes - m_in->lastGot >= 262144 || m_in->bytes == m_in->size)) {
        m_in->lastGot = m_in->bytes;
        sendText({{"t", "file"}, {"op", "got"}, {"id", m_in->id}, {"bytes", m_in->bytes}});
    }
}

QString ChildFileServer::relative(const QString &path) const
{
    return QDir(m_root).relativeFilePath(path);
}

QString ChildFileServer::shownPath(const QString &local) const
{
    if (m_shownRoot.isEmpty())
        return local;
    const QString rel = relative(local);
    if (rel == QLatin1String("."))
        return m_shownRoot;
    return m_shownRoot + QLatin1Char('\\') + QString(rel).replace(QLatin1Char('/'), QLatin1Char('\\'));
}

QString ChildFileServer::localPath(const QString &shown) const
{
    if (m_shownRoot.isEmpty())
        return shown;
    if (shown.compare(m_shownRoot, Qt::CaseInsensitive) == 0)
        return m_root;
    if (!shown.startsWith(m_shownRoot + QLatin1Char('\\'), Qt::CaseInsensitive))
        return {};
    const QStringList parts = shown.mid(m_shownRoot.size() + 1).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    // Nothing outside root, whatever the parts say.
    if (parts.contains(QLatin1String("..")) || parts.contains(QLatin1String(".")))
        return {};
    return QDir(m_root).filePath(parts.join(QLatin1Char('/')));
}

void ChildFileServer::answerListing(const QJsonObject &request)
{
    const QString path = localPath(request.value("path").toString());
    QJsonObject reply{{"t", "ls"}, {"req", request.value("req")}, {"path", request.value("path")}};
    QJsonArray entries;
    const QString synth = m_synthPath.isEmpty() ? QString() : QDir(m_root).filePath(m_synthPath);
    if (!synth.isEmpty() && (path == synth || path.startsWith(synth + QLatin1Char('/')))) {
        // The synthetic folder: `folders` folders, each with `filesEach` 1-byte files.
        reply.insert("parent", QFileInfo(path).absolutePath());
        if (path == synth) {
            for (int i = 0; i < m_synthFolders; ++i)
                entries.append(QJsonObject{{"n", QStringLiteral("d%1").arg(i)}, {"p", QStringLiteral("%1/d%2").arg(path).arg(i)}, {"d", true}});
        } else {
            for (int i = 0; i < m_synthFiles; ++i)
                entries.append(QJsonObject{{"n", QStringLiteral("f%1").arg(i)}, {"p", QStringLiteral("%1/f%2").arg(path).arg(i)}, {"s", 1}});
        }
        sendListing(reply, entries);
        return;
    }
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isDir() || !info.absoluteFilePath().startsWith(m_root)) {
        reply.insert("entries", QJsonArray{});
        reply.insert("error", "notFound");
        sendText(reply);
        return;
    }
    reply.insert("parent", info.absolutePath() == m_root ? QJsonValue() : QJsonValue(shownPath(info.absolutePath())));
    const QFileInfoList list = QDir(path).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &e : list) {
        QJsonObject entry{{"n", e.fileName()}, {"p", shownPath(e.absoluteFilePath())}, {"m", double(e.lastModified().toMSecsSinceEpoch())}};
        if (e.isDir())
            entry.insert("d", true);
        else
            entry.insert("s", double(m_announced.value(e.fileName(), e.size())));
        entries.append(entry);
    }
    sendListing(reply, entries);
}

void ChildFileServer::sendListing(QJsonObject reply, const QJsonArray &entries)
{
    // Room for the reply's other members in one message.
    constexpr qsizetype kHeadRoom = 1024;
    QJsonArray sent;
    qsizetype bytes = 0;
    for (const QJsonValue &entry : entries) {
        const qsizetype size = QJsonDocument(entry.toObject()).toJson(QJsonDocument::Compact).size() + 1;
        if ((m_listingLimit >= 0 && sent.size() >= m_listingLimit) ||
            bytes + size > webrtc::DataChannel::maxMessageSize - kHeadRoom)
            break;
        sent.append(entry);
        bytes += size;
    }
    reply.insert("entries", sent);
    if (sent.size() < entries.size())
        reply.insert("more", true);
    sendText(reply);
}

void ChildFileServer::answerGet(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    if (m_getErrors.contains(name)) {
        sendText({{"t", "getError"}, {"reason", m_getErrors.value(name)}});
        return;
    }
    const QString synth = m_synthPath.isEmpty() ? QString() : QDir(m_root).filePath(m_synthPath);
    if (!synth.isEmpty() && path.startsWith(synth + QLatin1Char('/'))) {
        Outgoing out;
        out.id = QStringLiteral("c%1").arg(m_nextId++);
        out.synthetic = QByteArray("x");
        out.total = 1;
        sendText({{"t", "file"}, {"op", "start"}, {"id", out.id}, {"name", name}, {"size", 1}});
        m_out = std::move(out);
        pump();
        return;
    }
    if (!QFileInfo(path).isFile()) {
        sendText({{"t", "getError"}, {"reason", "notFound"}});
        return;
    }
    sendFile(path);
}

void ChildFileServer::sendFile(const QString &path, const QString &name)
{
    Outgoing out;
    out.id = QStringLiteral("c%1").arg(m_nextId++);
    out.file = std::make_unique<QFile>(path);
    if (!out.file->open(QIODevice::ReadOnly)) {
        sendText({{"t", "getError"}, {"reason", "permission"}});
        return;
    }
    out.total = out.file->size();
    const QString shown = name.isEmpty() ? QFileInfo(path).fileName() : name;
    const qint64 announced = m_announced.value(shown, out.total);
    sendText({{"t", "file"}, {"op", "start"}, {"id", out.id}, {"name", shown}, {"size", double(announced)}});
    m_out = std::move(out);
    pump();
}

void ChildFileServer::resume()
{
    m_paused = false;
    m_pauseAfter = -1;
    pump();
}

void ChildFileServer::pump()
{
    m_pumpQueued = false;
    if (!m_out || !m_channel || m_paused)
        return;
    try {
        while (m_out && m_channel->bufferedAmount() <= kHigh) {
            if (m_pauseAfter >= 0 && m_out->sent >= m_pauseAfter) {
                m_paused = true;
                return;
            }
            if (m_dropAfter >= 0 && m_out->sent >= m_dropAfter) {
                m_out.reset();
                m_channel->close();
                return;
            }
            QByteArray chunk;
            if (m_out->file)
                chunk = m_out->file->read(kChunk);
            else
                chunk = m_out->synthetic.mid(m_out->sent, kChunk);
            if (chunk.isEmpty()) {
                const QString id = m_out->id;
                m_out.reset();
                ++m_filesSent;
                sendText({{"t", "file"}, {"op", "end"}, {"id", id}});
                return;
            }
            m_channel->sendBinary(chunk);
            m_out->sent += chunk.size();
        }
    } catch (const Error &) {
        m_out.reset();
        return;
    }
    // Above the mark: the low-water signal brings the rest; a timer guards
    // against a signal that came before the check.
    if (m_out && !m_pumpQueued) {
        m_pumpQueued = true;
        QTimer::singleShot(5, this, &ChildFileServer::pump);
    }
}

} // namespace peer
