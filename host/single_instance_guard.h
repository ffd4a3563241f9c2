#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <memory>

class QLockFile;

// Keeps one running instance per user and session. The instance that holds
// the lock file "<name>.lock" in the user's private runtime folder listens on
// the local socket "<name>.socket" next to it; a later start finds the lock
// held, connects to that socket and leaves. A lock left behind by a crashed
// instance (its process is gone) is taken over.
class SingleInstanceGuard : public QObject {
    Q_OBJECT
public:
    // The name for this user's session: "WrenhollowParent", followed by the
    // login session's id when there is one.
    static QString sessionInstanceName();

    // `folder` empty: the user's runtime folder.
    explicit SingleInstanceGuard(const QString &name, const QString &folder = {});
    ~SingleInstanceGuard() override;

    // True when this process is the only instance (then it listens for later
    // starts), false when another instance runs. A lock that cannot be taken
    // for any other reason counts as the only instance.
    bool acquire();

    // Called by a later start: asks the running instance to bring its
    // window forward, telling it this program's file name (its base name).
    // Quiet when nobody listens.
    void handOver(const QString &programName);

    QString lockPath() const;
    QString serverPath() const;

Q_SIGNALS:
    // Another start asked for the window; `programName` is the base name of
    // that start's program file.
    void handOverRequested(const QString &programName);

private:
    void listen();

    QString m_folder;
    QString m_name;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer m_server;
};
