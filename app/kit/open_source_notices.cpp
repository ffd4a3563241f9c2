#include "app/kit/open_source_notices.h"

#include "app/l10n/current_catalogue.h"
#include "app/kit/app_theme.h"
#include "app/kit/navigator.h"
#include "app/kit/root_application.h"
#include "app/kit/screen_top_bar.h"
#include "app/kit/vertical_scroll_area.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
QList<std::function<LicenseEntry()>> &registry()
{
    static QList<std::function<LicenseEntry()>> entries;
    return entries;
}
} // namespace

void registerLicense(std::function<LicenseEntry()> entry)
{
    registry().append(std::move(entry));
}

QList<LicenseEntry> registeredLicenses()
{
    QList<LicenseEntry> entries;
    for (const auto &entry : registry())
        entries.append(entry());
    return entries;
}

QString ownNoticeText()
{
    Q_INIT_RESOURCE(notices);
    QFile file(QStringLiteral(":/notices/own_notices.txt"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

LicenseEntry registerOwnNotices()
{
    // The label's words are the licences page's own heading of the catalogue.
    return LicenseEntry{{QString::fromLatin1(RootApplication::kWindowTitle) + QStringLiteral(": ")
                         + currentTexts().homeOpenSourceLicences()},
                        ownNoticeText()};
}

OpenSourceNoticesScreen::OpenSourceNoticesScreen(QString versionLabel, QWidget *parent)
    : Screen(parent)
    , m_versionLabel(std::move(versionLabel))
{
    setObjectName(QStringLiteral("openSourceNotices"));
    setProperty("kind", "page");
    setAttribute(Qt::WA_StyledBackground);
}

void OpenSourceNoticesScreen::setupContent()
{
    const AppTheme &theme = currentTheme();
    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ScreenTopBar(this, currentTexts().homeOpenSourceLicences(), body()));

    auto *list = new QWidget;
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(24, 8, 24, 24);
    auto *name = new QLabel(QString::fromLatin1(RootApplication::kWindowTitle), list);
    name->setObjectName(QStringLiteral("productName"));
    name->setFont(theme.heading2);
    column->addWidget(name);
    if (!m_versionLabel.isEmpty()) {
        auto *version = new QLabel(m_versionLabel, list);
        version->setObjectName(QStringLiteral("versionLabel"));
        version->setProperty("kind", "secondary");
        column->addWidget(version);
    }
    column->addSpacing(12);
    const QList<LicenseEntry> entries = registeredLicenses();
    for (int i = 0; i < entries.size(); ++i) {
        auto *package = new QPushButton(entries[i].packages.join(QStringLiteral(", ")), list);
        package->setObjectName(QStringLiteral("licensePackage"));
        setStyleRole(package, QStringLiteral("text leading"));
        connect(package, &QPushButton::clicked, this, [this, i] {
            m_expanded = m_expanded == i ? -1 : i;
            scheduleRebuild();
        });
        column->addWidget(package);
        if (m_expanded == i) {
            auto *text = new QPlainTextEdit(entries[i].text, list);
            text->setObjectName(QStringLiteral("licenseText"));
            text->setReadOnly(true);
            text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
            text->setMinimumHeight(360);
            column->addWidget(text);
        }
    }
    column->addStretch(1);
    layout->addWidget(verticalScrollArea(list, body()), 1);
}

void openOpenSourceNotices(const QString &versionLabel, QWidget *context)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator)
        navigator = rootNavigator();
    if (navigator)
        navigator->push(new OpenSourceNoticesScreen(versionLabel));
}
