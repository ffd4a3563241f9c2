#include "app/devices/pairing_code_panel.h"

#include "app/devices/pairing_request.h"
#include "app/l10n/current_catalogue.h"
#include "app/kit/app_theme.h"
#include "app/kit/formatting.h"
#include "app/devices/replace_code_dialog.h"
#include "app/kit/app_icon.h"
#include "app/kit/section_header.h"
#include "app/kit/snack_bar.h"
#include "app/kit/tabular_figures.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

QString shownPairingCode(const QString &code)
{
    return shownSwitchCode(code);
}

PairingCodePanel::PairingCodePanel(PairingCode code, QString childName, std::function<void()> regenerate,
                                   std::function<void()> done, DeviceClock clock, QWidget *parent)
    : Component(parent)
    , m_code(std::move(code))
    , m_childName(std::move(childName))
    , m_regenerate(std::move(regenerate))
    , m_done(std::move(done))
    , m_clock(clock ? std::move(clock) : systemDeviceClock())
    , m_ticker(new QTimer(this))
{
    setObjectName(QStringLiteral("pairingCodePanel"));
    m_ticker->setInterval(1000);
    connect(m_ticker, &QTimer::timeout, this, [this] { rebuild(); });
}

bool PairingCodePanel::isExpired() const
{
    return m_clock().msecsTo(m_code.expiresAt) * 1000 < 1;
}

void PairingCodePanel::showEvent(QShowEvent *event)
{
    Component::showEvent(event);
    m_ticker->start();
}

void PairingCodePanel::hideEvent(QHideEvent *event)
{
    m_ticker->stop();
    Component::hideEvent(event);
}

void PairingCodePanel::setupContent()
{
    const S &texts = currentTexts();
    const AppTheme &theme = currentTheme();
    const std::chrono::microseconds remaining(m_clock().msecsTo(m_code.expiresAt) * 1000);
    const bool expired = remaining.count() < 1;

    auto *column = new QVBoxLayout(body());
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(0);

    auto *child = new QLabel(texts.deviceLinkCodeFor(m_childName), body());
    child->setObjectName(QStringLiteral("pairingChildLine"));
    child->setAlignment(Qt::AlignCenter);
    column->addWidget(child);
    column->addSpacing(12);

    // Tabular figures: the code and its countdown keep their width.
    auto *code = new TabularFiguresButton(shownPairingCode(m_code.code), body());
    code->setObjectName(QStringLiteral("pairingCode"));
    code->setFlat(true);
    QFont big = appFont(TextStyle::pairingCode, code->font());
    big.setStrikeOut(expired);
    big.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    code->setFont(big);
    setStyleRole(code, expired ? QStringLiteral("bare faded") : QStringLiteral("bare plain"));
    code->setEnabled(!expired);
    connect(code, &QPushButton::clicked, this, [this] { copyCode(); });
    column->addWidget(code, 0, Qt::AlignHCenter);

    if (!expired) {
        auto *countdown = new TabularFiguresLabel(texts.codeTimeLeftExpires(formatCountdown(remaining), formatClockTime(m_code.expiresAt)), body());
        countdown->setObjectName(QStringLiteral("pairingCountdown"));
        countdown->setAlignment(Qt::AlignCenter);
        const bool warn = remaining < std::chrono::minutes(2);
        countdown->setProperty("warning", warn);
        if (warn)
            setStyleRole(countdown, QStringLiteral("warning semibold"));
        column->addWidget(countdown);
    } else {
        auto *notice = new QLabel(texts.linkCodeExpired(), body());
        notice->setObjectName(QStringLiteral("pairingExpired"));
        notice->setAlignment(Qt::AlignCenter);
        notice->setWordWrap(true);
        setStyleRole(notice, QStringLiteral("warning semibold"));
        column->addWidget(notice);
        column->addSpacing(8);
        auto *again = new QPushButton(texts.linkCodeCreate(), body());
        again->setObjectName(QStringLiteral("pairingNewCode"));
        again->setIcon(QIcon::fromTheme(QStringLiteral("view-refresh")));
        again->setEnabled(bool(m_regenerate));
        connect(again, &QPushButton::clicked, this, [this] {
            if (m_regenerate)
                m_regenerate();
        });
        column->addWidget(again, 0, Qt::AlignHCenter);
    }
    column->addSpacing(12);

    if (!expired) {
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        row->addStretch();
        auto *copy = new QPushButton(appIcon(AppIconName::copy, theme.accent), texts.pairingCopyCode(), body());
        copy->setObjectName(QStringLiteral("pairingCopy"));
        connect(copy, &QPushButton::clicked, this, [this] { copyCode(); });
        auto *share = new QPushButton(QIcon::fromTheme(QStringLiteral("emblem-shared")), texts.deviceCodeSend(), body());
        share->setObjectName(QStringLiteral("pairingShare"));
        connect(share, &QPushButton::clicked, this, [this] { shareCode(); });
        row->addWidget(copy);
        row->addWidget(share);
        row->addStretch();
        column->addLayout(row);
    }
    column->addSpacing(24);

    const struct {
        QString heading;
        QString text;
    } howTo[] = {
        {texts.deviceKindWindowsPc(), texts.pairingStepsWindows()},
        {texts.deviceKindAndroidPhoneTablet(), texts.pairingStepsAndroid()},
        {QStringLiteral("iPhone, iPad"), texts.pairingStepsIos()},
        {texts.deviceKindMac(), texts.pairingStepsMac()},
    };
    int n = 0;
    for (const auto &block : howTo) {
        column->addWidget(new SectionHeader(block.heading, body()));
        auto *card = new QFrame(body());
        card->setProperty("kind", "card");
        auto *cardColumn = new QVBoxLayout(card);
        cardColumn->setContentsMargins(16, 16, 16, 16);
        auto *text = new QLabel(block.text, card);
        text->setWordWrap(true);
        cardColumn->addWidget(text);
        card->setObjectName(QStringLiteral("pairingHowTo%1").arg(++n));
        column->addWidget(card);
        column->addSpacing(8);
    }
    column->addSpacing(8);
    auto *done = new QPushButton(texts.commonDone(), body());
    done->setObjectName(QStringLiteral("pairingDone"));
    setStyleRole(done, QStringLiteral("filled"));
    connect(done, &QPushButton::clicked, this, [this] {
        if (m_done)
            m_done();
    });
    column->addWidget(done);
}

void PairingCodePanel::copyCode()
{
    QGuiApplication::clipboard()->setText(m_code.code);
    confirmCopy();
}

// There is no system share sheet on the Linux desktop: sharing reports
// "unavailable", so the share text goes to the clipboard instead.
void PairingCodePanel::shareCode()
{
    const QString text = currentTexts().linkCodeShareMessage(shownPairingCode(m_code.code), formatClockTime(m_code.expiresAt));
    QGuiApplication::clipboard()->setText(text);
    confirmCopy();
}

void PairingCodePanel::confirmCopy()
{
    showSnackBar(this, currentTexts().deviceCodeCopiedHint());
}
