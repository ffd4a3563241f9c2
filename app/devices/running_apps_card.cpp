#include "app/devices/running_apps_card.h"

#include "app/devices/device_action_rules.h"
#include "app/devices/device_action_runner.h"
#include "app/devices/device_commands.h"
#include "app/devices/device_presence.h"
#include "app/devices/device_widgets.h"
#include "app/kit/wrapped_label.h"
#include "app/l10n/current_catalogue.h"
#include "app/service/api/service_api.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"
#include "app/service/child_device.h"
#include "app/kit/shown_task.h"
#include "app/kit/confirm_dialog.h"
#include "app/kit/letter_avatar.h"
#include "app/kit/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

namespace {

QCoro::Task<> confirmAndBlock(QPointer<QWidget> context, SignedInSession *session, DeviceActionRunner *runner,
                              QString deviceId, QString deviceName, ProcessEntry app)
{
    const S &s = currentCatalogue();
    const bool yes = co_await showConfirmDialog(context, s.rulesBlockQuestion(app.name),
                                                s.rulesAppBlockedNotice(app.name, deviceName));
    // The runner belongs to the dashboard, which the context lives in.
    if (!yes || !context)
        co_return;
    runner->run(blockAppKey(deviceId, app.id), [session, deviceId, app]() { return addAppToDeviceRules(*session, deviceId, app); },
                currentCatalogue().rulesBlockedItem(app.name));
}

QPushButton *rowButton(QWidget *parent, const QString &text, bool danger)
{
    auto *button = new QPushButton(text, parent);
    button->setFlat(true);
    if (danger)
        setStyleRole(button, QStringLiteral("alert"));
    return button;
}

// The apps of the shown device in rows kept from device to device: a row
// is given another app in place, rows not needed hide until a device with
// more apps is shown; the offline and no-apps lines likewise.
class RunningApps : public QObject
{
public:
    RunningApps(SignedInSession &session, DeviceActionRunner &runner, std::function<QString()> shownId, QFrame *card)
        : QObject(card), m_session(session), m_runner(runner), m_shownId(std::move(shownId)), m_card(card)
    {
        setObjectName(QStringLiteral("runningApps.rows"));
    }

    void show(const ChildDevice &device, bool online)
    {
        const bool desktop = isDesktopDevice(device);
        const bool none = !online || device.status.runningApps.isEmpty();
        const bool actions = deviceCardActionsAllowed(m_session.store());
        const std::set<QString> blocked = device.policy.apps.enabled ? device.policy.apps.blockedApps : std::set<QString>{};
        QList<Shown> shown;
        if (!none) {
            for (const ProcessEntry &app : device.status.runningApps)
                shown.append({app, blocked.count(app.id) > 0, m_runner.isRunning(closeAppKey(device.id, app.id)),
                              m_runner.isRunning(blockAppKey(device.id, app.id))});
        }
        const auto inputs = std::make_tuple(none, online, desktop, actions, shown);
        if (m_inputs && *m_inputs == inputs)
            return;
        m_inputs = inputs;
        showNone(none, online, desktop);
        for (int i = 0; i < int(shown.size()); ++i) {
            if (size_t(i) == m_rows.size())
                m_rows.push_back(makeRow(i));
            showRow(*m_rows[size_t(i)], shown.at(i), actions);
        }
        for (size_t i = size_t(shown.size()); i < m_rows.size(); ++i)
            hideRow(*m_rows[i]);
    }

private:
    struct Shown {
        ProcessEntry app;
        bool blocked = false;
        bool closing = false;
        bool blocking = false;
        bool operator==(const Shown &) const = default;
    };
    struct Row {
        ProcessEntry app;
        QHBoxLayout *line = nullptr;
        LetterAvatar *avatar = nullptr;
        TextLabel *title = nullptr;
        TextLabel *process = nullptr;
        QPushButton *close = nullptr;
        QPushButton *block = nullptr;
        QPointer<QWidget> closeProgress;
        QPointer<QWidget> blockProgress;
    };

    QVBoxLayout *column() const { return static_cast<QVBoxLayout *>(m_card->layout()); }

    void showNone(bool none, bool online, bool desktop)
    {
        const S &s = currentCatalogue();
        if (!none) {
            if (m_noneTitle) {
                m_noneTitle->hide();
                m_noneSub->hide();
            }
            return;
        }
        // A computer and a phone are named as what they are.
        const QString title = online ? QStringLiteral("🗔  ") + (desktop ? s.deviceNoOpenApps() : s.deviceNoOpenAppsPhone())
                                     : QStringLiteral("⏻  ") + (desktop ? s.deviceComputerOffline() : s.deviceNotConnected());
        const QString sub = online ? (desktop ? s.deviceRunningAppsNote() : s.deviceRunningAppsNotePhone()) : s.deviceNoContactHint();
        if (!m_noneTitle) {
            // Right under the heading, before any row.
            m_noneTitle = new WrappedLabel(title, m_card);
            column()->insertWidget(1, m_noneTitle);
            m_noneSub = new WrappedLabel(sub, m_card);
            setStyleRole(m_noneSub, QStringLiteral("muted"));
            column()->insertWidget(2, m_noneSub);
        }
        m_noneTitle->setObjectName(online ? QStringLiteral("runningApps.none") : QStringLiteral("runningApps.offline"));
        if (m_noneTitle->text() != title)
            m_noneTitle->setText(title);
        if (m_noneSub->text() != sub)
            m_noneSub->setText(sub);
        m_noneTitle->show();
        m_noneSub->show();
    }

    std::unique_ptr<Row> makeRow(int index)
    {
        auto row = std::make_unique<Row>();
        Row *r = row.get();
        row->line = new QHBoxLayout;
        row->avatar = new LetterAvatar(QString(), 32, m_card);
        row->line->addWidget(row->avatar);
        auto *texts = new QVBoxLayout;
        row->title = new TextLabel(m_card);
        setStyleRole(row->title, QStringLiteral("semibold"));
        texts->addWidget(row->title);
        row->process = new TextLabel(m_card);
        setStyleRole(row->process, QStringLiteral("muted caption"));
        texts->addWidget(row->process);
        row->line->addLayout(texts, 1);
        const S &s = currentCatalogue();
        row->close = rowButton(m_card, s.remoteEnd(), false);
        row->line->addWidget(row->close);
        row->block = rowButton(m_card, s.rulesBlock(), true);
        row->line->addWidget(row->block);
        QObject::connect(row->close, &QPushButton::clicked, this, [this, r] { closeApp(r->app); });
        QObject::connect(row->block, &QPushButton::clicked, this, [this, r] { blockApp(r->app); });
        // After the heading, the none lines and the rows before it.
        column()->insertLayout(1 + (m_noneTitle ? 2 : 0) + index, row->line);
        return row;
    }

    void showProgress(QPointer<QWidget> &mark, Row &row, QPushButton *button, bool busy)
    {
        if (busy && !mark) {
            mark = progressMark(button->objectName() + QStringLiteral(".progress"), m_card);
            row.line->insertWidget(row.line->indexOf(button), mark);
        }
        if (mark) {
            mark->setObjectName(button->objectName() + QStringLiteral(".progress"));
            mark->setVisible(busy);
        }
    }

    void showRow(Row &row, const Shown &shown, bool actions)
    {
        const ProcessEntry &app = shown.app;
        row.app = app;
        const QString name = QStringLiteral("app.") + app.id;
        row.avatar->setName(app.name);
        row.title->setObjectName(name);
        if (row.title->text() != app.name)
            row.title->setText(app.name);
        const bool process = app.id == app.process.toLower();
        if (process && row.process->text() != app.process)
            row.process->setText(app.process);
        row.avatar->setVisible(true);
        row.title->setVisible(true);
        row.process->setVisible(process);
        row.close->setObjectName(name + QStringLiteral(".close"));
        row.close->setEnabled(!shown.closing);
        row.close->setVisible(actions);
        showProgress(row.closeProgress, row, row.close, actions && shown.closing);
        // A block on its way stays shown with its progress, though the
        // state already holds the app as blocked.
        row.block->setObjectName(name + QStringLiteral(".block"));
        row.block->setEnabled(!shown.blocking);
        row.block->setVisible(actions && (!shown.blocked || shown.blocking));
        showProgress(row.blockProgress, row, row.block, actions && shown.blocking);
    }

    void hideRow(Row &row)
    {
        for (QWidget *w : {static_cast<QWidget *>(row.avatar), static_cast<QWidget *>(row.title), static_cast<QWidget *>(row.process),
                           static_cast<QWidget *>(row.close), static_cast<QWidget *>(row.block), row.closeProgress.data(),
                           row.blockProgress.data()}) {
            if (w)
                w->hide();
        }
    }

    void closeApp(const ProcessEntry &app)
    {
        const QString id = m_shownId();
        const DeviceApi *client = &m_session.api().devices;
        m_runner.run(closeAppKey(id, app.id), [client, id, app]() { return closeRunningApp(*client, id, app.id); },
                     currentCatalogue().deviceCloseAppSent(app.name));
    }

    void blockApp(const ProcessEntry &app)
    {
        const QString id = m_shownId();
        const ChildDevice *current = m_session.store().state().device(id);
        if (!current)
            return;
        QPointer<QWidget> context = m_runner.context();
        startShown(context.data(), confirmAndBlock(context, &m_session, &m_runner, id, current->name, app));
    }

    SignedInSession &m_session;
    DeviceActionRunner &m_runner;
    std::function<QString()> m_shownId;
    QFrame *m_card;
    QPointer<QLabel> m_noneTitle;
    QPointer<QLabel> m_noneSub;
    std::vector<std::unique_ptr<Row>> m_rows;
    std::optional<std::tuple<bool, bool, bool, bool, QList<Shown>>> m_inputs;
};

} // namespace

QString closeAppKey(const QString &deviceId, const QString &appId)
{
    return QStringLiteral("close:") + deviceId + QLatin1Char(':') + appId;
}

QString blockAppKey(const QString &deviceId, const QString &appId)
{
    return QStringLiteral("block:") + deviceId + QLatin1Char(':') + appId;
}

QFrame *runningAppsCard(SignedInSession &session, const ChildDevice &device, bool online, DeviceActionRunner &runner,
                        QWidget *parent, std::function<QString()> shownId)
{
    // The buttons act on the device shown when the click comes (a card
    // kept for another device), by default this one.
    if (!shownId)
        shownId = [id = device.id] { return id; };
    QFrame *card = dashboardCard(QStringLiteral("runningAppsCard"), currentCatalogue().deviceOpenOnDevice(), parent);
    new RunningApps(session, runner, std::move(shownId), card);
    showRunningApps(card, device, online);
    return card;
}

void showRunningApps(QFrame *card, const ChildDevice &device, bool online)
{
    if (auto *apps = dynamic_cast<RunningApps *>(card->findChild<QObject *>(QStringLiteral("runningApps.rows"), Qt::FindDirectChildrenOnly)))
        apps->show(device, online);
}
