/*
 * Builds the open-source licences page from a process-wide list of sources, each a callable that
 * makes one or more entries. Sources are added once and run whenever registeredLicenses() is
 * called, so texts, translations and files are fetched at that moment and nothing is cached here.
 * Library entries come from the notice files that Debian packages install, and entries with
 * nothing to show are dropped before they reach the page. The screen lists the entries in
 * registration order, keeps the index of the open one, and asks for a rebuild when a click changes
 * it. openOpenSourceNotices() puts that screen on a navigator.
 */
#include "app/kit/open_source_notices.h"

#include "app/l10n/list_text.h"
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
// The list is a function-local static, so it exists by the first call, even when something
// registers from a static initialiser elsewhere. No lock guards it, so registering and listing
// belong on the same thread.
QList<std::function<QList<LicenseEntry>()>> &registry()
{
    static QList<std::function<QList<LicenseEntry>()>> entries;
    return entries;
}
} // namespace

// The callable is kept for the life of the process and run at each listing, so whatever it
// captures must live that long. It must not be an empty std::function, which would throw when the
// page asks for its entry.
void registerLicense(std::function<LicenseEntry()> entry)
{
    // A single entry is wrapped in a one-element list so that it can share the registry with
    // sources that give many entries, such as libraryNotices().
    registry().append([entry = std::move(entry)] { return QList<LicenseEntry>{entry()}; });
}

// Runs the sources in the order they were registered, and that order is the order on the page. The
// result is a fresh list each time, so a package file read by libraryNotices() is read again on
// each call.
QList<LicenseEntry> registeredLicenses()
{
    QList<LicenseEntry> entries;
    for (const auto &source : registry())
        entries.append(source());
    return entries;
}

QString ownNoticeText()
{
    // A resource compiled into a static library can be left out by the linker unless something
    // refers to it; this line makes that reference and registers the resource before the path
    // below is opened. Calling it again does no harm.
    Q_INIT_RESOURCE(notices);
    QFile file(QStringLiteral(":/notices/own_notices.txt"));
    // If the resource can't be opened the text is empty, and the product's entry then still
    // appears with its label but with no text under it.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Only makes the entry and adds nothing to the registry itself. Its signature fits
// registerLicense(), which can take it as it stands, so that the label follows the language in
// force when the page is built.
LicenseEntry registerOwnNotices()
{
    // The label's words are the licences page's own heading of the catalogue.
    return LicenseEntry{{QString::fromLatin1(RootApplication::kWindowTitle) + QStringLiteral(": ")
                         + currentTexts().homeOpenSourceLicences()},
                        ownNoticeText()};
}

namespace {

// One row of the table below: the heading on the page and the packages whose files are joined
// under it. The name is read as Latin-1, so it must stay within that character set.
struct Library {
    const char *name;
    QStringList packages; // Debian packages whose notices make the entry
};

// The order of the rows is the order of the entries on the page. Each package name is used as a
// folder name below the documentation root, so it must match the installed package letter for
// letter, including any number at its end.
const QList<Library> &libraries()
{
    static const QList<Library> list{
        {"Qt 6", {QStringLiteral("libqt6core6"), QStringLiteral("libqt6svg6"), QStringLiteral("libqt6websockets6"),
                  QStringLiteral("libqt6multimedia6"), QStringLiteral("libqt6positioning6")}},
        {"QCoro", {QStringLiteral("libqcoro6core0")}},
        {"QtKeychain", {QStringLiteral("libqt6keychain1")}},
        {"GStreamer", {QStringLiteral("libgstreamer1.0-0"), QStringLiteral("libgstreamer-plugins-base1.0-0"),
                       QStringLiteral("libgstreamer-plugins-bad1.0-0")}},
        {"GStreamer plug-ins", {QStringLiteral("gstreamer1.0-plugins-base"), QStringLiteral("gstreamer1.0-plugins-good"),
                                QStringLiteral("gstreamer1.0-plugins-bad"), QStringLiteral("gstreamer1.0-libav")}},
        {"libnice", {QStringLiteral("gstreamer1.0-nice"), QStringLiteral("libnice10")}},
        {"GeographicLib", {QStringLiteral("libgeographiclib23")}},
    };
    return list;
}

// The notice files of the packages, each headed by its package's name.
QString packageNotices(const QString &docRoot, const QStringList &packages)
{
    QString text;
    for (const QString &package : packages) {
        QFile file(docRoot + QLatin1Char('/') + package + QStringLiteral("/copyright"));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // The test is on the text gathered so far, not on the position in the list. If
        // gstreamer1.0-nice is missing and libnice10 is there, the result starts straight with
        // "libnice10" and no blank lines come before it.
        if (!text.isEmpty())
            text += QStringLiteral("\n\n");
        // Trimming the file's own blank edges keeps the gap between two packages at one empty
        // line. A file that is there but empty still gives its package name, so the text isn't
        // empty and the library stays listed.
        text += package + QStringLiteral("\n\n") + QString::fromUtf8(file.readAll()).trimmed();
    }
    return text;
}

} // namespace

QList<LicenseEntry> libraryNotices(const QString &docRoot)
{
    QList<LicenseEntry> entries;
    for (const Library &library : libraries()) {
        const QString text = packageNotices(docRoot, library.packages);
        // An empty text means that no file of the library could be opened. Its entry is left out,
        // so that the page has no button that opens onto nothing.
        if (!text.isEmpty())
            entries.append(LicenseEntry{{QString::fromLatin1(library.name)}, text});
    }
    // The font's licence is a resource of the program, so it doesn't depend on docRoot; it comes
    // after all the libraries, and is left out if it can't be opened.
    QFile fonts(QStringLiteral(":/fonts/OFL.txt"));
    if (fonts.open(QIODevice::ReadOnly))
        entries.append(LicenseEntry{{QStringLiteral("Be Vietnam Pro")}, QString::fromUtf8(fonts.readAll()).trimmed()});
    return entries;
}

void registerLibraryNotices()
{
    // The registry doesn't look for duplicates, so a second registration would list every library
    // twice. The flag is never cleared, which makes later calls do nothing. As entries are
    // appended, the product's own entry must be registered before this call to stand first.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // Read when the page is built, so that start-up reads no file.
    registry().append([] { return libraryNotices(); });
}

OpenSourceNoticesScreen::OpenSourceNoticesScreen(QString versionLabel, QWidget *parent)
    : Screen(parent)
    , m_versionLabel(std::move(versionLabel))
{
    setObjectName(QStringLiteral("openSourceNotices"));
    setProperty("kind", "page");
    // A QWidget subclass doesn't paint a style sheet's background by itself; this attribute makes
    // it do so.
    setAttribute(Qt::WA_StyledBackground);
}

// Builds the page from the current state: the registry, the version label and m_expanded. A change
// to m_expanded shows only when this runs again.
void OpenSourceNoticesScreen::setupContent()
{
    const AppTheme &theme = currentTheme();
    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ScreenTopBar(this, currentTexts().homeOpenSourceLicences(), body()));

    // Made without a parent, as it is handed to verticalScrollArea() at the end, once the column
    // is filled.
    auto *list = new QWidget;
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(24, 8, 24, 24);
    auto *name = new QLabel(QString::fromLatin1(RootApplication::kWindowTitle), list);
    name->setObjectName(QStringLiteral("productName"));
    name->setFont(theme.heading2);
    column->addWidget(name);
    // An empty label adds no row, so the product name isn't followed by a blank line.
    if (!m_versionLabel.isEmpty()) {
        auto *version = new QLabel(m_versionLabel, list);
        version->setObjectName(QStringLiteral("versionLabel"));
        version->setProperty("kind", "secondary");
        column->addWidget(version);
    }
    column->addSpacing(12);
    const QList<LicenseEntry> entries = registeredLicenses();
    // The index is both the button's identity and the value m_expanded holds, so an open entry
    // stays the right one across rebuilds as long as the sources give the same entries in the same
    // order.
    for (int i = 0; i < entries.size(); ++i) {
        auto *package = new QPushButton(joinedList(entries[i].packages), list);
        package->setObjectName(QStringLiteral("licensePackage"));
        setStyleRole(package, QStringLiteral("text leading"));
        // The index is captured by value because the loop variable and the entries list are both
        // gone by the time a click arrives.
        connect(package, &QPushButton::clicked, this, [this, i] {
            // At most one entry is open. From -1 (none), a click on entry 2 gives 2; a second
            // click on it gives -1 again; a click on entry 5 while 2 is open gives 5, which closes
            // 2.
            m_expanded = m_expanded == i ? -1 : i;
            scheduleRebuild();
        });
        column->addWidget(package);
        if (m_expanded == i) {
            // A plain-text editor shows the notice as written, so angle brackets around an address
            // in a licence aren't taken for markup.
            auto *text = new QPlainTextEdit(entries[i].text, list);
            text->setObjectName(QStringLiteral("licenseText"));
            text->setReadOnly(true);
            // Long lines wrap at the width of the box, so a notice needs no sideways scrolling.
            text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
            // The box scrolls its text inside a page that scrolls too; the minimum height keeps
            // the layout from squeezing it to a few lines.
            text->setMinimumHeight(360);
            column->addWidget(text);
        }
    }
    // Takes up the spare height, so that a short list stays at the top instead of spreading over
    // the page.
    column->addStretch(1);
    // The stretch of 1 gives the list all the height the top bar leaves.
    layout->addWidget(verticalScrollArea(list, body()), 1);
}

// Looks for the navigator around the context first and falls back to the root one. With neither,
// nothing opens; the screen is made only inside the last branch, as push() is what takes ownership
// of it.
void openOpenSourceNotices(const QString &versionLabel, QWidget *context)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator)
        navigator = rootNavigator();
    if (navigator)
        navigator->push(new OpenSourceNoticesScreen(versionLabel));
}
