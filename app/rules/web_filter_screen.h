#pragma once

#include "app/kit/screen.h"
#include "app/service/child_device.h"
#include "app/service/device_policy.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QPointer>

class BusyActionButton;
class ChipFlow;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QTimer;
class QVBoxLayout;
class SignedInSession;
struct WebFilterChanges;

// The web filter of one child device: on or off, the level or allow-only
// mode, custom categories, safe search, the video rules, other browsers,
// the block and allow lists and limits per site. It edits a copy and sends
// nothing until Save, which writes the copy as the device's "web" onto the
// policy as the app state holds it then.
//
// Names: "webFilter.enabled", "webFilter.level.<light|moderate|strict|custom|
// allowOnly>", "webFilter.cat.<id>", "webFilter.categories",
// "webFilter.allowOnlyText", "webFilter.allowOnlyNote", "webFilter.safeSearch",
// "webFilter.pathNote", the video section's "video.*", "webFilter.otherBrowsers",
// "webFilter.siteField", "webFilter.block", "webFilter.allow",
// "webFilter.suggest.<domain>", "webFilter.blocked.<site>",
// "webFilter.siteAppsNote", "webFilter.allowListTitle", "webFilter.allowed.<site>",
// "webFilter.siteTimeNote", "webFilter.site.<site>" (rows, with ".delete"),
// "webFilter.addLimit", "webFilter.limitSuggest.<domain>", "webFilter.save".
class WebFilterScreen : public Screen {
    Q_OBJECT
public:
    WebFilterScreen(SignedInSession &session, const ChildDevice &device, QWidget *parent = nullptr);
    ~WebFilterScreen() override;

    const WebFilterSettings &filter() const { return m_filter; }

protected:
    void setupContent() override;
    void apply() override;

private:
    void change(const WebFilterChanges &changes);
    void addSiteToList(bool block);
    void addVideoChannel();
    QCoro::Task<> askDomainRule(QString text);
    QCoro::Task<> addSiteLimitFromField();
    QCoro::Task<std::optional<QString>> promptSiteName();
    QCoro::Task<> saveWebFilter();

    // The device as the app state holds it now (the given one when gone).
    const ChildDevice &device() const;

    // A switch tile added to the column; `set` gets each change.
    void addSwitch(QVBoxLayout *column, const QString &name, const QString &title, const QString &subtitle,
                   std::function<void(bool)> set);
    void buildFilterSection(QVBoxLayout *column);
    void buildVideoSection(QVBoxLayout *column);
    void buildSitesSection(QVBoxLayout *column);
    void applyVideoSection();
    void applySitesSection();
    void rebuildSiteRows();

    SignedInSession &m_session;
    ChildDevice m_given;
    WebFilterSettings m_filter;
    bool m_saving = false;

    QHash<QString, QAbstractButton *> m_switches;
    QHash<QString, QAbstractButton *> m_levels;
    ChipFlow *m_categoryChips = nullptr;
    QLabel *m_categoriesLine = nullptr;
    QLabel *m_allowOnlyText = nullptr;
    QLabel *m_allowOnlyNote = nullptr;
    QWidget *m_accessibility = nullptr;
    QLineEdit *m_channelField = nullptr;
    ChipFlow *m_channels = nullptr;
    QLineEdit *m_siteField = nullptr;
    ChipFlow *m_blockSuggestions = nullptr;
    QWidget *m_blockHeader = nullptr;
    ChipFlow *m_blocked = nullptr;
    QWidget *m_siteAppsNote = nullptr;
    QLabel *m_allowHeader = nullptr;
    ChipFlow *m_allowed = nullptr;
    QVBoxLayout *m_siteRows = nullptr;
    QStringList m_siteRowKeys;
    QList<QPair<std::optional<int>, QList<ScheduleSlot>>> m_siteRowRules;
    ChipFlow *m_limitSuggestions = nullptr;
    BusyActionButton *m_save = nullptr;
};
