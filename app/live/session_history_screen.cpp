#include "app/live/session_history_screen.h"

#include "app/kit/app_icon.h"
#include "app/kit/app_theme.h"
#include "app/kit/formatting.h"
#include "app/kit/model_widget_list.h"
#include "app/kit/retry_message.h"
#include "app/kit/screen_top_bar.h"
#include "app/kit/vertical_scroll_area.h"
#include "app/l10n/current_catalogue.h"
#include "app/l10n/live_session_text.h"
#include "app/l10n/user_text.h"
#include "app/service/api/service_api.h"
#include "app/service/family_realtime_channel.h"
#include "app/service/signed_in_session.h"

#include <QCoro/QCoroTask>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QScrollArea>
#include <QProgressBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

QString formatTransferSize(qint64 n)
{
    if (n < 1024)
        return QString::number(n) + QStringLiteral(" B");
    if (n < 1048576)
        return QString::number(qint64(std::round(double(n) / 1024.0))) + QStringLiteral(" KB");
    if (n <= 1073741823)
        return QString::number(double(n) / 1048576.0, 'f', 1) + QStringLiteral(" MB");
    return QString::number(double(n) / 1073741824.0, 'f', 1) + QStringLiteral(" GB");
}

QString sessionDurationText(const SessionHistoryEntry &entry)
{
    const S &s = currentCatalogue();
    if (!entry.endedAt)
        return s.remoteHistoryInProgress();
    if (!entry.connectedAt)
        return s.remoteNeverConnected();
    const qint64 minutes = entry.connectedAt->secsTo(*entry.endedAt) / 60;
    return formatMinutesCompact(int(std::clamp<qint64>(minutes, 1, 1048576)));
}

namespace {

QString kindGlyph(const QString &kind)
{
    if (kind == QLatin1String("talk"))
        return QStringLiteral("🔊");
    if (kind == QLatin1String("camera"))
        return QStringLiteral("📷");
    if (kind == QLatin1String("files"))
        return QStringLiteral("📁");
    return QStringLiteral("🖥");
}

bool isRemoteControlKind(const QString &kind)
{
    return kind != QLatin1String("talk") && kind != QLatin1String("camera") && kind != QLatin1String("files");
}

// One row; every row after the first starts with a divider indented 72
// from the leading edge.
QWidget *historyRow(const SessionHistoryEntry &e, bool first, QWidget *parent)
{
    auto *outer = new QWidget(parent);
    outer->setObjectName(QStringLiteral("history.row"));
    outer->setProperty("sessionId", e.id);
    auto *stack = new QVBoxLayout(outer);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    if (!first) {
        auto *indent = new QHBoxLayout;
        indent->setContentsMargins(72, 0, 0, 0);
        auto *divider = new QFrame(outer);
        divider->setObjectName(QStringLiteral("history.divider"));
        setStyleRole(divider, QStringLiteral("divider"));
        indent->addWidget(divider);
        stack->addLayout(indent);
    }
    auto *row = new QWidget(outer);
    stack->addWidget(row);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(16, 8, 16, 8);
    const bool open = !e.endedAt;
    auto *badge = new QLabel(row);
    badge->setObjectName(QStringLiteral("history.badge"));
    badge->setProperty("open", open);
    badge->setAlignment(Qt::AlignCenter);
    badge->setFixedSize(40, 40);
    setStyleRole(badge, open ? QStringLiteral("tint orange") : QStringLiteral("tint teal"));
    if (isRemoteControlKind(e.kind)) {
        // Drawn, and mirrored in right-to-left layouts.
        const QColor tone = open ? currentTheme().orange : currentTheme().tealGreen;
        QImage image = appIcon(AppIconName::remoteControl, tone).pixmap(QSize(22, 22), badge->devicePixelRatioF()).toImage();
        const bool mirrored = parent && parent->layoutDirection() == Qt::RightToLeft;
        if (mirrored)
            image = image.mirrored(true, false);
        badge->setPixmap(QPixmap::fromImage(image));
        badge->setProperty("mirrored", mirrored);
    } else {
        badge->setText(kindGlyph(e.kind));
    }
    h->addWidget(badge);
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    const QString who = e.who ? *e.who : currentCatalogue().remoteUnnamedParent();
    auto *title = new QLabel(who, row);
    title->setObjectName(QStringLiteral("history.who"));
    setStyleRole(title, QStringLiteral("semibold"));
    column->addWidget(title);
    const QLocale locale(currentLanguageCode());
    auto *subtitle = new QLabel(liveSessionText(QStringLiteral("log.") + e.kind) + QStringLiteral(" · ") +
                                    locale.toString(e.startedAt.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                                    formatClockTime(e.startedAt),
                                row);
    subtitle->setObjectName(QStringLiteral("history.subtitle"));
    setStyleRole(subtitle, QStringLiteral("secondary"));
    column->addWidget(subtitle);
    for (const SessionFileEntry &f : e.files) {
        auto *file = new QLabel((f.toChild ? QStringLiteral("⬆ ") : QStringLiteral("⬇ ")) + f.name + QStringLiteral(" · ") +
                                    formatTransferSize(f.size),
                                row);
        file->setObjectName(f.toChild ? QStringLiteral("history.fileToChild") : QStringLiteral("history.fileToParent"));
        setStyleRole(file, QStringLiteral("secondary caption"));
        column->addWidget(file);
    }
    h->addLayout(column, 1);
    auto *trailing = new QLabel(sessionDurationText(e), row);
    trailing->setObjectName(QStringLiteral("history.duration"));
    setStyleRole(trailing, QStringLiteral("secondary"));
    h->addWidget(trailing);
    return outer;
}

} // namespace

SessionHistoryScreen::SessionHistoryScreen(SignedInSession &session, ChildDevice device, QWidget *parent)
    : Screen(parent), m_session(&session), m_device(std::move(device))
{
    setObjectName(QStringLiteral("sessionHistoryScreen"));
    connect(&session.channel(), &FamilyRealtimeChannel::liveSession, this, [this](const LiveSessionEvent &e) {
        if (e.log && e.deviceId == m_device.id && !isFinished())
            load();
    });
    load();
}

void SessionHistoryScreen::setupContent()
{
    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ScreenTopBar(this, currentCatalogue().remoteControlHistoryTitle(), body()));
    m_stack = new QStackedWidget(body());
    m_stack->setMinimumSize(520, 420);
    layout->addWidget(m_stack, 1);
    auto *busy = new QProgressBar(m_stack);
    busy->setObjectName(QStringLiteral("history.loading"));
    busy->setRange(0, 0);
    busy->setMaximumWidth(160);
    auto *busyPage = new QWidget(m_stack);
    auto *busyLayout = new QVBoxLayout(busyPage);
    busyLayout->addWidget(busy, 0, Qt::AlignCenter);
    m_stack->addWidget(busyPage);
    auto *errorPage = new QWidget(m_stack);
    errorPage->setObjectName(QStringLiteral("history.error"));
    new QVBoxLayout(errorPage);
    m_stack->addWidget(errorPage);
    auto *empty = new QLabel(currentCatalogue().remoteHistoryNoSessions(), m_stack);
    empty->setObjectName(QStringLiteral("history.empty"));
    empty->setAlignment(Qt::AlignCenter);
    setStyleRole(empty, QStringLiteral("secondary"));
    m_stack->addWidget(empty);
    auto *list = new ModelWidgetList(
        &m_model, [](const QModelIndex &index, QWidget *parent) -> QWidget * {
            const auto *model = static_cast<const SessionHistoryModel *>(index.model());
            return historyRow(model->items().at(index.row()), index.row() == 0, parent);
        },
        {}, nullptr);
    list->setObjectName(QStringLiteral("history.list"));
    list->rowsLayout()->setContentsMargins(0, 8, 0, 8);
    // Rows keep their own height; the space below stays empty.
    list->rowsLayout()->addStretch(1);
    m_stack->addWidget(verticalScrollArea(list, m_stack));
}

void SessionHistoryScreen::apply()
{
    if (!m_stack)
        return;
    switch (m_state) {
    case State::loading:
        m_stack->setCurrentIndex(0);
        break;
    case State::failed: {
        QWidget *page = m_stack->widget(1);
        qDeleteAll(page->findChildren<RetryMessage *>(Qt::FindDirectChildrenOnly));
        auto *message = new RetryMessage(m_error, [this] { load(); }, page);
        message->setObjectName(QStringLiteral("history.retry"));
        page->layout()->addWidget(message);
        m_stack->setCurrentIndex(1);
        break;
    }
    case State::loaded:
        m_stack->setCurrentIndex(m_model.rowCount() == 0 ? 2 : 3);
        break;
    }
}

void SessionHistoryScreen::load()
{
    if (!m_session || m_session->isClosed())
        return;
    const int generation = ++m_generation;
    ++m_loads;
    if (m_state != State::loaded) {
        m_state = State::loading;
        refresh();
    }
    QPointer<SessionHistoryScreen> self(this);
    [](QPointer<SessionHistoryScreen> self, QPointer<SignedInSession> session, QString id, int generation) -> QCoro::Task<> {
        QList<SessionHistoryEntry> entries;
        QString error;
        bool ok = false;
        try {
            entries = co_await session->api().live.sessionHistory(id);
            ok = true;
        } catch (...) {
            error = userText(std::current_exception());
        }
        if (!self || generation != self->m_generation)
            co_return;
        if (ok) {
            self->m_model.setItems(entries);
            self->m_state = State::loaded;
        } else {
            self->m_state = State::failed;
            self->m_error = error;
        }
        self->refresh();
    }(self, m_session, m_device.id, generation);
}
