#pragma once

#include "app/kit/screen.h"
#include "app/rules/app_rules_state.h"
#include "app/rules/rules_clock.h"

#include <QCoro/QCoroTask>

class AppListModel;
class AppRowDelegate;
class BusyActionButton;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class SignedInSession;

// The app rules of one child device: the game and app filter switch, a
// search field, the list of apps (each blocked or allowed, with its daily
// limit and time slots), the system packages on request and a button that
// adds an app by name. It edits a copy and sends nothing until Save, which
// writes the apps, limits and slots onto the policy as the app state holds
// it then. Leaving with unsaved changes saves first and closes once saved;
// after a failed save, leaving asks whether to discard the changes.
//
// Names: "appRulesScreen", "appRules.save", "appRules.enabled",
// "appRules.search", "appRules.noApps", "appRules.showHidden",
// "appRules.list" (rows painted by AppRowDelegate), "appRules.add".
class AppRulesScreen : public Screen {
    Q_OBJECT
public:
    AppRulesScreen(SignedInSession &session, const ChildDevice &device, RulesClock clock = systemRulesClock(),
                   QWidget *parent = nullptr);
    ~AppRulesScreen() override;

    const AppRulesEditorState &state() const { return m_state; }

protected:
    void setupContent() override;
    void apply() override;
    void onBack() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void toggleBlocked(int row);
    QCoro::Task<> saveAppRules();
    QCoro::Task<> editAppRules(AppCatalogueEntry entry);
    QCoro::Task<> promptCustomFilterEntry();
    QCoro::Task<> askToLeave();
    // Closes the page unless another page or dialog stands over it.
    void popIfCurrentRoute();

    SignedInSession &m_session;
    AppRulesEditorState m_state;
    RulesClock m_clock;
    bool m_saving = false;
    bool m_saveFailed = false;
    bool m_asking = false;
    bool m_editing = false;

    BusyActionButton *m_save = nullptr;
    QAbstractButton *m_enabled = nullptr;
    QLineEdit *m_search = nullptr;
    QLabel *m_noApps = nullptr;
    QPushButton *m_showHidden = nullptr;
    QListView *m_list = nullptr;
    AppListModel *m_model = nullptr;
    AppRowDelegate *m_delegate = nullptr;
};
