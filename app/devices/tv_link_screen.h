#pragma once

#include "app/service/smart_tv_record.h"
#include "app/service/device_policy.h"
#include "app/kit/screen.h"

#include <QCoroTask>
#include <QUrl>

#include <functional>
#include <optional>

class FamilyStore;
class SignedInSession;

// Links the family with the Samsung account of the TV (the TV maker's
// consent page in the browser), then lists that account's TVs to add one
// for the child. Closes with true once a TV was added.
class TvLinkScreen : public Screen
{
    Q_OBJECT

public:
    // `openInBrowser` hands the consent address to the external browser.
    TvLinkScreen(SignedInSession &session, QString childName, DevicePolicy policy,
                 std::function<void(const QUrl &)> openInBrowser = {}, QWidget *parent = nullptr);

    // "I've allowed it", and the app coming back to the foreground.
    void checkLink();

protected:
    void setupContent() override;

private:
    enum class ListState { none, loading, failed, loaded };
    void startLink();
    void loadTvs();
    void addTv(const TvRecord &tv);
    static QCoro::Task<> runStart(QPointer<TvLinkScreen> self);
    static QCoro::Task<> runCheck(QPointer<TvLinkScreen> self);
    static QCoro::Task<> runLoad(QPointer<TvLinkScreen> self);
    static QCoro::Task<> runAdd(QPointer<TvLinkScreen> self, TvRecord tv);

    SignedInSession &m_session;
    FamilyStore &m_store;
    QString m_childName;
    DevicePolicy m_policy;
    std::function<void(const QUrl &)> m_openInBrowser;
    bool m_busy = false;
    bool m_awaitingAuthorisation = false;
    std::optional<QString> m_errorText;
    ListState m_list = ListState::none;
    QList<TvRecord> m_tvs;
    QString m_listError;
};
