#include "app/account/update_check_dialog.h"

#include "app/l10n/current_catalogue.h"
#include "app/kit/app_icon.h"
#include "app/kit/app_theme.h"
#include "app/kit/dialog_layout.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

UpdateCheckDialog::UpdateCheckDialog(UpdateCheckProgress *progress,
                                     std::function<std::optional<QString>()> releaseVersion, QString versionLabel,
                                     std::function<void()> install, QWidget *parent)
    : Screen(parent)
    , m_progress(progress)
    , m_releaseVersion(std::move(releaseVersion))
    , m_versionLabel(std::move(versionLabel))
    , m_install(std::move(install))
{
    setObjectName(QStringLiteral("updateCheckDialog"));
    // Closing the dialog does not stop the check; it only stops listening.
    if (progress)
        connect(progress, &UpdateCheckProgress::changed, this, &Component::scheduleRebuild);
}

void UpdateCheckDialog::setupContent()
{
    const S &texts = currentTexts();
    const AppTheme &theme = currentTheme();
    const std::optional<UpdateCheck> state = m_progress ? m_progress->value() : std::nullopt;
    const std::optional<QString> release = m_releaseVersion ? m_releaseVersion() : std::nullopt;

    QList<QPushButton *> actions;
    QPushButton *close = textButton(QApplication::translate("QPlatformTheme", "Close"),
                                    QStringLiteral("closeButton"), body());
    connect(close, &QPushButton::clicked, this, [this] { Screen::close(); });
    actions.append(close);
    if (state == UpdateCheck::available && release) {
        QPushButton *update = filledButton(texts.appUpdateAction() + QLatin1Char(' ') + *release,
                                           QStringLiteral("installButton"), body());
        update->setIcon(appIcon(AppIconName::download, theme.onAccent));
        connect(update, &QPushButton::clicked, this, [this] {
            if (m_install)
                m_install();
        });
        actions.append(update);
    }
    QVBoxLayout *column = buildDialogLayout(body(), texts.appUpdateCheck(), actions);

    auto *row = new QHBoxLayout;
    QString message;
    if (!state) {
        auto *busy = new QProgressBar(body());
        busy->setObjectName(QStringLiteral("checkingIndicator"));
        busy->setRange(0, 0);
        busy->setTextVisible(false);
        busy->setFixedSize(28, 4);
        row->addWidget(busy);
        message = texts.appUpdateChecking();
    } else {
        switch (*state) {
        case UpdateCheck::available:
            message = release ? texts.appUpdateAvailable(*release) : QString();
            break;
        case UpdateCheck::upToDate:
        case UpdateCheck::web:
            message = texts.appUpdateLatest();
            break;
        case UpdateCheck::failed:
            message = texts.appUpdateCheckFailed();
            break;
        case UpdateCheck::store:
            message = texts.appUpdateViaAppStore();
            break;
        }
    }
    auto *text = new QLabel(message, body());
    text->setObjectName(QStringLiteral("updateMessage"));
    text->setWordWrap(true);
    row->addWidget(text, 1);
    column->addLayout(row);
    auto *version = new QLabel(texts.aboutVersionText(m_versionLabel), body());
    version->setObjectName(QStringLiteral("currentVersion"));
    version->setProperty("kind", "secondary");
    version->setFont(theme.small);
    column->addWidget(version);
}
