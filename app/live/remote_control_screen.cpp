#include "app/live/remote_control_screen.h"

#include "app/kit/device_notice_badge.h"
#include "app/kit/access_rules.h"
#include "app/kit/app_theme.h"
#include "app/kit/confirm_dialog.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/screen_top_bar.h"
#include "app/kit/snack_bar.h"
#include "app/l10n/current_catalogue.h"
#include "app/live/remote_control_session.h"
#include "app/live/remote_keys.h"
#include "app/live/remote_view.h"
#include "app/live/remote_view_text.h"
#include "app/live/session_history_screen.h"
#include "app/live/remote_transfer_overlay.h"
#include "app/service/detached_task.h"
#include "app/service/signed_in_session.h"
#include "platform/window/full_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

QStringList remoteMoreEntries(const ChildDevice &device, bool relay)
{
    const bool android = device.platform == DevicePlatform::android;
    QStringList out;
    if (!relay)
        out << QStringLiteral("send") << QStringLiteral("get");
    if (!android)
        out << QStringLiteral("paste");
    if (!relay)
        out << QStringLiteral("sas");
    if (!android)
        out << QStringLiteral("restart");
    return out;
}

QString remoteStatusTitle(const RemoteControlSession &session)
{
    const S &s = currentCatalogue();
    if (session.waitingForRestart())
        return remoteViewText(QStringLiteral("restarting"));
    const QString outcome = session.outcome().value_or(QString());
    switch (session.phase()) {
    case RcPhase::starting: return s.remoteStarting();
    case RcPhase::waiting:
    case RcPhase::connected: return s.remoteWaitingForComputer(session.device().childName);
    case RcPhase::ended: return outcome == QLatin1String("device") ? s.remoteClosedByChild() : s.remoteControlEnded();
    case RcPhase::failed: break;
    }
    if (outcome == QLatin1String("offline"))
        return s.deviceComputerOffline();
    if (outcome == QLatin1String("forbidden"))
        return s.remoteNotAllowed();
    if (outcome == QLatin1String("noA11y"))
        return remoteViewText(QStringLiteral("rc.noA11y"));
    if (outcome == QLatin1String("unsupported"))
        return remoteViewText(QStringLiteral("rc.unsupported"));
    return s.remoteConnectFailed();
}

namespace {

// Runs `react` when a watched widget is resized, shown or asks for layout.
class EventFollower : public QObject {
public:
    EventFollower(std::function<void()> react, QObject *parent) : QObject(parent), m_react(std::move(react)) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        const QEvent::Type t = event->type();
        if (t == QEvent::Resize || t == QEvent::Show || t == QEvent::LayoutRequest || t == QEvent::Move)
            QMetaObject::invokeMethod(this, m_react, Qt::QueuedConnection);
        return false;
    }

private:
    std::function<void()> m_react;
};

} // namespace

RemoteControlScreen::RemoteControlScreen(SignedInSession &session, webrtc::MediaEngine &engine, ChildDevice device,
                                         QWidget *parent)
    : Screen(parent), m_session(&session), m_engine(engine), m_device(std::move(device)),
      m_switch([](bool on) { setFullScreenQuietly(on); })
{
    setObjectName(QStringLiteral("remoteControlScreen"));
    connect(this, &Screen::finished, this, [this] { closeDown(); });
    startSession();
}

RemoteControlScreen::~RemoteControlScreen()
{
    // The base's last finished() must not reach this part, gone by then.
    disconnect(this, &Screen::finished, this, nullptr);
    closeDown();
}

void RemoteControlScreen::closeDown()
{
    if (m_closed)
        return;
    m_closed = true;
    if (m_fullScreen && m_switch)
        m_switch(false);
    m_fullScreen = false;
    if (m_remote) {
        disconnect(m_remote.get(), nullptr, this, nullptr);
        m_remote->dispose();
    }
}

void RemoteControlScreen::startSession()
{
    if (!m_session)
        return;
    m_remote = std::make_unique<RemoteControlSession>(*m_session, m_engine, m_device);
    connect(m_remote.get(), &RemoteControlSession::changed, this, [this] { refresh(); });
    connect(m_remote.get(), &RemoteControlSession::clipboardTooLarge, this,
            [this] { showSnackBar(this, remoteViewText(QStringLiteral("clipTooLarge"))); });
    m_remote->start();
}

void RemoteControlScreen::retry()
{
    if (m_remote) {
        disconnect(m_remote.get(), nullptr, this, nullptr);
        m_remote->dispose();
        // Deleted once the current event is over: a panel of it may be running.
        m_remote.release()->deleteLater();
    }
    startSession();
    rebuild();
}

void RemoteControlScreen::setFullScreenOnScreen(bool on)
{
    if (on == m_fullScreen)
        return;
    m_fullScreen = on;
    m_keysPanel = false;
    if (m_switch)
        m_switch(on);
    refresh();
}

void RemoteControlScreen::setupContent()
{
    const S &s = currentCatalogue();
    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_header = new QWidget(body());
    m_header->setObjectName(QStringLiteral("remote.header"));
    auto *header = new QHBoxLayout(m_header);
    header->setContentsMargins(0, 0, 8, 0);
    auto *top = new ScreenTopBar(this, s.remoteControlName(m_device.name), m_header);
    header->addWidget(top, 1);
    const auto menuButton = [&](const QString &name, const QString &glyph, const QString &tip) {
        auto *b = new QToolButton(m_header);
        b->setObjectName(name);
        b->setText(glyph);
        b->setToolTip(tip);
        b->setPopupMode(QToolButton::InstantPopup);
        b->setMenu(new QMenu(b));
        setStyleRole(b, QStringLiteral("menuButton"));
        header->addWidget(b);
        return b;
    };
    m_screenMenu = menuButton(QStringLiteral("remote.screen"), QStringLiteral("🖵"), remoteViewText(QStringLiteral("screen")));
    m_qualityMenu = menuButton(QStringLiteral("remote.quality"), QStringLiteral("◐"), remoteViewText(QStringLiteral("quality")));
    m_moreMenu = menuButton(QStringLiteral("remote.more"), QStringLiteral("⋯"), remoteViewText(QStringLiteral("more")));
    m_fullButton = new QPushButton(QStringLiteral("⛶"), m_header);
    m_fullButton->setObjectName(QStringLiteral("remote.full"));
    m_fullButton->setToolTip(remoteViewText(QStringLiteral("full")));
    setStyleRole(m_fullButton, QStringLiteral("text"));
    connect(m_fullButton, &QPushButton::clicked, this, [this] { setFullScreenOnScreen(true); });
    header->addWidget(m_fullButton);
    auto *history = new QPushButton(QStringLiteral("🕘"), m_header);
    history->setObjectName(QStringLiteral("remote.history"));
    history->setToolTip(s.remoteControlHistoryTitle());
    setStyleRole(history, QStringLiteral("text"));
    connect(history, &QPushButton::clicked, this, [this] {
        if (m_session)
            openAdaptiveScreen(new SessionHistoryScreen(*m_session, m_device), this);
    });
    header->addWidget(history);
    m_endButton = new QPushButton(QStringLiteral("■ ") + s.remoteEnd(), m_header);
    m_endButton->setObjectName(QStringLiteral("remote.end"));
    setStyleRole(m_endButton, QStringLiteral("solidDanger"));
    connect(m_endButton, &QPushButton::clicked, this, [this] {
        if (m_remote)
            startDetached(m_remote->end());
    });
    header->addWidget(m_endButton);
    layout->addWidget(m_header);

    m_stack = new QStackedWidget(body());
    layout->addWidget(m_stack, 1);

    // Status view.
    auto *status = new QWidget(m_stack);
    status->setObjectName(QStringLiteral("remote.status"));
    auto *sv = new QVBoxLayout(status);
    sv->addStretch(1);
    m_statusIcon = new QLabel(status);
    m_statusIcon->setObjectName(QStringLiteral("remote.statusIcon"));
    m_statusIcon->setAlignment(Qt::AlignCenter);
    setStyleRole(m_statusIcon, QStringLiteral("hero"));
    sv->addWidget(m_statusIcon);
    m_statusTitle = new QLabel(status);
    m_statusTitle->setObjectName(QStringLiteral("remote.statusTitle"));
    m_statusTitle->setAlignment(Qt::AlignCenter);
    m_statusTitle->setWordWrap(true);
    setStyleRole(m_statusTitle, QStringLiteral("sheetTitle"));
    sv->addWidget(m_statusTitle);
    m_statusHint = new QLabel(status);
    m_statusHint->setObjectName(QStringLiteral("remote.statusHint"));
    m_statusHint->setAlignment(Qt::AlignCenter);
    m_statusHint->setWordWrap(true);
    setStyleRole(m_statusHint, QStringLiteral("secondary"));
    sv->addWidget(m_statusHint);
    sv->setContentsMargins(48, 24, 48, 24);
    m_retry = new QPushButton(QStringLiteral("⟳ ") + s.commonTryAgain(), status);
    m_retry->setObjectName(QStringLiteral("remote.retry"));
    setStyleRole(m_retry, QStringLiteral("filled"));
    connect(m_retry, &QPushButton::clicked, this, [this] { QMetaObject::invokeMethod(this, &RemoteControlScreen::retry, Qt::QueuedConnection); });
    sv->addWidget(m_retry, 0, Qt::AlignHCenter);
    sv->addStretch(2);
    m_stack->addWidget(status);

    m_picturePage = new QWidget(m_stack);
    m_picturePage->setObjectName(QStringLiteral("remote.picture"));
    m_pictureLayout = new QVBoxLayout(m_picturePage);
    m_pictureLayout->setContentsMargins(0, 0, 0, 0);
    m_pictureLayout->setSpacing(0);
    m_stack->addWidget(m_picturePage);
    buildPicture();

    // The transfers float over the bottom of the picture while connected,
    // else over the bottom of the status view; they follow both sizes and
    // their own rows.
    m_transferOverlay = new RemoteTransferOverlay(m_stack);
    m_transferOverlay->setSession(m_remote.get());
    auto *follow = new EventFollower([this] { placeTransfers(); }, m_transferOverlay);
    for (QObject *watched : {static_cast<QObject *>(m_stack), static_cast<QObject *>(m_view),
                             static_cast<QObject *>(m_transferOverlay)})
        watched->installEventFilter(follow);
    connect(m_stack, &QStackedWidget::currentChanged, this, [this] { placeTransfers(); });
}

void RemoteControlScreen::placeTransfers()
{
    if (!m_transferOverlay || !m_stack)
        return;
    const bool overPicture = m_stack->currentWidget() == m_picturePage && m_view;
    const QRect area = overPicture ? QRect(m_view->mapTo(m_stack, QPoint(0, 0)), m_view->size()) : m_stack->rect();
    QLayout *rows = m_transferOverlay->layout();
    const int height = rows->hasHeightForWidth() ? rows->totalHeightForWidth(area.width()) : m_transferOverlay->sizeHint().height();
    const QRect place(area.left(), area.bottom() + 1 - height, area.width(), height);
    if (m_transferOverlay->geometry() != place)
        m_transferOverlay->setGeometry(place);
    m_transferOverlay->raise();
}

void RemoteControlScreen::buildPicture()
{
    RemoteControlSession *remote = m_remote.get();
    m_view = new RemoteView(remote, m_picturePage);
    m_pictureLayout->addWidget(m_view, 1);
    if (remote && remote->device().platform == DevicePlatform::android)
        m_keys = new AndroidActionRow(remote, m_picturePage);
    else
        m_keys = new ShortcutPanel(remote, m_picturePage);
    m_pictureLayout->addWidget(m_keys);

    // Over the picture, along the top.
    auto *overlay = new QWidget(m_view);
    overlay->setObjectName(QStringLiteral("remote.overlay"));
    overlay->setAttribute(Qt::WA_TranslucentBackground);
    auto *ov = new QVBoxLayout(overlay);
    ov->setContentsMargins(12, 8, 12, 0);
    m_macBox = new QWidget(overlay);
    m_macBox->setObjectName(QStringLiteral("remote.macBanner"));
    setStyleRole(m_macBox, QStringLiteral("glass"));
    auto *mb = new QVBoxLayout(m_macBox);
    m_macBanner = new QLabel(m_macBox);
    m_macBanner->setObjectName(QStringLiteral("remote.macText"));
    m_macBanner->setWordWrap(true);
    m_macBanner->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setStyleRole(m_macBanner, QStringLiteral("onTint"));
    mb->addWidget(m_macBanner);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_macRelaunch = new QPushButton(remoteViewText(QStringLiteral("mac.relaunch")), m_macBox);
    m_macRelaunch->setObjectName(QStringLiteral("remote.macRelaunch"));
    setStyleRole(m_macRelaunch, QStringLiteral("onTintOutline"));
    m_macReset = new QPushButton(remoteViewText(QStringLiteral("mac.reset")), m_macBox);
    m_macReset->setObjectName(QStringLiteral("remote.macReset"));
    setStyleRole(m_macReset, QStringLiteral("onTintOutline"));
    buttons->addWidget(m_macRelaunch);
    buttons->addWidget(m_macReset);
    mb->addLayout(buttons);
    connect(m_macRelaunch, &QPushButton::clicked, this, [this] {
        if (m_remote)
            m_remote->relaunchOnMac();
    });
    connect(m_macReset, &QPushButton::clicked, this, [this] {
        if (m_remote)
            m_remote->resetPermissions();
    });
    ov->addWidget(m_macBox);
    m_secureNote = new QLabel(overlay);
    m_secureNote->setObjectName(QStringLiteral("remote.secureNote"));
    m_secureNote->setWordWrap(true);
    setStyleRole(m_secureNote, QStringLiteral("glass onTint"));
    ov->addWidget(m_secureNote);
    m_androidBadge = new DeviceNoticeBadge(QString(), overlay);
    m_androidBadge->setObjectName(QStringLiteral("remote.androidBadge"));
    ov->addWidget(m_androidBadge, 0, Qt::AlignHCenter);
    ov->addStretch(1);

    m_fullToolbar = new QWidget(m_view);
    m_fullToolbar->setObjectName(QStringLiteral("remote.fullToolbar"));
    setStyleRole(m_fullToolbar, QStringLiteral("glass"));
    auto *tb = new QHBoxLayout(m_fullToolbar);
    tb->setContentsMargins(4, 4, 4, 4);
    m_keysToggle = new QPushButton(QStringLiteral("⌨"), m_fullToolbar);
    m_keysToggle->setObjectName(QStringLiteral("remote.keysToggle"));
    m_keysToggle->setToolTip(remoteViewText(QStringLiteral("keys")));
    m_keysToggle->setCheckable(true);
    setStyleRole(m_keysToggle, QStringLiteral("glassButton"));
    auto *exit = new QPushButton(QStringLiteral("✕"), m_fullToolbar);
    exit->setObjectName(QStringLiteral("remote.fullExit"));
    exit->setToolTip(remoteViewText(QStringLiteral("fullExit")));
    setStyleRole(exit, QStringLiteral("glassButton"));
    tb->addWidget(m_keysToggle);
    tb->addWidget(exit);
    connect(m_keysToggle, &QPushButton::clicked, this, [this] {
        m_keysPanel = !m_keysPanel;
        refresh();
    });
    connect(exit, &QPushButton::clicked, this, [this] { setFullScreenOnScreen(false); });

    // The overlays follow the picture's size.
    class Follow : public QObject {
    public:
        Follow(QWidget *view, QWidget *overlay, QWidget *toolbar) : QObject(view), m_overlay(overlay), m_toolbar(toolbar) {}
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Resize || event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest) {
                auto *view = static_cast<QWidget *>(watched);
                const int w = view->width();
                const int h = m_overlay->layout()->hasHeightForWidth() ? m_overlay->layout()->totalHeightForWidth(w)
                                                                      : m_overlay->sizeHint().height();
                m_overlay->setGeometry(0, 0, w, h + 8);
                m_toolbar->adjustSize();
                m_toolbar->move(view->width() - m_toolbar->width() - 8, 8);
            }
            return false;
        }
        QWidget *m_overlay;
        QWidget *m_toolbar;
    };
    m_view->installEventFilter(new Follow(m_view, overlay, m_fullToolbar));
}

void RemoteControlScreen::rebuildMenus()
{
    RemoteControlSession *remote = m_remote.get();
    if (!remote)
        return;
    QMenu *screens = m_screenMenu->menu();
    screens->clear();
    for (const RemoteScreen &screen : remote->screens()) {
        QAction *a = screens->addAction(screen.name);
        a->setObjectName(QStringLiteral("screen.") + screen.id);
        a->setCheckable(true);
        a->setChecked(remote->currentScreen() == screen.id);
        const QString id = screen.id;
        connect(a, &QAction::triggered, this, [this, id] {
            if (m_remote)
                m_remote->selectRemoteScreen(id);
        });
    }
    QMenu *quality = m_qualityMenu->menu();
    quality->clear();
    for (const auto &[level, key] : {std::pair{"low", "q.low"}, std::pair{"auto", "q.auto"}, std::pair{"high", "q.high"}}) {
        QAction *a = quality->addAction(remoteViewText(QLatin1String(key)));
        a->setObjectName(QStringLiteral("quality.") + QLatin1String(level));
        a->setCheckable(true);
        a->setChecked(remote->quality() == QLatin1String(level));
        const QString value = QLatin1String(level);
        connect(a, &QAction::triggered, this, [this, value] {
            if (m_remote)
                m_remote->setRemoteQuality(value);
        });
    }
    QMenu *more = m_moreMenu->menu();
    more->clear();
    for (const QString &value : remoteMoreEntries(m_device, remote->isRelayMode())) {
        static const QHash<QString, QPair<QString, QString>> labels{
            {QStringLiteral("send"), {QStringLiteral("⬆"), QStringLiteral("sendFile")}},
            {QStringLiteral("get"), {QStringLiteral("⬇"), QStringLiteral("getFile")}},
            {QStringLiteral("paste"), {QStringLiteral("📋"), QStringLiteral("clipToChild")}},
            {QStringLiteral("sas"), {QStringLiteral("⌨"), QString()}},
            {QStringLiteral("restart"), {QStringLiteral("↻"), QStringLiteral("restart")}}};
        const auto label = labels.value(value);
        const QString text = label.second.isEmpty() ? QStringLiteral("Ctrl+Alt+Del") : remoteViewText(label.second);
        QAction *a = more->addAction(label.first + QStringLiteral("  ") + text);
        a->setObjectName(QStringLiteral("more.") + value);
        connect(a, &QAction::triggered, this, [this, value] { onMore(value); });
    }
}

void RemoteControlScreen::onMore(const QString &value)
{
    if (!m_remote)
        return;
    if (value == QLatin1String("get") || value == QLatin1String("sas")) {
        m_remote->sendCtlMessage({{QStringLiteral("t"), value == QLatin1String("get") ? QStringLiteral("pick") : QStringLiteral("sas")}});
    } else if (value == QLatin1String("paste")) {
        m_remote->pasteClipboardToChild();
    } else if (value == QLatin1String("restart")) {
        QPointer<RemoteControlScreen> self(this);
        startDetached([](QPointer<RemoteControlScreen> self) -> QCoro::Task<> {
            const bool yes = co_await showAppDialog(self, new ConfirmDialogContent(remoteViewText(QStringLiteral("restartAsk")),
                                                                              remoteViewText(QStringLiteral("restartNote")),
                                                                              remoteViewText(QStringLiteral("restart"))))
                                 .then([](const QVariant &v) { return resultIsTrue(v); });
            if (yes && self && self->m_remote)
                self->m_remote->restartChildComputer();
        }(self));
    }
    else if (value == QLatin1String("send")) {
        pickAndSendFile(this);
    }
}

void RemoteControlScreen::apply()
{
    RemoteControlSession *remote = m_remote.get();
    if (!remote || !m_stack)
        return;
    m_transferOverlay->setSession(remote);
    placeTransfers();
    const bool connected = remote->phase() == RcPhase::connected;
    if (!connected && m_fullScreen)
        QMetaObject::invokeMethod(this, [this] { setFullScreenOnScreen(false); }, Qt::QueuedConnection);
    m_header->setVisible(!(m_fullScreen && connected));
    m_screenMenu->setVisible(connected && remote->screens().size() >= 2);
    m_qualityMenu->setVisible(connected);
    m_moreMenu->setVisible(connected && !remoteMoreEntries(m_device, remote->isRelayMode()).isEmpty());
    m_fullButton->setVisible(connected);
    m_endButton->setVisible(remote->isActive());
    rebuildMenus();
    if (!connected) {
        m_stack->setCurrentIndex(0);
        const bool final = remote->phase() == RcPhase::ended || remote->phase() == RcPhase::failed;
        m_statusIcon->setText(remote->phase() == RcPhase::failed ? QStringLiteral("⚠") : final ? QStringLiteral("⏹") : QStringLiteral("⏳"));
        m_statusTitle->setText(remoteStatusTitle(*remote));
        const QString outcome = remote->outcome().value_or(QString());
        const bool noA11y = remote->phase() == RcPhase::failed && outcome == QLatin1String("noA11y");
        m_statusHint->setText(noA11y ? remoteViewText(QStringLiteral("rc.noA11yHint")) : currentCatalogue().remoteControlNotice());
        m_retry->setVisible(final && outcome != QLatin1String("forbidden") && outcome != QLatin1String("unsupported"));
        return;
    }
    m_stack->setCurrentIndex(1);
    m_keys->setVisible(!m_fullScreen || m_keysPanel);
    m_fullToolbar->setVisible(m_fullScreen);
    m_keysToggle->setChecked(m_keysPanel);
    const QSet<QString> &missing = remote->missingPermissions();
    m_macBox->setVisible(!missing.isEmpty());
    if (!missing.isEmpty()) {
        QStringList lines;
        if (missing.contains(QStringLiteral("screen")))
            lines << remoteViewText(QStringLiteral("mac.noScreen"));
        if (missing.contains(QStringLiteral("ax")))
            lines << remoteViewText(QStringLiteral("mac.noAx"));
        const QString reset = remote->permissionResetState().value_or(QString());
        if (remote->relaunchSent())
            lines << remoteViewText(QStringLiteral("mac.relaunchSent"));
        else if (reset == QLatin1String("sent"))
            lines << remoteViewText(QStringLiteral("mac.resetSent"));
        else if (reset == QLatin1String("ok"))
            lines << remoteViewText(QStringLiteral("mac.resetOk"));
        else if (reset == QLatin1String("fail"))
            lines << remoteViewText(QStringLiteral("mac.resetFail"));
        else
            lines << remoteViewText(QStringLiteral("mac.stale"));
        m_macBanner->setText(QStringLiteral("🔒 ") + lines.join(QLatin1Char('\n')));
        m_macRelaunch->setVisible(!remote->relaunchSent() && missing.contains(QStringLiteral("screen")));
        m_macReset->setVisible(!remote->relaunchSent() && (reset.isEmpty() || reset == QLatin1String("fail")));
    }
    m_secureNote->setVisible(remote->isSecureDesktopShown());
    if (remote->isSecureDesktopShown())
        m_secureNote->setText(QStringLiteral("🔒 ") + remoteViewText(remote->desktopName()->toLower().contains(QLatin1String("uac"))
                                                                       ? QStringLiteral("onUac")
                                                                       : QStringLiteral("onLock")));
    const bool android = m_device.platform == DevicePlatform::android;
    m_androidBadge->setVisible(android && (remote->screenOff() || remote->locked()));
    m_androidBadge->setText(remoteViewText(remote->screenOff() ? QStringLiteral("a.screenOff") : QStringLiteral("a.locked")));
    m_view->sessionChanged();
}
