#pragma once

#include "app/service/update_check.h"
#include "app/kit/screen.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

// The observable result of an update check: none while it runs.
class UpdateCheckProgress : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    std::optional<UpdateCheck> value() const { return m_value; }
    void set(UpdateCheck value)
    {
        m_value = value;
        Q_EMIT changed();
    }

Q_SIGNALS:
    void changed();

private:
    std::optional<UpdateCheck> m_value;
};

// Shows the check's progress and result, the running version, a close
// button and, for a newer release, the button that installs it.
class UpdateCheckDialog : public Screen
{
    Q_OBJECT
public:
    // `releaseVersion`: the newer release's version when one is known.
    // `install` starts the installation (the dialog stays open).
    UpdateCheckDialog(UpdateCheckProgress *progress, std::function<std::optional<QString>()> releaseVersion,
                      QString versionLabel, std::function<void()> install, QWidget *parent = nullptr);

protected:
    void setupContent() override;

private:
    QPointer<UpdateCheckProgress> m_progress;
    std::function<std::optional<QString>()> m_releaseVersion;
    QString m_versionLabel;
    std::function<void()> m_install;
};
