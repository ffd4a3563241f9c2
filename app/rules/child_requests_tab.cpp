#include "app/rules/child_requests_tab.h"

#include "app/l10n/current_catalogue.h"
#include "app/l10n/live_session_text.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"
#include "app/service/detached_task.h"
#include "app/kit/app_theme.h"
#include "app/kit/formatting.h"
#include "app/rules/child_request_answer.h"
#include "app/rules/extra_minutes_sheet.h"
#include "app/kit/screen_texts.h"
#include "app/kit/letter_avatar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QLabel *label(const QString &text, QWidget *parent, const char *name = nullptr)
{
    auto *l = new QLabel(text, parent);
    l->setWordWrap(true);
    if (name)
        l->setObjectName(QLatin1String(name));
    return l;
}

} // namespace

QString internetRequestTitle(const QString &child, const QString &minutes)
{
    return liveSessionText(QStringLiteral("qb.req"), {{QStringLiteral("child"), child}, {QStringLiteral("minutes"), minutes}});
}

ChildRequestsTab::ChildRequestsTab(SignedInSession &session, QWidget *parent)
    : Component(parent), m_session(session)
    , m_store(session.store())
{
    setObjectName(QStringLiteral("childRequestsTab"));
    QObject::connect(&m_store, &FamilyStore::changed, this, [this] { rebuild(); });
}

void ChildRequestsTab::setupContent()
{
    const auto &s = currentCatalogue();
    const AppTheme &theme = currentTheme();
    auto *outer = new QVBoxLayout(body());
    outer->setContentsMargins(0, 0, 0, 0);
    if (m_store.state().requests.isEmpty()) {
        auto *empty = new QWidget(body());
        empty->setObjectName(QStringLiteral("requestsEmpty"));
        auto *column = new QVBoxLayout(empty);
        column->setContentsMargins(32, 32, 32, 32);
        column->addStretch(1);
        auto *icon = label(QStringLiteral("✋"), empty);
        icon->setFont(appFont(TextStyle::emptyGlyph, icon->font()));
        icon->setAlignment(Qt::AlignCenter);
        setStyleRole(icon, QStringLiteral("accent"));
        column->addWidget(icon);
        auto *title = label(s.requestsNonePending(), empty);
        title->setFont(appFont(TextStyle::strong, theme.body));
        title->setAlignment(Qt::AlignCenter);
        column->addWidget(title);
        auto *hint = label(s.requestsEmptyHint(), empty);
        hint->setProperty("kind", "secondary");
        hint->setAlignment(Qt::AlignCenter);
        column->addWidget(hint);
        column->addStretch(1);
        outer->addWidget(empty);
        return;
    }
    auto *list = new QWidget(body());
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(16, 4, 16, 24);
    column->setSpacing(12);
    for (const ChildRequest &request : m_store.state().requests)
        column->addWidget(requestCard(request, list));
    column->addStretch(1);
    auto *scroll = new QScrollArea(body());
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(list);
    outer->addWidget(scroll);
}

QWidget *ChildRequestsTab::requestCard(const ChildRequest &request, QWidget *parent)
{
    const auto &s = currentCatalogue();
    const AppTheme &theme = currentTheme();
    const ChildDevice *device = m_store.state().device(request.deviceId);
    const QString child = device ? device->childName : s.commonChild();
    const QString duration = formatShortDuration(request.minutes);

    auto *card = new QFrame(parent);
    card->setObjectName(QStringLiteral("request:") + request.id);
    card->setProperty("kind", "card");
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);

    auto *head = new QHBoxLayout;
    head->setSpacing(10);
    head->addWidget(new LetterAvatar(child, 36, card), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    auto *title = label(request.kind == QLatin1String("internet") ? internetRequestTitle(child, duration)
                                                                  : s.requestAskingMore(child, duration),
                        card, "requestTitle");
    title->setFont(appFont(TextStyle::sectionTitle, theme.body));
    texts->addWidget(title);
    auto *origin = label(s.requestDeviceAtTime(device ? device->name : QString(), formatClockTime(request.createdAt)), card,
                         "requestOrigin");
    origin->setProperty("kind", "secondary");
    texts->addWidget(origin);
    head->addLayout(texts, 1);
    column->addLayout(head);

    if (!request.message.isEmpty()) {
        column->addSpacing(12);
        auto *bubble = label(request.message, card, "requestMessage");
        setStyleRole(bubble, QStringLiteral("bubble"));
        column->addWidget(bubble);
    }
    column->addSpacing(14);
    if (!canEdit(m_store, device)) {
        auto *note = label(s.requestViewOnlyNote(), card, "requestViewOnly");
        note->setProperty("kind", "secondary");
        column->addWidget(note);
        return card;
    }
    const bool answering = m_answering.contains(request.id);
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    auto *approve = new QPushButton(s.requestAllow(duration), card);
    approve->setObjectName(QStringLiteral("requestApprove"));
    approve->setProperty("kind", "filled");
    auto *other = new QPushButton(s.extraTimeOtherAmount(), card);
    other->setObjectName(QStringLiteral("requestOtherAmount"));
    auto *refuse = new QPushButton(s.requestDecline(), card);
    refuse->setObjectName(QStringLiteral("requestRefuse"));
    refuse->setProperty("kind", "text");
    setStyleRole(refuse, QStringLiteral("text error"));
    for (QPushButton *b : {approve, other, refuse})
        b->setEnabled(!answering);
    row->addWidget(approve, 1);
    row->addSpacing(8);
    row->addWidget(other);
    row->addSpacing(4);
    row->addWidget(refuse);
    column->addLayout(row);
    connect(approve, &QPushButton::clicked, this, [this, request] { startDetached(answer(request, true)); });
    connect(refuse, &QPushButton::clicked, this, [this, request] { startDetached(answer(request, false)); });
    connect(other, &QPushButton::clicked, this, [this, request, child] { startDetached(answerWithOtherAmount(request, child)); });
    return card;
}

QCoro::Task<> ChildRequestsTab::answer(ChildRequest request, bool approve, std::optional<int> minutes)
{
    if (m_answering.contains(request.id))
        co_return;
    QPointer<ChildRequestsTab> self(this);
    m_answering.insert(request.id);
    rebuild();
    std::exception_ptr failure;
    try {
        co_await answerChildRequest(m_session, request, approve, minutes);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        m_answering.remove(request.id);
        rebuild();
    }
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> ChildRequestsTab::answerWithOtherAmount(ChildRequest request, QString childName)
{
    QPointer<ChildRequestsTab> self(this);
    const auto minutes = co_await pickExtraMinutes(this, currentCatalogue().extraTimeQuestion(childName));
    if (!self || !minutes)
        co_return;
    co_await answer(request, true, *minutes);
}
