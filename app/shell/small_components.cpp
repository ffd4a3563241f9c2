#include "app/shell/small_components.h"

#include "app/l10n/current_catalogue.h"
#include "app/shell/app_icon.h"
#include "app/shell/app_theme.h"
#include "app/shell/language_button.h"
#include "app/shell/snack_bar.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

#include <exception>

SectionHeader::SectionHeader(const QString &title, QWidget *parent)
    : QLabel(title, parent)
{
    setObjectName(QStringLiteral("sectionHeader"));
    QFont font = currentTheme().heading3;
    font.setPixelSize(16);
    font.setWeight(QFont::Bold);
    setFont(font);
    setContentsMargins(4, 20, 4, 8);
    setAlignment(leadingTextAlignment());
}

LetterAvatar::LetterAvatar(const QString &name, int size, QWidget *parent)
    : QWidget(parent)
    , m_name(name)
    , m_size(size)
{
    setObjectName(QStringLiteral("letterAvatar"));
    setFixedSize(size, size);
    setAccessibleName(name);
}

QString LetterAvatar::letterOf(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("?");
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    const qsizetype end = graphemes.toNextBoundary();
    return name.left(end > 0 ? end : 1).toUpper();
}

int LetterAvatar::colorIndexOf(const QString &name)
{
    return name.isEmpty() ? 0 : name.at(0).unicode() % 5;
}

QColor LetterAvatar::paletteColor(int index)
{
    static const QRgb palette[] = {0xD9653B, 0x1C8C77, 0x8A56C2, 0x2F7FC1, 0xE3A93C};
    return QColor(palette[index % 5]);
}

void LetterAvatar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(paletteColor(colorIndexOf(m_name)));
    const qreal radius = 0.36 * m_size;
    painter.drawRoundedRect(QRectF(0, 0, m_size, m_size), radius, radius);
    QFont font = currentTheme().body;
    font.setPixelSize(std::max(1, int(0.45 * m_size)));
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, 0, m_size, m_size), Qt::AlignCenter, letterOf(m_name));
}

RetryMessage::RetryMessage(const QString &message, std::function<void()> onRetry, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("retryMessage"));
    const AppTheme &theme = currentTheme();
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    layout->addStretch(1);
    auto *icon = new QLabel(this);
    icon->setPixmap(appIcon(AppIconName::cloudOff, theme.secondaryText).pixmap(QSize(48, 48), devicePixelRatioF()));
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    auto *text = new QLabel(message, this);
    text->setObjectName(QStringLiteral("retryText"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    auto *retry = new QPushButton(currentTexts().commonTryAgain(), this);
    retry->setObjectName(QStringLiteral("retryButton"));
    retry->setProperty("kind", "filled");
    connect(retry, &QPushButton::clicked, this, [onRetry] {
        if (onRetry)
            onRetry();
    });
    layout->addWidget(retry, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

SheetFrame::SheetFrame(QWidget *content, bool showLanguageButton, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("sheetFrame"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (showLanguageButton) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(16, 8, 16, 0);
        row->addStretch(1);
        row->addWidget(new LanguageButton(this));
        layout->addLayout(row);
    }
    layout->addWidget(content, 1);
}

QFrame *infoCard(const QString &title, const QString &body, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(QStringLiteral("infoCard"));
    card->setProperty("kind", "card");
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(8);
    auto *titleLabel = new QLabel(title, card);
    titleLabel->setObjectName(QStringLiteral("infoCardTitle"));
    titleLabel->setFont(currentTheme().heading3);
    titleLabel->setWordWrap(true);
    layout->addWidget(titleLabel);
    auto *bodyLabel = new QLabel(body, card);
    bodyLabel->setObjectName(QStringLiteral("infoCardBody"));
    bodyLabel->setWordWrap(true);
    layout->addWidget(bodyLabel);
    return card;
}

QToolButton *copyValueChip(const QString &value, const QString &copiedText, QWidget *parent)
{
    auto *chip = new QToolButton(parent);
    chip->setObjectName(QStringLiteral("copyValueChip"));
    chip->setProperty("kind", "chip");
    chip->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    chip->setIcon(appIcon(AppIconName::copy, currentTheme().text));
    chip->setText(value);
    chip->setFont(currentTheme().body);
    QObject::connect(chip, &QToolButton::clicked, chip, [chip, value, copiedText] {
        QGuiApplication::clipboard()->setText(value);
        showSnackBar(chip, copiedText + QStringLiteral(": ") + value, 4000);
    });
    return chip;
}

BusyActionButton::BusyActionButton(const QString &label, std::function<QCoro::Task<void>()> action, QWidget *parent)
    : QWidget(parent)
    , m_action(std::move(action))
{
    setObjectName(QStringLiteral("busyActionButton"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_button = new QPushButton(label, this);
    m_button->setObjectName(QStringLiteral("busyActionLabel"));
    m_button->setProperty("kind", "text");
    auto *bar = new QProgressBar(this);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(24, 4);
    m_indicator = bar;
    m_indicator->setObjectName(QStringLiteral("busyIndicator"));
    m_indicator->hide();
    layout->addWidget(m_button);
    layout->addWidget(m_indicator, 0, Qt::AlignCenter);
    connect(m_button, &QPushButton::clicked, this, [this] { run(); });
}

void BusyActionButton::setBusy(bool busy)
{
    m_busy = busy;
    m_button->setVisible(!busy);
    m_indicator->setVisible(busy);
}

QCoro::Task<void> BusyActionButton::run()
{
    if (m_busy || !m_action)
        co_return;
    setBusy(true);
    QPointer<BusyActionButton> self(this);
    QString failure;
    bool failedRun = false;
    try {
        co_await m_action();
    } catch (const std::exception &e) {
        failedRun = true;
        failure = QString::fromUtf8(e.what());
    }
    // The button may have gone with its screen while the action ran.
    if (!self)
        co_return;
    setBusy(false);
    if (failedRun)
        Q_EMIT failed(failure);
}
