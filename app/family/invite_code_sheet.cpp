/*
 * Presents a join code and builds the message that passes it on. The sheet only stores the raw
 * code, role and expiry; the free functions turn them into text, so the code on screen and the one
 * in the copied message are grouped alike. The copy button links the two, passing inviteMessage()
 * to copyInviteMessage().
 */
#include "app/family/invite_code_sheet.h"

#include "app/l10n/current_catalogue.h"
#include "app/kit/app_icon.h"
#include "app/kit/app_theme.h"
#include "app/kit/navigation_kit.h"
#include "app/family/family_membership_actions.h"
#include "app/kit/snack_bar.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Lower case, because the label is placed inside a sentence.
QString roleWord(MemberRole role)
{
    return memberRoleLabel(role).toLower();
}

} // namespace

// The dash is added for display only, while the sheet keeps the plain code. A code of four
// characters or fewer would end in the dash.
QString shownInviteCode(const QString &code)
{
    return code.left(4) + QLatin1Char('-') + code.mid(4);
}

// The division drops the part of a day: 49 hours give 2, 47 hours give 1. Twelve hours give 0 and
// an expiry in the past 0 or less, and both are raised to 1.
int inviteValidityDays(const QDateTime &expiresAt, const QDateTime &now)
{
    const qint64 days = now.msecsTo(expiresAt) / (24LL * 3600 * 1000);
    return days < 1 ? 1 : int(days);
}

QString inviteMessage(const QString &code, MemberRole role)
{
    return currentCatalogue().familyInviteShareText(roleWord(role), shownInviteCode(code));
}

void copyInviteMessage(QWidget *context, const QString &message)
{
    // The copy happens whatever the context is; a null or hidden one only drops the confirmation.
    QGuiApplication::clipboard()->setText(message);
    if (context && context->isVisible())
        showSnackBar(context, currentCatalogue().familyInviteCopied());
}

InviteCodeSheet::InviteCodeSheet(QString code, MemberRole role, QDateTime expiresAt, QWidget *parent)
    : Screen(parent), m_code(std::move(code)), m_role(role), m_expiresAt(std::move(expiresAt))
{
    setObjectName(QStringLiteral("inviteCodeSheet"));
    setPresentation(Presentation::sheet);
}

void InviteCodeSheet::setupContent()
{
    const auto &s = currentCatalogue();
    const AppTheme &theme = currentTheme();
    auto *column = new QVBoxLayout(body());
    column->setContentsMargins(24, 8, 24, 24);
    column->setSpacing(0);
    auto *heading = new QLabel(s.familyInviteCode(roleWord(m_role)), body());
    heading->setObjectName(QStringLiteral("inviteHeading"));
    heading->setProperty("kind", "secondary");
    column->addWidget(heading);
    column->addSpacing(8);
    auto *code = new QLabel(shownInviteCode(m_code), body());
    code->setObjectName(QStringLiteral("inviteCode"));
    code->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QFont display = appFont(TextStyle::codeDisplay, theme.heading1);
    display.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    code->setFont(display);
    setStyleRole(code, QStringLiteral("brand"));
    column->addWidget(code);
    column->addSpacing(8);
    // Counted from the moment the content is built, so the number does not tick down while the
    // sheet stays open.
    auto *validity = new QLabel(s.familyInviteValidity(inviteValidityDays(m_expiresAt)), body());
    validity->setObjectName(QStringLiteral("inviteValidity"));
    validity->setProperty("kind", "secondary");
    validity->setFont(appFont(TextStyle::note, theme.small));
    column->addWidget(validity);
    column->addSpacing(20);
    auto *copy = new QPushButton(appIcon(AppIconName::copy, theme.onAccent), s.familyInviteCopy(), body());
    copy->setObjectName(QStringLiteral("inviteCopy"));
    copy->setProperty("kind", "filled");
    copy->setMinimumHeight(50);
    connect(copy, &QPushButton::clicked, this, [this] { copyInviteMessage(this, inviteMessage(m_code, m_role)); });
    column->addWidget(copy);
}

QCoro::Task<> showInviteCodeSheet(QWidget *context, InviteCodeSheet *sheet)
{
    SheetOptions options;
    options.scrollControlled = true;
    options.useSafeArea = true;
    co_await showModalSheet(context, sheet, options);
}
