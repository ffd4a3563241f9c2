#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class QProcess;

// The identity service's local emulator (npm firebase-tools) for tests: runs
// `firebase emulators:start --only auth` for the project "demo-tlm" from its
// own firebase.json in a temporary folder, on free loopback ports, and stops
// the whole process group again. Also offers the emulator's helper endpoints.
// With a data folder it keeps its accounts there across starts, through the
// emulator's own import at start and its export (on demand and on stop).
class IdentityEmulator
{
public:
    static constexpr const char *kProjectId = "demo-tlm";

    struct OobCode
    {
        QString email;
        QString requestType; // "VERIFY_EMAIL", "PASSWORD_RESET", ...
        QString oobCode;
    };

    IdentityEmulator();
    ~IdentityEmulator();
    IdentityEmulator(const IdentityEmulator &) = delete;
    IdentityEmulator &operator=(const IdentityEmulator &) = delete;

    // The firebase command: TLM_FIREBASE_TOOLS_DIR, else the folder
    // scripts/bootstrap installs into, else PATH. Empty when none is found.
    static QString firebaseExecutable();

    // Accounts are read from `dir` at start when it holds an export, and
    // written there on exportData() and by stop(). Set before start().
    void setDataDir(const QString &dir) { m_dataDir = dir; }
    // Writes the accounts to the data folder now, whole or not at all (a
    // kill at any moment leaves the last whole export); false without a
    // folder or on failure.
    bool exportData() const;

    // Starts the emulator and waits until it answers (at most timeoutMs).
    // On failure returns false with the reason and the end of its log.
    bool start(QString *error, int timeoutMs = 60000);
    void stop();

    QString rootUrl() const { return m_rootUrl; } // empty unless running
    QString identityBaseUrl() const;    // <root>/identitytoolkit.googleapis.com/v1
    QString secureTokenBaseUrl() const; // <root>/securetoken.googleapis.com/v1

    // Out-of-band codes the emulator "sent", optionally only those for email.
    QList<OobCode> oobCodes(const QString &email = {}) const;
    // Removes every account of the project.
    bool clearAccounts() const;
    // Turns the e-mail enumeration protection on or off (on: wrong password
    // and unknown e-mail both give INVALID_LOGIN_CREDENTIALS).
    bool setImprovedEmailPrivacy(bool on) const;
    // POST <identity base>/<method> as an application would (any API key);
    // the reply object, or an object holding "error".
    QJsonObject callIdentity(const QString &method, const QJsonObject &body) const;

private:
    bool startOnce(QString *error, int timeoutMs);
    static constexpr int kExportTimeoutMs = 30000;
    static bool holdsExport(const QString &dir);
    void recoverDataDir() const;
    QJsonObject request(const QByteArray &verb, const QString &url, const QJsonObject &body,
                        int timeoutMs = 5000) const;
    QString logText() const;
    QString logTail() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_process;
    QString m_rootUrl;
    QString m_hubUrl;
    QString m_dataDir;
};
