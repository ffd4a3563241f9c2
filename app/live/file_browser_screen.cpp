#include "app/live/file_browser_screen.h"

#include "app/home/screen_start_hooks.h"
#include "app/kit/app_theme.h"
#include "app/kit/dialog_layout.h"
#include "app/kit/formatting.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/preferences_store.h"
#include "app/kit/screen_top_bar.h"
#include "app/kit/snack_bar.h"
#include "app/live/file_transfer_protocol.h"
#include "app/live/remote_view_text.h"
#include "app/live/transfer_panels.h"
#include "app/service/detached_task.h"
#include "app/service/signed_in_session.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

DirectoryPicker &directoryPicker()
{
    static DirectoryPicker picker;
    return picker;
}

QLabel *label(const QString &text, const QString &name, const QString &roles, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    // Folder names and paths come from the child's device.
    l->setTextFormat(Qt::PlainText);
    l->setObjectName(name);
    l->setAlignment(leadingTextAlignment());
    setStyleRole(l, roles);
    return l;
}

QString listingErrorText(const QString &error)
{
    if (error == QLatin1String("notFound"))
        return remoteViewText(QStringLiteral("f.notFound"));
    if (error == QLatin1String("permission"))
        return remoteViewText(QStringLiteral("f.permission"));
    if (error == QLatin1String("locked"))
        return remoteViewText(QStringLiteral("f.storageLocked"));
    if (error == QLatin1String("closed") || error == QLatin1String("timeout"))
        return remoteViewText(QStringLiteral("f.failed"));
    return remoteViewText(QStringLiteral("f.denied"));
}

QString getErrorText(const QString &reason)
{
    if (reason == QLatin1String("tooLarge") || reason == QLatin1String("busy"))
        return remoteViewText(reason);
    if (reason == QLatin1String("notFound"))
        return remoteViewText(QStringLiteral("f.notFound"));
    if (reason == QLatin1String("permission"))
        return remoteViewText(QStringLiteral("f.permission"));
    if (reason == QLatin1String("locked"))
        return remoteViewText(QStringLiteral("f.storageLocked"));
    return remoteViewText(QStringLiteral("f.denied"));
}

} // namespace

// --- Dialogs -----------------------------------------------------------------------

FileChoiceDialog::FileChoiceDialog(RemoteFileEntry entry, QWidget *parent) : Screen(parent), m_entry(std::move(entry))
{
    setObjectName(QStringLiteral("fileChoiceDialog"));
}

void FileChoiceDialog::setupContent()
{
    QPushButton *cancel = textButton(remoteViewText(QStringLiteral("cancel")), QStringLiteral("choice.cancel"), body());
    QPushButton *get = textButton(QStringLiteral("⬇ ") + remoteViewText(QStringLiteral("f.get")), QStringLiteral("choice.get"), body());
    QPushButton *view = filledButton(QStringLiteral("↗ ") + remoteViewText(QStringLiteral("f.view")), QStringLiteral("choice.view"), body());
    connect(cancel, &QPushButton::clicked, this, [this] { close(); });
    connect(get, &QPushButton::clicked, this, [this] { close(false); });
    connect(view, &QPushButton::clicked, this, [this] { close(true); });
    const QString title = fontMetrics().elidedText(m_entry.name, Qt::ElideRight, 360);
    QVBoxLayout *column = buildDialogLayout(body(), fileTypeGlyph(fileTypeIcon(m_entry)) + QLatin1Char(' ') + title, {cancel, get, view});
    column->addWidget(label(entryDetailsText(m_entry), QStringLiteral("choice.details"), QStringLiteral("secondary"), body()));
}

SaveFolderDialog::SaveFolderDialog(std::optional<QString> configured, QWidget *parent)
    : Screen(parent), m_configured(std::move(configured))
{
    setObjectName(QStringLiteral("saveFolderDialog"));
}

void SaveFolderDialog::setupContent()
{
    QList<QPushButton *> actions;
    if (m_configured) {
        QPushButton *reset = textButton(remoteViewText(QStringLiteral("f.resetDir")), QStringLiteral("saveTo.reset"), body());
        connect(reset, &QPushButton::clicked, this, [this] { close(QStringLiteral("reset")); });
        actions << reset;
    }
    QPushButton *pick = filledButton(remoteViewText(QStringLiteral("f.pickDir")), QStringLiteral("saveTo.pick"), body());
    connect(pick, &QPushButton::clicked, this, [this] { close(QStringLiteral("pick")); });
    actions << pick;
    QVBoxLayout *column = buildDialogLayout(body(), remoteViewText(QStringLiteral("f.saveTo")), actions);
    const QString dir = m_configured ? *m_configured : remoteViewText(QStringLiteral("f.saveDefault"));
    auto *now = label(remoteViewText(QStringLiteral("f.saveToNow"), {{QStringLiteral("dir"), dir}}), QStringLiteral("saveTo.now"),
                      QString(), body());
    now->setWordWrap(true);
    column->addWidget(now);
}

void setDirectoryPickerForTesting(DirectoryPicker picker)
{
    directoryPicker() = std::move(picker);
}

QCoro::Task<std::optional<QString>> pickDirectory(QString title, QString start)
{
    if (directoryPicker()) {
        const std::optional<QString> picked = co_await directoryPicker()(title, start);
        co_return picked;
    }
    const QString dir = QFileDialog::getExistingDirectory(nullptr, title, start);
    if (dir.isEmpty())
        co_return std::nullopt;
    co_return dir;
}

QCoro::Task<bool> chooseFilesSaveFolder(QPointer<QWidget> context)
{
    if (!context)
        co_return false;
    const QVariant answer = co_await showAppDialog(context, new SaveFolderDialog(filesSaveFolderSetting()));
    if (!context || !answer.isValid())
        co_return false;
    std::optional<QString> next;
    if (answer.toString() == QLatin1String("pick")) {
        const std::optional<QString> picked =
            co_await pickDirectory(remoteViewText(QStringLiteral("f.saveTo")), filesSaveFolderSetting().value_or(QString()));
        if (!picked || !context)
            co_return false;
        next = *picked;
    }
    setFilesSaveFolderSetting(next);
    if (PreferencesStore *prefs = openPreferences()) {
        try {
            if (next)
                prefs->setString(QLatin1String(kFilesSaveDirKey), *next);
            else
                prefs->removePreference(QLatin1String(kFilesSaveDirKey));
        } catch (...) {
        }
    }
    co_return true;
}

// --- The screen ----------------------------------------------------------------------

FilesScreen::FilesScreen(SignedInSession &session, webrtc::MediaEngine &engine, ChildDevice device, QWidget *parent)
    : Screen(parent), m_session(&session), m_engine(engine), m_device(std::move(device))
{
    setObjectName(QStringLiteral("filesScreen"));
    connect(this, &Screen::finished, this, [this] { closeDown(); });
    startFilesScreen(this, [this](bool foreground) { onLifecycle(foreground); }, [this] { initFilesScreen(); });
}

FilesScreen::~FilesScreen()
{
    // The base's last finished() must not reach this part, gone by then.
    disconnect(this, &Screen::finished, this, nullptr);
    closeDown();
}

void FilesScreen::closeDown()
{
    if (m_closed)
        return;
    m_closed = true;
    if (m_files) {
        disconnect(m_files.get(), nullptr, this, nullptr);
        m_files->dispose();
    }
}

void FilesScreen::initFilesScreen()
{
    if (!m_session || m_closed)
        return;
    m_files = std::make_unique<FilesSession>(*m_session, m_engine, m_device);
    m_files->timings().scale = m_scale;
    connect(m_files.get(), &FilesSession::changed, this, &FilesScreen::onFilesSessionChanged);
    m_path.clear();
    m_listing.reset();
    m_loading = false;
    if (m_panel)
        m_panel->setSession(m_files.get());
    m_files->start();
}

void FilesScreen::restartFilesSession()
{
    if (m_files) {
        disconnect(m_files.get(), nullptr, this, nullptr);
        m_files->dispose();
        // A panel of the old session may be running its handler now.
        m_files.release()->deleteLater();
    }
    initFilesScreen();
    refresh();
}

void FilesScreen::onLifecycle(bool foreground)
{
    if (!foreground || m_closed || isFinished() || !m_files)
        return;
    if (m_files->phase() != FilesPhase::ended && m_files->phase() != FilesPhase::failed)
        return;
    const QString path = m_path;
    restartFilesSession();
    if (!path.isEmpty())
        m_reopen = path;
}

void FilesScreen::onFilesSessionChanged()
{
    if (isFinished())
        return;
    if (m_reopen && m_files && m_files->phase() == FilesPhase::connected) {
        const QString path = *std::exchange(m_reopen, std::nullopt);
        browseRemoteFolder(path);
        return;
    }
    refresh();
}

void FilesScreen::browseRemoteFolder(const QString &path)
{
    if (!m_files)
        return;
    m_path = path;
    m_loading = true;
    refresh();
    startDetached([](QPointer<FilesScreen> self, QPointer<FilesSession> files, QString path) -> QCoro::Task<> {
        if (!files)
            co_return;
        const FolderListing listing = co_await files->listRemoteFolder(path);
        // Dropped when the parent moved elsewhere meanwhile.
        if (!self || self->isFinished() || self->m_files.get() != files || self->m_path != path)
            co_return;
        self->m_listing = listing;
        ++self->m_listingCount;
        self->m_loading = false;
        self->refresh();
    }(this, m_files.get(), path));
}

bool FilesScreen::canGoUp() const
{
    return m_files && m_files->phase() == FilesPhase::connected && !m_path.isEmpty();
}

void FilesScreen::onBack()
{
    if (!canGoUp()) {
        close();
        return;
    }
    browseRemoteFolder(m_listing && m_listing->parent ? *m_listing->parent : QString());
}

void FilesScreen::setSort(FsSort sort)
{
    m_sort = sort;
    refresh();
}

QList<RemoteFileEntry> FilesScreen::shownEntries() const
{
    if (!m_files)
        return {};
    if (m_path.isEmpty())
        return m_files->roots();
    if (!m_listing)
        return {};
    return sortEntries(m_listing->entries, m_sort);
}

void FilesScreen::askThenFetchRemoteFile(const RemoteFileEntry &entry)
{
    startDetached([](QPointer<FilesScreen> self, RemoteFileEntry entry) -> QCoro::Task<> {
        const QVariant answer = co_await showAppDialog(self, new FileChoiceDialog(entry));
        if (!self || self->isFinished() || !answer.isValid() || !self->m_files)
            co_return;
        self->m_files->requestRemoteFile(entry, answer.toBool());
    }(this, entry));
}

void FilesScreen::showRemoteFolderSize(const RemoteFileEntry &entry)
{
    if (!m_files || m_files->phase() != FilesPhase::connected)
        return;
    showSnackBar(this, remoteViewText(QStringLiteral("f.sizing")), 300000);
    startDetached([](QPointer<FilesScreen> self, QPointer<FilesSession> files, RemoteFileEntry entry) -> QCoro::Task<> {
        const FilesSession::FolderMeasure measure = co_await files->measureRemoteFolder(entry);
        if (!self || self->isFinished())
            co_return;
        QString text = remoteViewText(QStringLiteral("f.sizeOf"), {{QStringLiteral("name"), entry.name},
                                                                   {QStringLiteral("size"), formatByteSize(measure.bytes)},
                                                                   {QStringLiteral("n"), QString::number(measure.files)}});
        if (measure.partial)
            text += remoteViewText(QStringLiteral("f.sizePartial"));
        showSnackBar(self, text, 8000);
    }(this, m_files.get(), entry));
}

QString FilesScreen::statusText() const
{
    const FilesPhase phase = m_files ? m_files->phase() : FilesPhase::starting;
    if (phase == FilesPhase::starting || phase == FilesPhase::connected) {
        const QString name = m_device.childName.isEmpty() ? m_device.name : m_device.childName;
        return remoteViewText(QStringLiteral("f.connecting"), {{QStringLiteral("name"), name}});
    }
    if (phase == FilesPhase::ended)
        return remoteViewText(QStringLiteral("f.ended"));
    const QString reason = m_files->endReason().value_or(QString());
    if (reason == QLatin1String("offline"))
        return remoteViewText(QStringLiteral("f.offline"));
    if (reason == QLatin1String("noAnswer") || reason == QLatin1String("unsupported"))
        return remoteViewText(QStringLiteral("f.noAnswer"));
    return remoteViewText(QStringLiteral("f.failed"));
}

void FilesScreen::openEntry(const RemoteFileEntry &entry)
{
    if (entry.isDir)
        browseRemoteFolder(entry.path);
    else
        askThenFetchRemoteFile(entry);
}

void FilesScreen::openEntryMenu(const RemoteFileEntry &entry, const QRect &anchor)
{
    m_menuEntry = entry;
    m_getFolder->setEnabled(m_files && !m_files->folderDownload());
    m_entryMenu->popup(layoutDirection() == Qt::RightToLeft ? anchor.bottomRight() : anchor.bottomLeft());
}

// The rows are replaced only when the places, the listing or the order
// changed: transfers, banners and other session changes leave them, their
// scroll position and the current row alone.
void FilesScreen::showEntries(bool atPlaces)
{
    const ShownRows next{m_files.get(), atPlaces, atPlaces ? 0 : m_listingCount, atPlaces ? FsSort::name : m_sort,
                         atPlaces ? m_files->roots() : QList<RemoteFileEntry>()};
    if (m_shownRows == next)
        return;
    m_shownRows = next;
    if (atPlaces)
        m_model.setEntries(m_files->roots(), true, false);
    else if (m_listing)
        m_model.setSortedEntries(m_listing->entries, m_sort, m_listing->more);
    else
        m_model.setEntries({}, false, false);
    m_list->scrollToTop();
}

void FilesScreen::setupContent()
{
    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new QWidget(body());
    header->setObjectName(QStringLiteral("files.header"));
    auto *hl = new QHBoxLayout(header);
    hl->setContentsMargins(0, 0, 8, 0);
    auto *top = new ScreenTopBar(this, remoteViewText(QStringLiteral("f.title"), {{QStringLiteral("name"), m_device.name}}), header);
    hl->addWidget(top, 1);
    m_saveTo = new QPushButton(QStringLiteral("📂"), header);
    m_saveTo->setObjectName(QStringLiteral("files.saveTo"));
    m_saveTo->setToolTip(remoteViewText(QStringLiteral("f.saveTo")));
    setStyleRole(m_saveTo, QStringLiteral("text"));
    connect(m_saveTo, &QPushButton::clicked, this, [this] {
        startDetached([](QPointer<FilesScreen> self) -> QCoro::Task<> {
            const bool changed = co_await chooseFilesSaveFolder(self.data());
            if (changed && self && !self->isFinished())
                self->refresh();
        }(this));
    });
    hl->addWidget(m_saveTo);
    m_sortMenu = new QToolButton(header);
    m_sortMenu->setObjectName(QStringLiteral("files.sort"));
    m_sortMenu->setText(QStringLiteral("⇅"));
    m_sortMenu->setToolTip(remoteViewText(QStringLiteral("f.sort")));
    m_sortMenu->setPopupMode(QToolButton::InstantPopup);
    setStyleRole(m_sortMenu, QStringLiteral("menuButton"));
    auto *sortMenu = new QMenu(m_sortMenu);
    for (FsSort s : {FsSort::name, FsSort::newest, FsSort::largest}) {
        QAction *a = sortMenu->addAction(remoteViewText(sortTextKey(s)));
        a->setObjectName(QStringLiteral("files.") + sortTextKey(s));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, s] { setSort(s); });
    }
    m_sortMenu->setMenu(sortMenu);
    hl->addWidget(m_sortMenu);
    m_end = new QPushButton(QStringLiteral("■ ") + remoteViewText(QStringLiteral("f.end")), header);
    m_end->setObjectName(QStringLiteral("files.end"));
    setStyleRole(m_end, QStringLiteral("text"));
    connect(m_end, &QPushButton::clicked, this, [this] {
        if (m_files)
            startDetached(m_files->end());
    });
    hl->addWidget(m_end);
    layout->addWidget(header);

    m_main = new QStackedWidget(body());
    layout->addWidget(m_main, 1);

    // Status view.
    auto *status = new QWidget(m_main);
    status->setObjectName(QStringLiteral("files.status"));
    auto *sv = new QVBoxLayout(status);
    sv->setContentsMargins(48, 24, 48, 24);
    sv->addStretch(1);
    m_statusIcon = label(QString(), QStringLiteral("files.statusIcon"), QStringLiteral("hero"), status);
    m_statusIcon->setAlignment(Qt::AlignCenter);
    sv->addWidget(m_statusIcon);
    m_statusText = label(QString(), QStringLiteral("files.statusText"), QStringLiteral("sheetTitle"), status);
    m_statusText->setAlignment(Qt::AlignCenter);
    m_statusText->setWordWrap(true);
    auto *note = label(remoteViewText(QStringLiteral("f.note")), QStringLiteral("files.note"), QStringLiteral("secondary caption"), status);
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    // The title and note wrap in a centred column at most 460 wide; the
    // column's row gives them their real width, so every wrapped line has
    // room (an aligned label would be measured at the full width).
    auto *texts = new QWidget(status);
    texts->setMaximumWidth(460);
    texts->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *textColumn = new QVBoxLayout(texts);
    textColumn->setContentsMargins(0, 0, 0, 0);
    textColumn->addWidget(m_statusText);
    textColumn->addWidget(note);
    auto *centred = new QHBoxLayout;
    centred->addStretch(1);
    centred->addWidget(texts);
    centred->addStretch(1);
    sv->addLayout(centred);
    m_retry = new QPushButton(QStringLiteral("⟳ ") + remoteViewText(QStringLiteral("f.retry")), status);
    m_retry->setObjectName(QStringLiteral("files.retry"));
    setStyleRole(m_retry, QStringLiteral("filled"));
    connect(m_retry, &QPushButton::clicked, this, [this] {
        QMetaObject::invokeMethod(this, &FilesScreen::restartFilesSession, Qt::QueuedConnection);
    });
    sv->addWidget(m_retry, 0, Qt::AlignHCenter);
    sv->addStretch(2);
    m_main->addWidget(status);

    // Access notice.
    m_accessNotice = label(QString(), QStringLiteral("files.access"), QString(), m_main);
    m_accessNotice->setAlignment(Qt::AlignCenter);
    m_accessNotice->setWordWrap(true);
    m_accessNotice->setContentsMargins(48, 24, 48, 24);
    m_main->addWidget(m_accessNotice);

    // Browser view.
    m_browser = new QWidget(m_main);
    m_browser->setObjectName(QStringLiteral("files.browser"));
    auto *bv = new QVBoxLayout(m_browser);
    bv->setContentsMargins(0, 0, 0, 0);
    bv->setSpacing(0);
    auto *tile = new QWidget(m_browser);
    tile->setObjectName(QStringLiteral("files.headerTile"));
    auto *tl = new QHBoxLayout(tile);
    tl->setContentsMargins(12, 8, 12, 8);
    m_headerIcon = label(QStringLiteral("💻"), QStringLiteral("files.deviceIcon"), QStringLiteral("glyph"), tile);
    tl->addWidget(m_headerIcon);
    m_up = new QPushButton(QStringLiteral("⬑"), tile);
    m_up->setObjectName(QStringLiteral("files.up"));
    m_up->setToolTip(remoteViewText(QStringLiteral("f.up")));
    setStyleRole(m_up, QStringLiteral("text"));
    connect(m_up, &QPushButton::clicked, this, [this] {
        browseRemoteFolder(m_listing && m_listing->parent ? *m_listing->parent : QString());
    });
    tl->addWidget(m_up);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    m_headerTitle = label(QString(), QStringLiteral("files.folderTitle"), QStringLiteral("bold"), tile);
    m_headerTitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titles->addWidget(m_headerTitle);
    m_headerSubtitle = label(QString(), QStringLiteral("files.folderPath"), QStringLiteral("secondary caption"), tile);
    m_headerSubtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titles->addWidget(m_headerSubtitle);
    tl->addLayout(titles, 1);
    bv->addWidget(tile);

    m_banner = new QWidget(m_browser);
    m_banner->setObjectName(QStringLiteral("files.banner"));
    setStyleRole(m_banner, QStringLiteral("warningCard"));
    auto *bl = new QHBoxLayout(m_banner);
    m_bannerText = label(QString(), QStringLiteral("files.bannerText"), QString(), m_banner);
    m_bannerText->setWordWrap(true);
    bl->addWidget(m_bannerText, 1);
    auto *ok = new QPushButton(QStringLiteral("OK"), m_banner);
    ok->setObjectName(QStringLiteral("files.bannerOk"));
    setStyleRole(ok, QStringLiteral("text"));
    connect(ok, &QPushButton::clicked, this, [this] {
        if (m_files)
            m_files->clearLastGetError();
    });
    bl->addWidget(ok);
    bv->addWidget(m_banner);

    m_content = new QStackedWidget(m_browser);
    auto *busyPage = new QWidget(m_content);
    auto *busyLayout = new QVBoxLayout(busyPage);
    auto *busy = new QProgressBar(busyPage);
    busy->setObjectName(QStringLiteral("files.loading"));
    busy->setRange(0, 0);
    busy->setMaximumWidth(160);
    busyLayout->addWidget(busy, 0, Qt::AlignCenter);
    m_content->addWidget(busyPage);
    m_contentNotice = label(QString(), QStringLiteral("files.notice"), QStringLiteral("secondary"), m_content);
    m_contentNotice->setAlignment(Qt::AlignCenter);
    m_contentNotice->setWordWrap(true);
    m_content->addWidget(m_contentNotice);
    m_list = new RemoteEntryList(&m_model, m_content);
    m_list->setObjectName(QStringLiteral("files.list"));
    m_list->setAccessibleName(remoteViewText(QStringLiteral("f.title"), {{QStringLiteral("name"), m_device.name}}));
    connect(m_list, &RemoteEntryList::entryTapped, this, &FilesScreen::openEntry);
    connect(m_list, &RemoteEntryList::downloadRequested, this, [this](const RemoteFileEntry &entry) {
        if (m_files)
            m_files->requestRemoteFile(entry, false);
    });
    connect(m_list, &RemoteEntryList::menuRequested, this, &FilesScreen::openEntryMenu);
    m_content->addWidget(m_list);
    // One menu for the folder rows, aimed at the row it opened from.
    m_entryMenu = new QMenu(this);
    m_entryMenu->setObjectName(QStringLiteral("entry.menu"));
    m_getFolder = m_entryMenu->addAction(remoteViewText(QStringLiteral("f.getFolder")));
    m_getFolder->setObjectName(QStringLiteral("entry.getFolder"));
    QAction *size = m_entryMenu->addAction(remoteViewText(QStringLiteral("f.size")));
    size->setObjectName(QStringLiteral("entry.size"));
    connect(m_getFolder, &QAction::triggered, this, [this] {
        if (m_files)
            startDetached(m_files->downloadRemoteFolder(m_menuEntry));
    });
    connect(size, &QAction::triggered, this, [this] { showRemoteFolderSize(m_menuEntry); });
    bv->addWidget(m_content, 1);
    m_main->addWidget(m_browser);

    m_panel = new FilesTransferPanel(body());
    m_panel->setSession(m_files.get());
    layout->addWidget(m_panel);
}

void FilesScreen::apply()
{
    if (!m_main)
        return;
    const FilesPhase phase = m_files ? m_files->phase() : FilesPhase::ended;
    const bool connected = phase == FilesPhase::connected;
    m_saveTo->setVisible(connected);
    m_sortMenu->setVisible(connected);
    m_end->setVisible(phase == FilesPhase::starting || connected);
    for (QAction *a : m_sortMenu->menu()->actions())
        a->setChecked(a->objectName() == QStringLiteral("files.") + sortTextKey(m_sort));
    m_panel->setSession(m_files.get());

    if (!connected) {
        m_statusIcon->setText(phase == FilesPhase::starting ? QStringLiteral("⏳") : phase == FilesPhase::ended ? QStringLiteral("⏹")
                                                                                                               : QStringLiteral("⚠"));
        m_statusText->setText(statusText());
        const bool final = phase == FilesPhase::ended || phase == FilesPhase::failed;
        m_retry->setVisible(final && m_files && m_files->endReason() != QLatin1String("forbidden"));
        m_main->setCurrentIndex(0);
        return;
    }
    const QString access = m_files->access();
    if (access == QLatin1String("none") || access == QLatin1String("locked")) {
        m_accessNotice->setText(remoteViewText(access == QLatin1String("none") ? QStringLiteral("f.permission")
                                                                                : QStringLiteral("f.storageLocked")));
        m_main->setCurrentIndex(1);
        return;
    }
    m_main->setCurrentIndex(2);
    const bool atPlaces = m_path.isEmpty();
    m_headerIcon->setVisible(atPlaces);
    m_up->setVisible(!atPlaces);
    m_headerTitle->setText(atPlaces ? remoteViewText(QStringLiteral("f.places")) : shownRemoteName(folderTitle(m_path)));
    m_headerSubtitle->setText(shownRemoteName(m_path));
    m_headerSubtitle->setVisible(!atPlaces);
    const auto &getError = m_files->lastGetError();
    m_banner->setVisible(getError.has_value());
    if (getError)
        m_bannerText->setText(getErrorText(*getError));

    m_getFolder->setEnabled(!m_files->folderDownload());
    if (!atPlaces && m_loading) {
        m_content->setCurrentIndex(0);
        return;
    }
    if (!atPlaces && m_listing && m_listing->error) {
        m_contentNotice->setText(QStringLiteral("⚠\n") + listingErrorText(*m_listing->error));
        m_content->setCurrentIndex(1);
        return;
    }
    showEntries(atPlaces);
    if (m_model.entryCount() == 0) {
        m_contentNotice->setText(QStringLiteral("📁\n") + remoteViewText(QStringLiteral("f.empty")));
        m_content->setCurrentIndex(1);
        return;
    }
    m_content->setCurrentIndex(2);
}
