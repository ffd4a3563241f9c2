/*
 * Drives a two-stage screen: a consent card while the store has no usable TV account, then a card
 * listing that account's TVs. Button handlers set state flags and call rebuild(), then start a
 * static coroutine, which writes its outcome back into the members and rebuilds again. The link
 * stage runs from startLink through the browser to checkLink, whose family reload decides whether
 * loadTvs may begin. m_busy is shared by linking and adding, so the two can't overlap. After each
 * await a coroutine first tests that the screen still exists and isn't finished.
 */
#include "app/devices/tv_link_screen.h"

#include "app/devices/smart_tv_requests.h"
#include "app/devices/tv_screen_text.h"
#include "app/service/api/service_api.h"
#include "app/service/family_store.h"
#include "app/service/signed_in_session.h"
#include "app/service/detached_task.h"
#include "app/service/family_sync.h"
#include "app/l10n/user_text.h"
#include "app/home/screen_start_hooks.h"
#include "app/kit/app_theme.h"
#include "app/kit/dialog_layout.h"
#include "app/kit/section_header.h"

#include <QDesktopServices>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Keeps references to the session and its store, so both must outlive the screen. An empty
// `openInBrowser` is replaced by the desktop's own URL handler, which lets runStart call
// m_openInBrowser without a test.
TvLinkScreen::TvLinkScreen(SignedInSession &session, QString childName, DevicePolicy policy,
                           std::function<void(const QUrl &)> openInBrowser, QWidget *parent)
    : Screen(parent)
    , m_session(session)
    , m_store(session.store())
    , m_childName(std::move(childName))
    , m_policy(std::move(policy))
    , m_openInBrowser(openInBrowser ? std::move(openInBrowser) : [](const QUrl &url) { QDesktopServices::openUrl(url); })
{
    setObjectName(QStringLiteral("tvLinkScreen"));
    // Room for the TV list that replaces the link card.
    setMinimumSize(520, 460);
    startTvScreen(
        this,
        [this](bool foreground) {
            // Coming to the foreground reloads the family only between opening the consent page
            // and the account becoming usable; at other times it costs no request.
            if (foreground && m_awaitingAuthorisation && !isTvAccountUsable(m_store))
                checkLink();
        },
        isTvAccountUsable(m_store), [this] { loadTvs(); });
}

void TvLinkScreen::startLink()
{
    if (m_busy)
        return;
    // Set before rebuild(), because setupContent reads it to disable the buttons. The task starts
    // last, since it clears the flag when it ends.
    m_busy = true;
    m_errorText.reset();
    rebuild();
    startDetached(runStart(this));
}

// Static, with a QPointer instead of `this`: the pointer is kept in the coroutine and turns null
// if the screen is deleted while the request is running.
QCoro::Task<> TvLinkScreen::runStart(QPointer<TvLinkScreen> self)
{
    std::optional<QString> url;
    std::exception_ptr error;
    try {
        url = co_await startTvLink(self->m_session.api().smartTv);
    } catch (...) {
        // The exception is stored, not handled here, so that success and failure both pass the
        // check on `self` below before touching the screen.
        error = std::current_exception();
    }
    if (!self || self->isFinished())
        co_return;
    if (url) {
        // Set before the browser opens, because the foreground callback tests it when the user
        // comes back. It also makes the rebuild below show the check button and the waiting text.
        self->m_awaitingAuthorisation = true;
        self->m_openInBrowser(QUrl(*url));
    } else {
        try {
            // Rethrown to sort it by type: a ServiceFailure with status 503 gets the
            // "notConfigured" text, other service failures their service message, and the rest the
            // general user text.
            std::rethrow_exception(error);
        } catch (const ServiceFailure &e) {
            self->m_errorText = e.status == 503 ? tvScreenText(QStringLiteral("notConfigured")) : serviceMessageText(e);
        } catch (...) {
            self->m_errorText = userText(std::current_exception());
        }
    }
    self->m_busy = false;
    self->rebuild();
}

void TvLinkScreen::checkLink()
{
    startDetached(runCheck(this));
}

QCoro::Task<> TvLinkScreen::runCheck(QPointer<TvLinkScreen> self)
{
    // Must finish before the store is tested below, as the account's state is read from there.
    co_await self->m_session.family().loadFamily();
    if (!self || self->isFinished())
        co_return;
    // loadTvs sets the list to loading first, so the rebuild that follows draws the list card with
    // "…". If the account is still not usable, the rebuild shows the link card again.
    if (isTvAccountUsable(self->m_store))
        self->loadTvs();
    self->rebuild();
}

void TvLinkScreen::loadTvs()
{
    // No redraw happens here: runCheck rebuilds after calling this, and runLoad rebuilds once the
    // answer is in.
    m_list = ListState::loading;
    startDetached(runLoad(this));
}

QCoro::Task<> TvLinkScreen::runLoad(QPointer<TvLinkScreen> self)
{
    QList<TvRecord> tvs;
    std::exception_ptr error;
    try {
        tvs = co_await fetchLinkedTvs(self->m_session.api().smartTv);
    } catch (...) {
        error = std::current_exception();
    }
    if (!self || self->isFinished())
        co_return;
    // After a failure `tvs` is still empty, so rows from an earlier load are dropped too.
    self->m_tvs = tvs;
    self->m_list = error ? ListState::failed : ListState::loaded;
    if (error)
        self->m_listError = serviceMessageText(error);
    self->rebuild();
}

void TvLinkScreen::addTv(const TvRecord &tv)
{
    if (m_busy)
        return;
    m_busy = true;
    m_errorText.reset();
    rebuild();
    startDetached(runAdd(this, tv));
}

// Takes the record by value, because the caller's reference need not last until the request ends.
QCoro::Task<> TvLinkScreen::runAdd(QPointer<TvLinkScreen> self, TvRecord tv)
{
    std::exception_ptr error;
    try {
        co_await linkTvToChild(self->m_session, tv, self->m_childName, self->m_policy);
    } catch (...) {
        error = std::current_exception();
    }
    if (!self || self->isFinished())
        co_return;
    if (!error) {
        // m_busy stays set on success, as the screen is closing. Only a failure clears it, so that
        // the user can try again.
        self->close(true);
        co_return;
    }
    self->m_errorText = serviceMessageText(error);
    self->m_busy = false;
    self->rebuild();
}

void TvLinkScreen::setupContent()
{
    const AppTheme &theme = currentTheme();
    auto *column = new QVBoxLayout(body());
    column->setContentsMargins(16, 16, 16, 16);
    auto *title = new QLabel(tvScreenText(QStringLiteral("addSamsung")), body());
    title->setObjectName(QStringLiteral("screenTitle"));
    title->setFont(theme.heading2);
    column->addWidget(title);
    column->addSpacing(12);
    const QString secondary = QStringLiteral("secondary");

    // Draws one of three views: the link card, the list card, or just the title when the account
    // is usable but no load has begun.
    if (!isTvAccountUsable(m_store)) {
        auto *card = new QFrame(body());
        card->setObjectName(QStringLiteral("tvLinkCard"));
        card->setFrameShape(QFrame::StyledPanel);
        auto *c = new QVBoxLayout(card);
        // tvLost changes only the heading and body to the relink wording; the button and its
        // handler stay the same.
        auto *heading = new QLabel(QStringLiteral("📺  ") + tvScreenText(m_store.state().tvLost ? QStringLiteral("relink") : QStringLiteral("linkTitle")), card);
        heading->setFont(appFont(TextStyle::semibold, theme.body));
        c->addWidget(heading);
        auto *text = new QLabel(tvScreenText(m_store.state().tvLost ? QStringLiteral("relinkBody") : QStringLiteral("linkBody")), card);
        text->setWordWrap(true);
        c->addWidget(text);
        auto *need = new QLabel(tvScreenText(QStringLiteral("linkNeedTv")), card);
        need->setWordWrap(true);
        setStyleRole(need, secondary);
        c->addWidget(need);
        QPushButton *open = filledButton(QStringLiteral("↗  ") + tvScreenText(QStringLiteral("linkButton")),
                                         QStringLiteral("tvLinkButton"), card);
        open->setMinimumHeight(52);
        open->setEnabled(!m_busy);
        connect(open, &QPushButton::clicked, this, [this] { startLink(); });
        c->addWidget(open);
        if (m_awaitingAuthorisation) {
            c->addSpacing(8);
            QPushButton *check = textButton(tvScreenText(QStringLiteral("linkCheck")), QStringLiteral("tvLinkCheck"), card);
            check->setEnabled(!m_busy);
            connect(check, &QPushButton::clicked, this, [this] { checkLink(); });
            c->addWidget(check);
            c->addSpacing(8);
            auto *waiting = new QLabel(tvScreenText(QStringLiteral("linkWaiting")), card);
            waiting->setObjectName(QStringLiteral("tvLinkWaiting"));
            waiting->setAlignment(Qt::AlignCenter);
            setStyleRole(waiting, secondary);
            c->addWidget(waiting);
        }
        column->addWidget(card);
    } else if (m_list != ListState::none) {
        column->addWidget(new SectionHeader(tvScreenText(QStringLiteral("pickTv"), {{QStringLiteral("child"), m_childName}}), body()));
        auto *card = new QFrame(body());
        card->setObjectName(QStringLiteral("tvListCard"));
        card->setFrameShape(QFrame::StyledPanel);
        auto *c = new QVBoxLayout(card);
        // Adds one centred status line to the card and returns the label, so that the failed case
        // can give it the error style.
        auto line = [&](const QString &text, const QString &name) {
            auto *l = new QLabel(text, card);
            l->setObjectName(name);
            l->setWordWrap(true);
            l->setAlignment(Qt::AlignCenter);
            c->addWidget(l);
            return l;
        };
        if (m_list == ListState::loading) {
            line(QStringLiteral("…"), QStringLiteral("tvListLoading"));
        } else if (m_list == ListState::failed) {
            setStyleRole(line(m_listError, QStringLiteral("tvListError")), QStringLiteral("error"));
        } else if (m_tvs.isEmpty()) {
            line(tvScreenText(QStringLiteral("noTvs")), QStringLiteral("tvListEmpty"));
        }
        for (const TvRecord &tv : std::as_const(m_tvs)) {
            if (m_list != ListState::loaded)
                break;
            auto *row = new QHBoxLayout;
            // Both texts go into one arg() call, which fills the markers in a single pass: a TV
            // named "%2" keeps its name. Escaping turns "Den <2>" into "Den &lt;2&gt;", so a name
            // can't act as markup. Without a model the second line is left out.
            auto *label = new QLabel(QStringLiteral("📺  <b>%1</b>%2").arg(tv.label.toHtmlEscaped(),
                                     tv.model ? QStringLiteral("<br>") + tv.model->toHtmlEscaped() : QString()), card);
            label->setTextFormat(Qt::RichText); // the TV's own texts are escaped
            label->setObjectName(QStringLiteral("tvRow:") + tv.id);
            row->addWidget(label, 1);
            // A record that already has a device id gets a chip and no button, so it can't be
            // added again from here.
            if (tv.deviceId) {
                auto *chip = new QLabel(tvScreenText(QStringLiteral("alreadyAdded")), card);
                chip->setObjectName(QStringLiteral("tvAdded:") + tv.id);
                row->addWidget(chip);
            } else {
                QPushButton *add = filledButton(tvScreenText(QStringLiteral("addThis")), QStringLiteral("tvAdd:") + tv.id, card);
                add->setEnabled(!m_busy);
                // Captures a copy of the record, since a later load replaces m_tvs and a reference
                // into it would dangle.
                connect(add, &QPushButton::clicked, this, [this, tv] { addTv(tv); });
                row->addWidget(add);
            }
            c->addLayout(row);
        }
        column->addWidget(card);
    }
    // Shown under either card, because a failed link start and a failed add both store their
    // message here.
    if (m_errorText) {
        column->addSpacing(12);
        auto *error = new QLabel(*m_errorText, body());
        error->setObjectName(QStringLiteral("tvLinkError"));
        error->setWordWrap(true);
        setStyleRole(error, QStringLiteral("error"));
        column->addWidget(error);
    }
    column->addStretch();
}
