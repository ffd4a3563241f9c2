#pragma once

#include "platform/localauth/local_authenticator.h"

#include <QObject>

#include <optional>

// A scriptable authenticator for tests. A prompt answers `result` at once,
// or, while holdPrompts is set, stays open until finishPrompt() answers it.
// failWith makes every operation throw.
class FakeLocalAuthenticator : public QObject, public LocalAuthenticator {
    Q_OBJECT
public:
    QCoro::Task<bool> isDeviceSupported() override;
    QCoro::Task<QList<LocalAuthKind>> availableKinds() override;
    QCoro::Task<bool> authenticate(QString reason, LocalAuthOptions options) override;

    // Answers the open prompts.
    void finishPrompt(bool success);

    bool supported = true;
    QList<LocalAuthKind> kinds{LocalAuthKind::fingerprint};
    bool result = true;
    bool holdPrompts = false;
    bool failWith = false;

    // What the prompts were asked.
    int promptCount = 0;
    int openPrompts = 0;
    QString lastReason;
    LocalAuthOptions lastOptions;

Q_SIGNALS:
    void promptFinished(bool success);
};
