/*
 * Shows a page with one code field and runs the attempt to join with it. joinFamilyByCode sets the
 * busy flag and the error text, and setupContent turns them into a disabled button and an error
 * line, so each change of state is followed by a rebuild. Success closes the page, a
 * ServiceFailure becomes text on it, and other exceptions go on to whoever awaits the task.
 */
#include "app/family/join_family_screen.h"

#include "app/l10n/current_catalogue.h"
#include "app/service/detached_task.h"
#include "app/l10n/user_text.h"
#include "app/service/service_failure.h"
#include "app/service/signed_in_session.h"
#include "app/kit/app_theme.h"
#include "app/family/family_membership_actions.h"
#include "app/kit/screen_top_bar.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

JoinFamilyScreen::JoinFamilyScreen(SignedInSession &session, QWidget *parent)
    : Screen(parent), m_session(session), m_codeInput(new QLineEdit(this))
{
    setObjectName(QStringLiteral("joinFamilyScreen"));
    setProperty("kind", "page");
    m_codeInput->setObjectName(QStringLiteral("joinCode"));
    m_codeInput->setPlaceholderText(QStringLiteral("ABCD-2345"));
    m_codeInput->setAlignment(Qt::AlignCenter);
    // A hint to on-screen keyboards; lower-case input is neither refused nor converted here.
    m_codeInput->setInputMethodHints(Qt::ImhPreferUppercase);
    m_codeInput->setMinimumHeight(56);
    QFont font = appFont(TextStyle::codeEntry, m_codeInput->font());
    font.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    m_codeInput->setFont(font);
    // Enter is not blocked while busy: it starts another attempt.
    connect(m_codeInput, &QLineEdit::returnPressed, this, [this] { startDetached(joinFamilyByCode()); });
}

void JoinFamilyScreen::setupContent()
{
    const auto &s = currentCatalogue();
    const AppTheme &theme = currentTheme();
    auto *outer = new QVBoxLayout(body());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new ScreenTopBar(this, s.familyJoinAsCoManager(), body()));

    auto *content = new QWidget(body());
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    auto *icon = new QLabel(QStringLiteral("👪"), content);
    icon->setFont(appFont(TextStyle::heroGlyph, icon->font()));
    icon->setAlignment(Qt::AlignCenter);
    setStyleRole(icon, QStringLiteral("brand"));
    column->addWidget(icon);
    column->addSpacing(12);
    auto *heading = new QLabel(s.familyInviteCodeEnter(), content);
    heading->setFont(appFont(TextStyle::headline, theme.heading2));
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading);
    column->addSpacing(6);
    auto *explain = new QLabel(s.familyInviteCodeHint(), content);
    explain->setProperty("kind", "secondary");
    explain->setWordWrap(true);
    explain->setAlignment(Qt::AlignCenter);
    column->addWidget(explain);
    column->addSpacing(24);
    m_codeInput->setParent(content);
    column->addWidget(m_codeInput);
    // The error line exists just while there is a text, so clearing m_errorText and rebuilding
    // removes it along with its spacing.
    if (m_errorText) {
        column->addSpacing(12);
        auto *error = new QLabel(*m_errorText, content);
        error->setObjectName(QStringLiteral("joinError"));
        error->setWordWrap(true);
        error->setAlignment(Qt::AlignCenter);
        setStyleRole(error, QStringLiteral("error"));
        column->addWidget(error);
    }
    column->addSpacing(20);
    auto *join = new QPushButton(s.familyJoin(), content);
    join->setObjectName(QStringLiteral("joinButton"));
    join->setProperty("kind", "filled");
    join->setMinimumHeight(52);
    // Read once at build time; a change of m_busy reaches the button through the next rebuild.
    join->setEnabled(!m_busy);
    connect(join, &QPushButton::clicked, this, [this] { startDetached(joinFamilyByCode()); });
    column->addWidget(join);
    column->addStretch(1);

    auto *scroll = new QScrollArea(body());
    // The content is resized with the viewport, which lets the texts wrap to its width and the
    // stretch take up spare height; a taller content scrolls.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);
}

QCoro::Task<> JoinFamilyScreen::joinFamilyByCode()
{
    // The page can be destroyed while the request is under way, so members are touched after the
    // await only if `self` is still set.
    QPointer<JoinFamilyScreen> self(this);
    // Both members are set before the rebuild that shows them, and that rebuild comes before the
    // await, so the button is disabled during the request and an old error is gone.
    m_busy = true;
    m_errorText.reset();
    rebuild();
    std::exception_ptr other;
    try {
        co_await joinFamily(m_session, m_codeInput->text());
        if (self && !self->isFinished())
            close();
    } catch (const ServiceFailure &e) {
        // A wrong or expired code: the service says which.
        if (self)
            m_errorText = serviceMessageText(e);
    } catch (...) {
        // Held back so that the busy state below is reset first; rethrowing at once would leave
        // the button disabled.
        other = std::current_exception();
    }
    // Reached after success and failure alike. A page that is finished needs no new content;
    // otherwise this rebuild enables the button and shows the error set above.
    if (self && !self->isFinished()) {
        m_busy = false;
        rebuild();
    }
    if (other)
        std::rethrow_exception(other);
}
