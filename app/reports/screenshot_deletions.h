#pragma once

#include <QObject>
#include <QString>

class SignedInSession;

// Tells the screens of one signed-in session that every screenshot of a
// device was deleted, so that a shown screenshots tab reloads its day.
class ScreenshotDeletions : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void deleted(const QString &deviceId);
};

// The session's notifier, made on first use and gone with the session.
ScreenshotDeletions &screenshotDeletionsOf(SignedInSession &session);
