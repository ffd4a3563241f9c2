/*
 * Builds the dashboard's protection cards and issue rows, and the sheets that the cards open. Both
 * cards lay out their row once with cardRow() and rewrite it through showRow() on each update, so
 * new data changes the existing widgets instead of replacing them. A card keeps its latest data
 * and passes a copy to a new sheet when tapped; a sheet that is already open keeps what it was
 * given. The colour of a card's background is separate from its text roles and is faded and
 * painted by TintedCard.
 */
#include "app/devices/device_issue_cards.h"

#include "app/kit/lines_label.h"
#include "app/kit/wrapped_label.h"
#include "app/l10n/current_catalogue.h"
#include "app/kit/app_theme.h"
#include "app/kit/navigation_kit.h"
#include "app/kit/vertical_scroll_area.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// These words serve as style roles for the labels, and toneColour() turns the same words into the
// theme colour of a card's tint.
const QString kRed = QStringLiteral("red");
const QString kGreen = QStringLiteral("green");

// A label in the tone's colour, with further style roles.
QLabel *colouredLabel(const QString &text, const QString &tone, const QString &roles, QWidget *parent)
{
    auto *label = new TextLabel(text, parent);
    setStyleRole(label, tone + QLatin1Char(' ') + roles);
    return label;
}

// The row of a protection card, its texts and colour set by showRow().
ProtectionCardRow cardRow(TintedCard *card, const QString &name)
{
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(14, 12, 14, 12);
    ProtectionCardRow r;
    r.icon = new TextLabel(card);
    row->addWidget(r.icon);
    r.title = new LinesLabel(QString(), 2, card);
    // The child names are built from the name passed in, so a card has to set its object name
    // before it calls cardRow().
    r.title->setObjectName(name + QStringLiteral(".title"));
    r.title->setFont(appFont(TextStyle::issueTitle, r.title->font()));
    // The title alone has a stretch factor, so it takes the spare width and pushes the details
    // label and the chevron to the right edge.
    row->addWidget(r.title, 1);
    r.details = new TextLabel(currentCatalogue().healthHowToFix(), card);
    r.details->setObjectName(name + QStringLiteral(".details"));
    r.details->setFont(appFont(TextStyle::actionText, r.details->font()));
    // The details label keeps this colour for good; showRow() only shows or hides it, since it is
    // visible just while something needs attention.
    setStyleRole(r.details, kRed);
    row->addWidget(r.details);
    r.chevron = new TextLabel(QStringLiteral("›"), card);
    r.chevron->setObjectName(name + QStringLiteral(".chevron"));
    row->addWidget(r.chevron);
    return r;
}

// Needs a row filled by cardRow(), as the label pointers are used unchecked. Icon, title and
// chevron share one tone, so they change colour together.
void showRow(const ProtectionCardRow &r, const QString &icon, const QString &title, const QString &tone, bool details)
{
    r.icon->setText(icon);
    setStyleRole(r.icon, tone + QStringLiteral(" glyphSmall"));
    r.title->setFullText(title);
    setStyleRole(r.title, tone);
    r.details->setVisible(details);
    setStyleRole(r.chevron, tone + QStringLiteral(" glyphSmall"));
}

QColor toneColour(const QString &tone)
{
    // Every tone other than green gives red, so this suits only the two protection cards and not
    // the orange, amber or teal tones of issueLook().
    return tone == kGreen ? currentTheme().green : currentTheme().red;
}

void openSheet(QWidget *context, Screen *sheet, bool scrollControlled)
{
    SheetOptions options;
    options.scrollControlled = scrollControlled;
    options.useSafeArea = true;
    // The sheet's result is dropped. Passing the context ties the callback to that widget, so it
    // is not run after the widget is gone.
    QCoro::connect(showModalSheet(context, sheet, options), context, [](const QVariant &) {});
}

// The sheet and the parent are separate because the button may sit in a page inside the sheet's
// scroll area, while a click has to close the sheet itself.
QPushButton *closeButton(Screen *sheet, QWidget *parent)
{
    auto *done = new QPushButton(currentCatalogue().commonDone(), parent);
    done->setObjectName(QStringLiteral("sheet.close"));
    done->setFlat(true);
    QObject::connect(done, &QPushButton::clicked, sheet, [sheet] { sheet->close(); });
    return done;
}

QLabel *muted(const QString &text, QWidget *parent)
{
    auto *label = new WrappedLabel(text, parent);
    setStyleRole(label, QStringLiteral("muted"));
    return label;
}

} // namespace

IssueLook issueLook(DeviceIssueKind kind)
{
    // The switch has no default, so a compiler that checks enum switches can point out a kind
    // added later without a look. The return after it covers values outside the enum.
    switch (kind) {
    case DeviceIssueKind::protection:
        return {QStringLiteral("⚠"), kRed};
    case DeviceIssueKind::request:
        return {QStringLiteral("✋"), QStringLiteral("orange")};
    case DeviceIssueKind::offline:
        return {QStringLiteral("⚡"), QStringLiteral("amber")};
    case DeviceIssueKind::paused:
        return {QStringLiteral("⏸"), QStringLiteral("orange")};
    case DeviceIssueKind::limitReached:
        return {QStringLiteral("⌛"), QStringLiteral("teal")};
    }
    return {QStringLiteral("⚠"), kRed};
}

QString protectionCardTitle(const QList<DeviceIssue> &issues)
{
    if (issues.isEmpty())
        return {};
    QString title = issues.first().title;
    // The first title can stand for all, since collectDeviceIssues() gives each protection issue
    // of a device the same one. Three issues titled "Not protected" show as "Not protected (3)", a
    // single one shows without a number.
    if (issues.size() >= 2)
        title += QStringLiteral(" (") + QString::number(issues.size()) + QLatin1Char(')');
    return title;
}

bool iosProtectionInOrder(const IosProtection &p)
{
    // The account type decides whether the passcode matters: with auth "child" the first two
    // conditions are enough, with any other value a missing passcode makes the whole result false.
    return p.screenTime && p.removalBlocked && (p.auth == QStringLiteral("child") || p.passcodeDone);
}

TintedCard::TintedCard(QWidget *parent) : TappableFrame(parent), m_fade(new QVariantAnimation(this))
{
    m_fade->setDuration(kFadeMs);
    // Each animation step stores the colour in m_tint before asking for a repaint, so m_tint is
    // the colour on screen even halfway through a fade.
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_tint = value.value<QColor>();
        update();
    });
}

void TintedCard::setTint(const QColor &colour, double share)
{
    QColor target = colour;
    target.setAlphaF(float(share));
    // Compares with the colour being faded to, not the one drawn. Setting the same tint again
    // during a fade therefore lets it run on instead of starting it over.
    if (target == m_target)
        return;
    // An invalid m_target means that no tint was set yet. This has to be read before the next line
    // overwrites it.
    const bool first = !m_target.isValid();
    m_target = target;
    m_fade->stop();
    if (first) {
        m_tint = target;
        update();
        return;
    }
    // Starts from the colour now drawn. A card turned back to red halfway to green fades from the
    // mixed colour, without a jump.
    m_fade->setStartValue(m_tint);
    m_fade->setEndValue(target);
    m_fade->start();
}

void TintedCard::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_tint);
    painter.drawRoundedRect(QRectF(rect()), 14, 14);
    // The tint goes underneath, so the base class paints after it. This painter has to end first,
    // because a widget can have only one active painter at a time.
    painter.end();
    TappableFrame::paintEvent(event);
}

ProtectionIssuesCard::ProtectionIssuesCard(QList<DeviceIssue> issues, QWidget *parent) : TintedCard(parent)
{
    // Has to come before cardRow(), which receives objectName() as the prefix for the labels'
    // names.
    setObjectName(QStringLiteral("protectionCard"));
    m_row = cardRow(this, objectName());
    // Set once, as this card stays red whatever its issues are; setIssues() does not touch the
    // tint.
    setTint(currentTheme().red, 0.10);
    setIssues(std::move(issues));
    // The list is read at the tap, so the sheet shows what the last setIssues() call brought and
    // not the list from construction.
    connect(this, &TappableFrame::tapped, this, [this] { openSheet(this, new ProtectionIssuesSheet(m_issues), false); });
}

void ProtectionIssuesCard::setIssues(QList<DeviceIssue> issues)
{
    m_issues = std::move(issues);
    // An empty list leaves the title blank; the card does not hide itself.
    showRow(m_row, QStringLiteral("⚠"), protectionCardTitle(m_issues), kRed, true);
}

IosProtectionCard::IosProtectionCard(IosProtection protection, QWidget *parent) : TintedCard(parent)
{
    setObjectName(QStringLiteral("iosProtectionCard"));
    m_row = cardRow(this, objectName());
    // Replaces the ".title" name given by cardRow(); the details label and the chevron keep
    // theirs.
    m_row.title->setObjectName(QStringLiteral("iosProtectionCard.status"));
    // Also sets the first tint, which appears without a fade because no target exists yet.
    setProtection(std::move(protection));
    connect(this, &TappableFrame::tapped, this, [this] { openSheet(this, new IosProtectionSheet(m_protection), true); });
}

void IosProtectionCard::setProtection(IosProtection protection)
{
    m_protection = std::move(protection);
    // This one result picks the icon, text, tone, details label and tint, so they cannot disagree.
    const bool ok = iosProtectionInOrder(m_protection);
    const QString tone = ok ? kGreen : kRed;
    const S &s = currentCatalogue();
    showRow(m_row, ok ? QStringLiteral("✔") : QStringLiteral("⚠"), ok ? s.uninstallBlockedState() : s.uninstallNotProtectedState(),
            tone, !ok);
    // Repeating an unchanged state costs no animation, since setTint() returns early for an equal
    // target. Only a switch between in order and not in order fades.
    setTint(toneColour(tone), 0.10);
}

TappableFrame *deviceIssueRow(const DeviceIssue &issue, const QString &name, std::function<void()> onTap,
                              QWidget *parent)
{
    auto *row = new TappableFrame(parent);
    row->setObjectName(name);
    const IssueLook look = issueLook(issue.kind);
    setStyleRole(row, QStringLiteral("tintRow ") + look.tone);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(14, 10, 14, 10);
    line->addWidget(colouredLabel(look.icon, look.tone, QStringLiteral("glyphSmall"), row), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    auto *title = new WrappedLabel(issue.title, row);
    // showDeviceIssue() finds this label and the body label again by these names, so the suffixes
    // have to match there.
    title->setObjectName(name + QStringLiteral(".title"));
    setStyleRole(title, QStringLiteral("bold"));
    texts->addWidget(title);
    QLabel *body = muted(issue.body, row);
    body->setObjectName(name + QStringLiteral(".body"));
    texts->addWidget(body);
    line->addLayout(texts, 1);
    // An empty function would throw when called, so it is not connected. Such a row gets no
    // chevron and a plain arrow cursor, to look as inactive as it is.
    if (onTap) {
        auto *chevron = colouredLabel(QStringLiteral("›"), look.tone, QStringLiteral("glyphSmall"), row);
        chevron->setObjectName(name + QStringLiteral(".chevron"));
        line->addWidget(chevron);
        QObject::connect(row, &TappableFrame::tapped, row, std::move(onTap));
    } else {
        row->setCursor(Qt::ArrowCursor);
    }
    return row;
}

void showDeviceIssue(TappableFrame *row, const DeviceIssue &issue)
{
    // The row has to keep the object name it got from deviceIssueRow(): for "row1" the labels
    // sought are "row1.title" and "row1.body". Icon, colours and tap action stay as built, which
    // is why the new issue must be of the same kind.
    const QString name = row->objectName();
    for (const auto &[label, text] : {std::pair{name + QStringLiteral(".title"), issue.title}, std::pair{name + QStringLiteral(".body"), issue.body}}) {
        // A label that is not found is skipped, and equal text is not set again, which spares a
        // needless layout pass.
        if (auto *shown = row->findChild<QLabel *>(label); shown && shown->text() != text)
            shown->setText(text);
    }
}

ProtectionIssuesSheet::ProtectionIssuesSheet(QList<DeviceIssue> issues, QWidget *parent)
    : Screen(parent), m_issues(std::move(issues))
{
    // The constructor only stores the data and sets the presentation; the widgets are created in
    // setupContent().
    setObjectName(QStringLiteral("protectionSheet"));
    setPresentation(Presentation::sheet);
}

void ProtectionIssuesSheet::setupContent()
{
    auto *column = new QVBoxLayout(body());
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);
    auto *header = new QHBoxLayout;
    header->addWidget(colouredLabel(QStringLiteral("⚠"), kRed, QStringLiteral("glyphSmall"), body()));
    // Uses the plain title without the card's count, as each issue has its own line below. The
    // detail labels are numbered from 0 in list order.
    auto *title = new WrappedLabel(m_issues.isEmpty() ? QString() : m_issues.first().title, body());
    title->setObjectName(QStringLiteral("protectionSheet.title"));
    setStyleRole(title, QStringLiteral("sheetTitle"));
    header->addWidget(title, 1);
    column->addLayout(header);
    for (int i = 0; i < m_issues.size(); ++i) {
        QLabel *detail = muted(m_issues.at(i).body, body());
        detail->setObjectName(QStringLiteral("protectionSheet.detail%1").arg(i));
        column->addWidget(detail);
    }
    column->addSpacing(2);
    column->addWidget(closeButton(this, body()), 0, Qt::AlignRight);
}

IosProtectionSheet::IosProtectionSheet(IosProtection protection, QWidget *parent)
    : Screen(parent), m_protection(std::move(protection))
{
    setObjectName(QStringLiteral("iosProtectionSheet"));
    setPresentation(Presentation::sheet);
}

void IosProtectionSheet::setupContent()
{
    const S &s = currentCatalogue();
    const IosProtection &p = m_protection;
    // The same check as on the card, so the banner and the card agree for the same data.
    const bool ok = iosProtectionInOrder(p);
    const bool child = p.auth == QStringLiteral("child");
    auto *outer = new QVBoxLayout(body());
    outer->setContentsMargins(0, 0, 0, 0);
    // The whole content sits in one scrolled page. The outer layout has no margins, so the page's
    // own margins scroll along with it.
    auto *page = new QWidget;
    outer->addWidget(verticalScrollArea(page, body()));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(8);
    auto *title = new TextLabel(s.iosStopAppDeletionTitle(), page);
    setStyleRole(title, QStringLiteral("sheetTitleLarge"));
    column->addWidget(title);
    auto *banner = new TextLabel((ok ? QStringLiteral("✔  ") : QStringLiteral("⚠  "))
                                  + (ok ? s.uninstallBlockedState() : s.uninstallNotProtectedState()),
                              page);
    banner->setObjectName(QStringLiteral("iosProtectionSheet.banner"));
    setStyleRole(banner, QStringLiteral("banner ") + (ok ? kGreen : kRed));
    column->addWidget(banner);

    // Adds one line of the checklist to the column. It captures the locals by reference, which
    // holds because it is only called within this method.
    auto check = [&](const QString &field, bool holds, const QString &label, const QString &state) {
        auto *row = new QHBoxLayout;
        row->addWidget(colouredLabel(holds ? QStringLiteral("✔") : QStringLiteral("✖"), holds ? kGreen : kRed,
                                     QStringLiteral("glyphMini"), page),
                       0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        auto *name = new TextLabel(label, page);
        setStyleRole(name, QStringLiteral("semibold"));
        texts->addWidget(name);
        QLabel *stateLine = muted(state, page);
        stateLine->setObjectName(QStringLiteral("iosCheck.") + field);
        texts->addWidget(stateLine);
        row->addLayout(texts, 1);
        column->addLayout(row);
    };
    check(QStringLiteral("screenTime"), p.screenTime, s.iosScreenTimePermission(),
          p.screenTime ? s.iosOn() : s.iosScreenTimeOffStatus());
    check(QStringLiteral("removalBlocked"), p.removalBlocked, s.iosBlockAppDeletion(),
          p.removalBlocked ? s.iosBlocked() : s.iosNotBlocked());
    // With Screen Time off the account line is left out and three checks remain. The account type
    // still decides the wording of the passcode line below.
    if (p.screenTime)
        check(QStringLiteral("auth"), child, s.iosChildAccount(), child ? s.iosCheckChildAccountYes() : s.iosCheckAdultAccount());
    // Follows iosProtectionInOrder(): a missing passcode is only recommended for a child account
    // and required otherwise. With a child account the banner can thus be green while this line
    // has a red cross.
    check(QStringLiteral("passcodeDone"), p.passcodeDone, s.iosParentPasscode(),
          p.passcodeDone ? s.iosDoneConfirmed() : child ? s.iosNotDoneRecommended() : s.iosNotDoneRequired());

    // Depends on the passcode alone, so the steps also appear under a green banner when a child
    // account has no passcode confirmed.
    if (!p.passcodeDone) {
        auto *steps = new QWidget(page);
        steps->setObjectName(QStringLiteral("iosSteps"));
        auto *list = new QVBoxLayout(steps);
        list->setContentsMargins(0, 8, 0, 0);
        auto *heading = new TextLabel(s.iosGuideHeading(), steps);
        setStyleRole(heading, QStringLiteral("bold"));
        list->addWidget(heading);
        const QString texts[] = {s.iosStepOpenScreenTime(), s.iosStepRestrictions(), s.iosStepDeletingApps(),
                                 s.iosStepLockSettings(), s.iosConfirmStepsOnDevice()};
        // The bound has to equal the number of texts above; the shown numbers run from 1 to 5.
        for (int i = 0; i < 5; ++i) {
            auto *row = new QHBoxLayout;
            auto *number = new TextLabel(QString::number(i + 1), steps);
            number->setFixedSize(26, 26);
            number->setAlignment(Qt::AlignCenter);
            setStyleRole(number, QStringLiteral("stepNumber"));
            row->addWidget(number, 0, Qt::AlignTop);
            auto *text = new WrappedLabel(texts[i], steps);
            row->addWidget(text, 1);
            list->addLayout(row);
        }
        column->addWidget(steps);
    }
    column->addWidget(muted(s.iosGuideOnDevice(), page));
    column->addSpacing(14);
    auto *heading = new TextLabel(s.iosChildAccount(), page);
    setStyleRole(heading, QStringLiteral("bold"));
    column->addWidget(heading);
    column->addWidget(muted(s.iosIssueNoChildAccount(), page));
    column->addWidget(closeButton(this, page), 0, Qt::AlignRight);
    // Takes up the height left over when the page is shorter than the sheet, so the content stays
    // at the top.
    column->addStretch(1);
}
