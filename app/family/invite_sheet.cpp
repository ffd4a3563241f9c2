/*
 * Builds the sheet that gathers an invitation and hands it back as one InviteRequest. The choices
 * live in members, not in the widgets: a picked role, feature set or scope is stored, a rebuild is
 * asked for, and setupContent draws the sheet again from those members. The two text fields
 * outlive the rebuilds and hold their own text. Both send buttons pass through checksPass, then
 * request() packs the members and close() carries the result to askInviteRequest, which awaits it.
 */
#include "app/family/invite_sheet.h"

#include "app/family/access_scope_chooser.h"
#include "app/family/family_membership_actions.h"
#include "app/family/name_suggestion_chips.h"
#include "app/family/option_card.h"
#include "app/kit/app_theme.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/screen_texts.h"
#include "app/kit/vertical_scroll_area.h"
#include "app/l10n/current_catalogue.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The label is owned by `parent`, but the caller still has to add it to a layout.
QLabel *styledLabel(const QString &text, const QString &role, const QString &name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    setStyleRole(label, role);
    return label;
}

} // namespace

bool isInviteEmail(const QString &trimmed)
{
    static const QRegularExpression pattern(QStringLiteral("^[^\\s@]+@[^\\s@]+\\.[^\\s@]+$"));
    return pattern.match(trimmed).hasMatch();
}

InviteSheet::InviteSheet(QList<ChildDevice> devices, QWidget *parent)
    : Screen(parent), m_devices(std::move(devices)), m_email(new QLineEdit(this)), m_name(new QLineEdit(this))
{
    setObjectName(QStringLiteral("inviteSheet"));
    setPresentation(Presentation::sheet);
    m_email->setObjectName(QStringLiteral("inviteEmail"));
    // Until setupContent places them, both fields are children of the sheet outside any layout;
    // shown, they would lie over its top left corner.
    m_email->hide();
    m_name->setObjectName(QStringLiteral("inviteName"));
    // The limit holds for setText as well, so a name from a suggestion chip is cut to 40
    // characters just like a typed one.
    m_name->setMaxLength(40);
    m_name->hide();
    // The first edit after a refusal takes the message away. This goes through the label alone,
    // without a rebuild, so typing is not disturbed.
    connect(m_email, &QLineEdit::textChanged, this, [this] {
        if (m_emailError)
            setEmailError(std::nullopt);
    });
    connect(m_email, &QLineEdit::returnPressed, this, &InviteSheet::inviteByEmail);
    // Enter in the name field moves on to the e-mail; Enter there sends.
    connect(m_name, &QLineEdit::returnPressed, m_email, [this] { m_email->setFocus(); });
}

// Draws the whole sheet from the members, so a handler must store its new value before it asks for
// a rebuild. Widgets made here belong to the content and go with it, apart from the two kept text
// fields.
void InviteSheet::setupContent()
{
    const S &s = currentCatalogue();
    // Out of the old content before it is deleted.
    for (QLineEdit *kept : {m_email, m_name})
        kept->setParent(this);
    auto *outer = new QVBoxLayout(body());
    outer->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(0);
    auto *title = new QLabel(s.familyInviteMember(), content);
    title->setObjectName(QStringLiteral("sheetTitle"));
    title->setFont(currentTheme().heading3);
    column->addWidget(title);
    column->addSpacing(4);
    column->addWidget(styledLabel(s.familyInviteExplainer(), QStringLiteral("secondary caption"),
                                  QStringLiteral("inviteExplainer"), content));
    column->addSpacing(12);
    column->addWidget(styledLabel(s.familyInviteeAccess(), QStringLiteral("semibold"), QStringLiteral("inviteAccessHeading"), content));
    column->addSpacing(8);
    for (MemberRole role : {MemberRole::full, MemberRole::view}) {
        const bool full = role == MemberRole::full;
        column->addWidget(optionCard(full ? QStringLiteral("inviteRoleFull") : QStringLiteral("inviteRoleView"),
                                     full ? QStringLiteral("🛡") : QStringLiteral("👁"), memberRoleLabel(role),
                                     full ? s.familyRoleFullDescription() : s.familyRoleViewOnlyDescription(), m_role == role,
                                     [this, role] {
                                         // A click on the card already chosen changes nothing and
                                         // spares the rebuild.
                                         if (m_role == role)
                                             return;
                                         m_role = role;
                                         scheduleRebuild();
                                     },
                                     content));
        column->addSpacing(8);
    }
    // Features are asked for a full co-manager alone. m_perms is not cleared when the role changes
    // to view, so going back to full shows the earlier choice again; request() leaves it out
    // meanwhile.
    if (m_role == MemberRole::full) {
        column->addSpacing(4);
        auto *heading = new QLabel(memberScopeText(QStringLiteral("title")), content);
        setStyleRole(heading, QStringLiteral("semibold"));
        column->addWidget(heading);
        column->addSpacing(8);
        auto *features = new FeatureScopeChooser(
            m_perms,
            [this](FeatureSelection next) {
                m_perms = std::move(next);
                // A new choice drops the old complaint; checksPass judges it afresh at the next
                // send.
                m_permsError = false;
                scheduleRebuild();
            },
            m_permsError, content);
        features->setObjectName(QStringLiteral("inviteFeatures"));
        column->addWidget(features);
    }
    // Without devices there is nothing to choose from: the question is left out and m_scope stays
    // none, which means no limit.
    if (!m_devices.isEmpty()) {
        column->addSpacing(12);
        auto *heading = new QLabel(s.familyScopeQuestion(), content);
        setStyleRole(heading, QStringLiteral("semibold"));
        column->addWidget(heading);
        column->addSpacing(8);
        auto *scope = new AccessScopeChooser(
            m_devices, m_scope,
            [this](std::optional<AccessScope> next) {
                m_scope = std::move(next);
                m_scopeError = false;
                scheduleRebuild();
            },
            m_scopeError, content);
        scope->setObjectName(QStringLiteral("inviteScope"));
        column->addWidget(scope);
    }
    column->addSpacing(12);
    // setParent hides a widget, so the field needs the show() below once it is in the layout; the
    // same goes for m_email.
    m_name->setParent(content);
    m_name->setPlaceholderText(s.familyDisplayNameExamples());
    setStyleRole(m_name, QStringLiteral("boxed"));
    auto *nameLabels = new QHBoxLayout;
    auto *nameLabel = new QLabel(s.familyDisplayNameOptional(), content);
    setStyleRole(nameLabel, QStringLiteral("secondary caption"));
    nameLabels->addWidget(nameLabel);
    nameLabels->addStretch(1);
    // The name reaches the child's devices too.
    nameLabels->addWidget(styledLabel(s.familyVisibleToChild(), QStringLiteral("secondary caption"),
                                      QStringLiteral("inviteNameVisible"), content));
    column->addLayout(nameLabels);
    column->addWidget(m_name);
    m_name->show();
    column->addSpacing(4);
    column->addWidget(new NameSuggestionChips([this](const QString &name) { m_name->setText(name); }, content));
    column->addSpacing(12);
    auto *emailHeading = new QLabel(s.familyInviteByEmail(), content);
    setStyleRole(emailHeading, QStringLiteral("semibold"));
    column->addWidget(emailHeading);
    column->addSpacing(8);
    auto *emailLabel = new QLabel(s.familyInviteeEmailLabel(), content);
    setStyleRole(emailLabel, QStringLiteral("secondary caption"));
    column->addWidget(emailLabel);
    m_email->setParent(content);
    m_email->setPlaceholderText(membersText(QStringLiteral("mem.emailHint")));
    setStyleRole(m_email, QStringLiteral("boxed"));
    column->addWidget(m_email);
    m_email->show();
    // Made even without an error, so that setEmailError can show it later without a rebuild. The
    // pointer is renewed with each build because the label belongs to the content.
    m_emailErrorLabel = new QLabel(m_emailError.value_or(QString()), content);
    m_emailErrorLabel->setObjectName(QStringLiteral("inviteEmailError"));
    m_emailErrorLabel->setWordWrap(true);
    setStyleRole(m_emailErrorLabel, QStringLiteral("error caption"));
    m_emailErrorLabel->setVisible(bool(m_emailError));
    column->addWidget(m_emailErrorLabel);
    column->addSpacing(10);
    auto *byEmail = new QPushButton(QStringLiteral("✉  ") + s.familyInviteSendInvitation(), content);
    byEmail->setObjectName(QStringLiteral("inviteByEmail"));
    setStyleRole(byEmail, QStringLiteral("filled"));
    byEmail->setMinimumHeight(50);
    connect(byEmail, &QPushButton::clicked, this, &InviteSheet::inviteByEmail);
    column->addWidget(byEmail);
    column->addSpacing(18);
    auto *divider = new QHBoxLayout;
    // Steps 0 and 2 add a line, step 1 the word between them. Both lines have stretch 1 and share
    // the leftover width equally, which keeps the word in the middle.
    for (int i = 0; i < 3; ++i) {
        if (i == 1) {
            auto *word = new QLabel(membersText(QStringLiteral("mem.or")), content);
            setStyleRole(word, QStringLiteral("secondary caption"));
            divider->addWidget(word);
            continue;
        }
        auto *line = new QFrame(content);
        line->setFixedHeight(1);
        setStyleRole(line, QStringLiteral("rule"));
        divider->addWidget(line, 1);
    }
    column->addLayout(divider);
    column->addSpacing(10);
    auto *withoutEmail = new QPushButton(QStringLiteral("🔑  ") + s.familyInviteCodeCreate(), content);
    withoutEmail->setObjectName(QStringLiteral("inviteWithoutEmail"));
    withoutEmail->setToolTip(s.familyInviteOrUseCode());
    setStyleRole(withoutEmail, QStringLiteral("outlined"));
    withoutEmail->setMinimumHeight(48);
    connect(withoutEmail, &QPushButton::clicked, this, &InviteSheet::inviteWithoutEmail);
    column->addWidget(withoutEmail);
    column->addStretch(1);
    outer->addWidget(verticalScrollArea(content, body()));
}

// Stores the message and updates the label in place. The stored copy lets a later rebuild show the
// message again; the label is null until the content is first built.
void InviteSheet::setEmailError(const std::optional<QString> &error)
{
    m_emailError = error;
    if (m_emailErrorLabel) {
        m_emailErrorLabel->setText(error.value_or(QString()));
        m_emailErrorLabel->setVisible(bool(error));
    }
}

bool InviteSheet::checksPass()
{
    // No scope at all means everything and passes; a scope that names neither a child nor a device
    // is refused. One child or one device is enough.
    if (m_scope && m_scope->children.isEmpty() && m_scope->devices.isEmpty()) {
        m_scopeError = true;
        scheduleRebuild();
        return false;
    }
    // The role is part of the test: an empty feature set left over from before a switch to view
    // must not block a view-only invitation. As the scope check returns first, one attempt marks
    // one problem at most.
    if (m_role == MemberRole::full && m_perms && m_perms->empty()) {
        m_permsError = true;
        scheduleRebuild();
        return false;
    }
    return true;
}

// Expects checksPass to have succeeded; it does not check again. A name of blanks is left unset
// instead of being sent as empty text.
InviteRequest InviteSheet::request(std::optional<QString> email) const
{
    InviteRequest r;
    r.email = std::move(email);
    const QString name = m_name->text().trimmed();
    if (!name.isEmpty())
        r.name = name;
    // Unset for a view-only member, and also for a full one without a feature limit.
    if (m_role == MemberRole::full && m_perms)
        r.perms = orderedFeatureKeys(*m_perms);
    r.role = m_role;
    r.scope = m_scope;
    return r;
}

void InviteSheet::inviteByEmail()
{
    const QString email = m_email->text().trimmed();
    // The address comes first: when it is malformed, neither the scope nor the features are looked
    // at in this attempt.
    if (!isInviteEmail(email)) {
        setEmailError(membersText(QStringLiteral("mem.emailError")));
        return;
    }
    if (!checksPass())
        return;
    close(QVariant::fromValue(request(email)));
}

// Ignores whatever stands in the e-mail field, even a malformed address, and sends the request
// without one.
void InviteSheet::inviteWithoutEmail()
{
    if (!checksPass())
        return;
    close(QVariant::fromValue(request(std::nullopt)));
}

QCoro::Task<std::optional<InviteRequest>> askInviteRequest(QWidget *context, QList<ChildDevice> devices)
{
    SheetOptions options;
    options.scrollControlled = true;
    options.useSafeArea = true;
    const QVariant result = co_await showModalSheet(context, new InviteSheet(std::move(devices)), options);
    // A sheet closed without a request gives a variant that does not convert, and the caller gets
    // none.
    if (result.canConvert<InviteRequest>())
        co_return result.value<InviteRequest>();
    co_return std::nullopt;
}
