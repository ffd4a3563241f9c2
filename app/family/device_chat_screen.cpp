/*
 * Shows the chat with one device, joining the shared panel to the service for sending and loading,
 * and to the family store for messages that arrive. The constructor creates the panel, makes the
 * connections and starts loading the history; setupContent() only places the kept panel and extra
 * controls in the body, and apply() fills in the title. teardown() takes back what the constructor
 * registered with the session, from finished() or the destructor, whichever comes first.
 */
#include "app/family/device_chat_screen.h"

#include "app/family/chat_panel.h"
#include "app/family/family_page_parts.h"
#include "app/kit/app_theme.h"
#include "app/kit/device_chat_extras.h"
#include "app/kit/navigation_kit.h"
#include "app/l10n/live_session_text.h"
#include "app/service/api/service_api.h"
#include "app/service/detached_task.h"
#include "app/service/family_store.h"
#include "app/service/open_screen_registry.h"
#include "app/service/signed_in_session.h"

#include <QHBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>


// Whatever the child did not write counts as own here, the messages of other parents included; the
// sender names tell them apart.
DeviceChatScreen::DeviceChatScreen(SignedInSession &session, QString deviceId, QWidget *parent)
    : Screen(parent), m_session(session), m_deviceId(std::move(deviceId)),
      m_panel(new ChatPanel({liveSessionText(QStringLiteral("chat.empty")), liveSessionText(QStringLiteral("chat.hint")),
                             liveSessionText(QStringLiteral("chat.send")), liveSessionText(QStringLiteral("chat.failed"))},
                            [](const ChatLine &line) { return !line.fromChild; }, this))
{
    setObjectName(QStringLiteral("deviceChatScreen"));
    // Room for the conversation also as a dialog-style window.
    setMinimumHeight(560);
    // There is no body to hold it yet; setupContent() moves it there and shows it.
    m_panel->hide();
    // The callbacks below hold the session and a copy of the id instead of the screen, so a send
    // under way does not depend on the screen.
    SignedInSession *s = &m_session;
    const QString id = m_deviceId;
    m_panel->setPost([s, id](QString text) -> QCoro::Task<ChatLine> {
        const ChatApi api = s->api().chats;
        const DeviceChatMessage stored = co_await api.sendToDevice(id, text);
        co_return chatLineOf(stored);
    });
    // Every bubble names its writer: the child, else the parent who wrote it
    // (the part of "by" before "@"), else "You".
    m_panel->model().setSenderOf([s, id](const ChatEntry &entry) {
        if (entry.message && entry.message->fromChild) {
            const ChildDevice *device = s->store().state().device(id);
            return device && !device->childName.isEmpty() ? device->childName : entry.message->by;
        }
        // An entry without a message has no writer to name, so it ends up as "You" as well.
        const QString by = entry.message ? entry.message->by.section(QLatin1Char('@'), 0, 0).trimmed() : QString();
        return by.isEmpty() ? liveSessionText(QStringLiteral("chat.you")) : by;
    });
    FamilyStore &store = m_session.store();
    store.setOpenChatDevice(m_deviceId);
    store.clearUnreadChat(m_deviceId);
    connect(&store, &FamilyStore::chatMessages, this, [this](const DeviceChatMessage &m) { receive(m, true); });
    connect(&store, &FamilyStore::changed, this, [this](const FamilyChange &what) {
        if (what.deviceList || what.devices.contains(m_deviceId))
            refresh();
    });
    connect(this, &Screen::finished, this, &DeviceChatScreen::teardown);
    // The registry may call back when the screen is already gone, hence the guarded pointer.
    QPointer<DeviceChatScreen> self(this);
    m_session.openScreens().add(this, [self] {
        if (self)
            self->close();
    });
    const DeviceChatExtras extras = makeDeviceChatExtras(m_session, m_deviceId, this);
    m_extraControl = extras.topBarControl;
    m_extraPanel = extras.panel;
    // Started after the store is connected, so messages that arrive during the load are taken in
    // too. The rows do not scroll one by one, since loadHistory() moves to the end once. It calls
    // the lambda only while the panel exists, which is why the lambda can hold this.
    startDetached(ChatPanel::loadHistory<DeviceChatMessage>(m_panel, m_session.api().chats.deviceHistory(m_deviceId),
                                                            [this](const DeviceChatMessage &m) { receive(m, false); }));
}

DeviceChatScreen::~DeviceChatScreen()
{
    // The base's last finished() must not reach this part, gone by then.
    disconnect(this, &Screen::finished, this, nullptr);
    teardown();
}

void DeviceChatScreen::teardown()
{
    if (m_tornDown)
        return;
    m_tornDown = true;
    FamilyStore &store = m_session.store();
    // Another chat may have been opened since; its mark must stay.
    if (store.state().openChatDeviceId == m_deviceId)
        store.setOpenChatDevice(std::nullopt);
    disconnect(&store, nullptr, this, nullptr);
    m_session.openScreens().remove(this);
}

// The store reports the messages of all devices, so others are dropped here. Only a parent's
// message may fill a waiting row, because the waiting texts were typed by a parent.
void DeviceChatScreen::receive(const DeviceChatMessage &message, bool scroll)
{
    if (message.deviceId != m_deviceId)
        return;
    m_panel->receive(chatLineOf(message), !message.fromChild, scroll);
}

void DeviceChatScreen::setupContent()
{
    auto *column = new QVBoxLayout(body());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const PageBar top = pageBar(this, QString(), body());
    m_title = top.title;
    m_title->setObjectName(QStringLiteral("deviceChatTitle"));
    // The title label is a new one each time the content is set up, so the filter has to be
    // installed again.
    m_title->installEventFilter(this);
    column->addWidget(top.bar);
    if (m_extraControl) {
        m_extraControl->setParent(top.bar);
        top.row->addWidget(m_extraControl);
    }
    if (m_extraPanel) {
        m_extraPanel->setParent(body());
        column->addWidget(m_extraPanel);
    }
    // Moved, not made anew, so the conversation and a half-typed text survive a rebuild. Changing
    // the parent hides a widget, hence the show().
    m_panel->setParent(body());
    m_panel->show();
    column->addWidget(m_panel, 1);
}

// The child's name goes first, then the device's; a device no longer in the store leaves the name
// empty.
void DeviceChatScreen::apply()
{
    const ChildDevice *device = m_session.store().state().device(m_deviceId);
    const QString name = !device ? QString() : !device->childName.isEmpty() ? device->childName : device->name;
    m_fullTitle = liveSessionText(QStringLiteral("chat.title"), {{QStringLiteral("child"), name}});
    m_title->setToolTip(m_fullTitle);
    showTitle();
}

// Cuts from the full title, not from the shown text, so a wider window brings the rest back.
// Setting the text only when it differs keeps a resize from causing further ones.
void DeviceChatScreen::showTitle()
{
    const QString elided = m_title->fontMetrics().elidedText(m_fullTitle, Qt::ElideRight, qMax(80, m_title->width()));
    if (m_title->text() != elided)
        m_title->setText(elided);
}

bool DeviceChatScreen::eventFilter(QObject *watched, QEvent *event)
{
    // The title's width is known only once laid out, and changes with the window.
    if (watched == m_title && event->type() == QEvent::Resize)
        showTitle();
    return Screen::eventFilter(watched, event);
}

// Each call makes a new screen, even if this device's chat is already open.
DeviceChatScreen *openDeviceChat(SignedInSession &session, const QString &deviceId, QWidget *context)
{
    auto *screen = new DeviceChatScreen(session, deviceId);
    openAdaptiveScreen(screen, context);
    return screen;
}
