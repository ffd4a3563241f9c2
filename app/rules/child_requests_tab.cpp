#include "app/rules/child_requests_tab.h"

#include "app/l10n/current_catalogue.h"
#include "app/l10n/live_session_text.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"
#include "app/service/detached_task.h"
#include "app/kit/app_theme.h"
#include "app/kit/formatting.h"
#include "app/rules/child_request_answer.h"
#include "app/rules/child_request_list_model.h"
#include "app/kit/model_widget_list.h"
#include "app/kit/minutes_sheet.h"
#include "app/kit/shown_task.h"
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

namespace {

// One request's card, updated in place from its row.
class RequestCard : public QFrame
{
public:
    RequestCard(const QString &id, ChildRequestsTab *tab, QWidget *parent)
        : QFrame(parent)
    {
        const auto &s = currentCatalogue();
        const AppTheme &theme = currentTheme();
        setObjectName(QStringLiteral("request:") + id);
        setProperty("kind", "card");
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(0);

        auto *head = new QHBoxLayout;
        head->setSpacing(10);
        m_avatarSlot = head;
        auto *texts = new QVBoxLayout;
        m_title = label(QString(), this, "requestTitle");
        m_title->setFont(appFont(TextStyle::sectionTitle, theme.body));
        texts->addWidget(m_title);
        m_origin = label(QString(), this, "requestOrigin");
        m_origin->setProperty("kind", "secondary");
        texts->addWidget(m_origin);
        head->addLayout(texts, 1);
        column->addLayout(head);

        m_messageGap = new QWidget(this);
        m_messageGap->setFixedHeight(12);
        column->addWidget(m_messageGap);
        m_message = label(QString(), this, "requestMessage");
        setStyleRole(m_message, QStringLiteral("bubble"));
        column->addWidget(m_message);
        column->addSpacing(14);

        m_viewOnly = label(s.requestViewOnlyNote(), this, "requestViewOnly");
        m_viewOnly->setProperty("kind", "secondary");
        column->addWidget(m_viewOnly);
        m_buttons = new QWidget(this);
        auto *row = new QHBoxLayout(m_buttons);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        m_approve = new QPushButton(m_buttons);
        m_approve->setObjectName(QStringLiteral("requestApprove"));
        m_approve->setProperty("kind", "filled");
        m_other = new QPushButton(s.extraTimeOtherAmount(), m_buttons);
        m_other->setObjectName(QStringLiteral("requestOtherAmount"));
        m_refuse = new QPushButton(s.requestDecline(), m_buttons);
        m_refuse->setObjectName(QStringLiteral("requestRefuse"));
        setStyleRole(m_refuse, QStringLiteral("text error"));
        row->addWidget(m_approve, 1);
        row->addSpacing(8);
        row->addWidget(m_other);
        row->addSpacing(4);
        row->addWidget(m_refuse);
        column->addWidget(m_buttons);
        connect(m_approve, &QPushButton::clicked, this, [tab, this] { startShown(tab, tab->answer(m_row.request, true)); });
        connect(m_refuse, &QPushButton::clicked, this, [tab, this] { startShown(tab, tab->answer(m_row.request, false)); });
        connect(m_other, &QPushButton::clicked, this,
                [tab, this] { startShown(tab, tab->answerWithOtherAmount(m_row.request, m_row.childName)); });
    }

    void showRow(const ChildRequestRow &row)
    {
        const auto &s = currentCatalogue();
        const bool first = m_row.request.id.isEmpty();
        if (first || row.childName != m_row.childName) {
            delete m_avatar;
            m_avatar = new LetterAvatar(row.childName, 36, this);
            m_avatarSlot->insertWidget(0, m_avatar, 0, Qt::AlignTop);
        }
        m_row = row;
        setText(m_title, childRequestTitle(row));
        setText(m_origin, s.requestDeviceAtTime(row.deviceName, formatClockTime(row.request.createdAt)));
        setText(m_message, row.request.message);
        m_messageGap->setVisible(!row.request.message.isEmpty());
        m_message->setVisible(!row.request.message.isEmpty());
        m_viewOnly->setVisible(!row.editable);
        m_buttons->setVisible(row.editable);
        const QString approve = s.requestAllow(formatShortDuration(row.request.minutes));
        if (m_approve->text() != approve)
            m_approve->setText(approve);
        for (QPushButton *b : {m_approve, m_other, m_refuse})
            b->setEnabled(!row.answering);
    }

private:
    static void setText(QLabel *label, const QString &text)
    {
        if (label->text() != text)
            label->setText(text);
    }

    ChildRequestRow m_row;
    QHBoxLayout *m_avatarSlot;
    QPointer<LetterAvatar> m_avatar;
    QLabel *m_title;
    QLabel *m_origin;
    QWidget *m_messageGap;
    QLabel *m_message;
    QLabel *m_viewOnly;
    QWidget *m_buttons;
    QPushButton *m_approve;
    QPushButton *m_other;
    QPushButton *m_refuse;
};

} // namespace

ChildRequestsTab::ChildRequestsTab(SignedInSession &session, QWidget *parent)
    : Component(parent), m_session(session), m_store(session.store()), m_model(new ChildRequestListModel(this))
{
    setObjectName(QStringLiteral("childRequestsTab"));
    connect(&m_store, &FamilyStore::changed, this, &ChildRequestsTab::applyChange);
    m_model->follow(m_store, m_answering);
}

void ChildRequestsTab::setupContent()
{
    const auto &s = currentCatalogue();
    const AppTheme &theme = currentTheme();
    auto *outer = new QVBoxLayout(body());
    outer->setContentsMargins(0, 0, 0, 0);
    m_empty = new QWidget(body());
    m_empty->setObjectName(QStringLiteral("requestsEmpty"));
    auto *column = new QVBoxLayout(m_empty);
    column->setContentsMargins(32, 32, 32, 32);
    column->addStretch(1);
    auto *icon = label(QStringLiteral("✋"), m_empty);
    icon->setFont(appFont(TextStyle::emptyGlyph, icon->font()));
    icon->setAlignment(Qt::AlignCenter);
    setStyleRole(icon, QStringLiteral("accent"));
    column->addWidget(icon);
    auto *title = label(s.requestsNonePending(), m_empty);
    title->setFont(appFont(TextStyle::strong, theme.body));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto *hint = label(s.requestsEmptyHint(), m_empty);
    hint->setProperty("kind", "secondary");
    hint->setAlignment(Qt::AlignCenter);
    column->addWidget(hint);
    column->addStretch(1);
    outer->addWidget(m_empty);

    auto *list = new QWidget;
    auto *cards = new QVBoxLayout(list);
    cards->setContentsMargins(16, 4, 16, 24);
    auto *rows = new ModelWidgetList(
        m_model,
        [this](const QModelIndex &index, QWidget *parent) {
            auto *card = new RequestCard(m_model->keyAt(index.row()), this, parent);
            card->showRow(m_model->at(index.row()));
            return card;
        },
        [this](QWidget *card, const QModelIndex &index) { static_cast<RequestCard *>(card)->showRow(m_model->at(index.row())); },
        list);
    rows->setObjectName(QStringLiteral("requestCards"));
    rows->rowsLayout()->setSpacing(12);
    cards->addWidget(rows);
    cards->addStretch(1);
    m_list = new QScrollArea(body());
    m_list->setObjectName(QStringLiteral("requestsScroll"));
    m_list->setWidgetResizable(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setWidget(list);
    outer->addWidget(m_list);
}

void ChildRequestsTab::apply()
{
    applyChange(FamilyChange::everything());
}

void ChildRequestsTab::applyChange(const FamilyChange &what)
{
    // Rows read the requests, their devices' names and the member's rights.
    if (what.requests || what.deviceList || what.family || !what.devices.isEmpty())
        m_model->follow(m_store, m_answering);
    if (!isBuilt())
        return;
    const bool empty = m_model->rowCount() == 0;
    m_empty->setVisible(empty);
    m_list->setVisible(!empty);
}

QCoro::Task<> ChildRequestsTab::answer(ChildRequest request, bool approve, std::optional<int> minutes)
{
    if (m_answering.contains(request.id))
        co_return;
    QPointer<ChildRequestsTab> self(this);
    m_answering.insert(request.id);
    m_model->follow(m_store, m_answering);
    std::exception_ptr failure;
    try {
        co_await answerChildRequest(m_session, request, approve, minutes);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        m_answering.remove(request.id);
        m_model->follow(m_store, m_answering);
    }
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> ChildRequestsTab::answerWithOtherAmount(ChildRequest request, QString childName)
{
    QPointer<ChildRequestsTab> self(this);
    const auto minutes = co_await pickMinutesSheet(this, currentCatalogue().extraTimeQuestion(childName));
    if (!self || !minutes)
        co_return;
    co_await answer(request, true, *minutes);
}
