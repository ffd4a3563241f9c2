#pragma once

#include "app/kit/screen.h"
#include "app/live/file_browser_entries.h"
#include "app/live/file_browser_list.h"
#include "app/live/remote_files_session.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class FilesTransferPanel;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QStackedWidget;
class QToolButton;
class SignedInSession;

namespace webrtc {
class MediaEngine;
}

// Asks whether to view or download a file: true "View", false "Download",
// none "Cancel".
class FileChoiceDialog : public Screen {
    Q_OBJECT
public:
    explicit FileChoiceDialog(RemoteFileEntry entry, QWidget *parent = nullptr);

protected:
    void setupContent() override;

private:
    RemoteFileEntry m_entry;
};

// Where received files go: "pick" another folder, "reset" to the default
// (offered only while one is configured), or none.
class SaveFolderDialog : public Screen {
    Q_OBJECT
public:
    explicit SaveFolderDialog(std::optional<QString> configured, QWidget *parent = nullptr);

protected:
    void setupContent() override;

private:
    std::optional<QString> m_configured;
};

// The system's folder picker (title, start folder); tests replace it.
using DirectoryPicker = std::function<QCoro::Task<std::optional<QString>>(QString title, QString start)>;
void setDirectoryPickerForTesting(DirectoryPicker picker);
QCoro::Task<std::optional<QString>> pickDirectory(QString title, QString start);
// The save-folder dialog, then the picker; stores or removes "files_save_dir".
// True when the folder changed.
QCoro::Task<bool> chooseFilesSaveFolder(QPointer<QWidget> context);

// Browsing a child device's folders and fetching files from it: one file
// session per visit (a retry or a return to the foreground makes a new
// one), the places and folders as a list, per-entry actions, the save
// folder, and the transfer panel at the bottom.
class FilesScreen : public Screen {
    Q_OBJECT
public:
    FilesScreen(SignedInSession &session, webrtc::MediaEngine &engine, ChildDevice device, QWidget *parent = nullptr);
    ~FilesScreen() override;

    FilesSession *session() const { return m_files.get(); }
    const QString &currentPath() const { return m_path; }
    bool isLoading() const { return m_loading; }
    FsSort sort() const { return m_sort; }
    bool canGoUp() const;
    // The rows of the list (the places or the folder shown).
    RemoteEntryModel &entryModel() { return m_model; }
    RemoteEntryList *entryList() const { return m_list; }
    // The entries shown now, in their order.
    QList<RemoteFileEntry> shownEntries() const;
    // Waits of new sessions (tests).
    void setTimingsScale(double scale) { m_scale = scale; }

    void browseRemoteFolder(const QString &path);
    void restartFilesSession();
    void setSort(FsSort sort);
    void askThenFetchRemoteFile(const RemoteFileEntry &entry);
    void showRemoteFolderSize(const RemoteFileEntry &entry);
    // The application came to the foreground (true) or left it.
    void onLifecycle(bool foreground);

protected:
    void setupContent() override;
    void apply() override;
    void onBack() override;

private:
    void initFilesScreen();
    void onFilesSessionChanged();
    void closeDown();
    void showEntries(bool atPlaces);
    void openEntry(const RemoteFileEntry &entry);
    void openEntryMenu(const RemoteFileEntry &entry, const QRect &anchor);
    QString statusText() const;

    QPointer<SignedInSession> m_session;
    webrtc::MediaEngine &m_engine;
    ChildDevice m_device;
    std::unique_ptr<FilesSession> m_files;
    QString m_path;
    std::optional<FolderListing> m_listing;
    quint64 m_listingCount = 0; // listings stored so far, to tell a new one
    bool m_loading = false;
    FsSort m_sort = FsSort::name;
    std::optional<QString> m_reopen;
    double m_scale = 1.0;
    bool m_closed = false;
    RemoteEntryModel m_model;
    // What the rows show now: they are replaced only when this changes.
    struct ShownRows {
        const FilesSession *session = nullptr;
        bool atPlaces = true;
        quint64 listing = 0;
        FsSort sort = FsSort::name;
        QList<RemoteFileEntry> roots;
        bool operator==(const ShownRows &) const = default;
    };
    std::optional<ShownRows> m_shownRows;
    RemoteFileEntry m_menuEntry;

    QPushButton *m_saveTo = nullptr;
    QToolButton *m_sortMenu = nullptr;
    QPushButton *m_end = nullptr;
    QStackedWidget *m_main = nullptr;
    QLabel *m_statusIcon = nullptr;
    QLabel *m_statusText = nullptr;
    QPushButton *m_retry = nullptr;
    QLabel *m_accessNotice = nullptr;
    QWidget *m_browser = nullptr;
    QLabel *m_headerIcon = nullptr;
    QPushButton *m_up = nullptr;
    QLabel *m_headerTitle = nullptr;
    QLabel *m_headerSubtitle = nullptr;
    QWidget *m_banner = nullptr;
    QLabel *m_bannerText = nullptr;
    QStackedWidget *m_content = nullptr;
    QLabel *m_contentNotice = nullptr;
    RemoteEntryList *m_list = nullptr;
    QMenu *m_entryMenu = nullptr;
    QAction *m_getFolder = nullptr;
    FilesTransferPanel *m_panel = nullptr;
};
