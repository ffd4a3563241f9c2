#pragma once

#include "tests/support/peer/child_launcher.h"

#include <QHttpServer>
#include <QProcess>
#include <QTemporaryDir>

namespace browser {

// A browser-grade child peer: headless Chromium running the child page
// (child_page.html, served on 127.0.0.1), which signals through a relay
// with the messages of peer::RemoteChild. kill() and freeze() reach every
// process of Chromium's (its own process group and the helpers below it).
class BrowserPeer : public peer::ChildLauncher {
public:
    BrowserPeer();
    ~BrowserPeer() override;

    // Query items added to the page's address (the page reads them).
    void setPageOption(const QString &name, const QString &value) { m_options.insert(name, value); }

    bool start(const QUrl &relay) override;
    // Why Chromium is not running: missing, or what it printed before it ended.
    QString failure() const override;
    void kill() override;
    void freeze() override;

    static QString executable();

private:
    QHttpServer m_pages;
    quint16 m_port = 0;
    QProcess m_process;
    QTemporaryDir m_profile;
    QHash<QString, QString> m_options;
    QString m_failure;
    qint64 m_group = 0;
};

} // namespace browser
