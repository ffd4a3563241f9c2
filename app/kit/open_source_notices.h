#pragma once

#include "app/kit/screen.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// One entry of the open-source licences page.
struct LicenseEntry {
    QStringList packages;
    QString text;
};

// The process's licence registry, listed by the licences page. Each entry
// is made when the page is built, in the language then in force.
void registerLicense(std::function<LicenseEntry()> entry);
QList<LicenseEntry> registeredLicenses();

// The product's own entry: "Tarnevolt Lumenfold: " + the words for its
// notices of outside software, and its notice document.
LicenseEntry registerOwnNotices();
QString ownNoticeText();

// The notices of the libraries and fonts the app runs on, one entry per
// library: the notice files their packages install below `docRoot` (a
// Debian package's "copyright" in its folder), read when the page is
// built; a library none of whose files is there is left out. The fonts the
// app carries are read from its resources.
QList<LicenseEntry> libraryNotices(const QString &docRoot = QStringLiteral("/usr/share/doc"));
// Registers libraryNotices() once; the product's own entry stays first.
void registerLibraryNotices();

// The licences page: the product name, the version label and every
// registered entry (a package's button shows its text).
class OpenSourceNoticesScreen : public Screen
{
    Q_OBJECT
public:
    explicit OpenSourceNoticesScreen(QString versionLabel, QWidget *parent = nullptr);

protected:
    void setupContent() override;

private:
    QString m_versionLabel;
    int m_expanded = -1;
};

// Pushes the licences page as a full page on the context's navigator.
void openOpenSourceNotices(const QString &versionLabel, QWidget *context);
