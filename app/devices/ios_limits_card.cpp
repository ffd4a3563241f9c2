#include "app/devices/ios_limits_card.h"

#include "app/devices/device_widgets.h"
#include "app/l10n/current_catalogue.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QVBoxLayout>

IosLimitsCard::IosLimitsCard(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("iosLimitsCard"));
    setStyleSheet(QStringLiteral("#iosLimitsCard { background: palette(base); border: 1px solid #D9DEE3; border-radius: 14px; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *heading = new TappableFrame(this);
    heading->setObjectName(QStringLiteral("iosLimits.heading"));
    auto *row = new QHBoxLayout(heading);
    row->setContentsMargins(14, 12, 14, 12);
    row->addWidget(new QLabel(QStringLiteral("ⓘ"), heading), 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    auto *title = new QLabel(iosLimitsText(QStringLiteral("title")), heading);
    title->setStyleSheet(QStringLiteral("font-weight: 600;"));
    titles->addWidget(title);
    auto *sub = new QLabel(iosLimitsText(QStringLiteral("sub")), heading);
    sub->setStyleSheet(QStringLiteral("color: #5F6B73;"));
    titles->addWidget(sub);
    row->addLayout(titles, 1);
    column->addWidget(heading);

    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("iosLimits.body"));
    auto *list = new QVBoxLayout(m_body);
    list->setContentsMargins(16, 0, 16, 14);
    auto group = [&](const QString &word, int count, const QString &mark, const QString &colour) {
        auto *label = new QLabel(iosLimitsText(word), m_body);
        label->setStyleSheet(QStringLiteral("font-weight: bold; margin-top: 10px; margin-bottom: 4px;"));
        list->addWidget(label);
        for (int i = 1; i <= count; ++i) {
            const QString key = word + QString::number(i);
            auto *line = new QHBoxLayout;
            auto *lead = new QLabel(mark.isEmpty() ? QString::number(i) + QLatin1Char('.') : mark, m_body);
            lead->setFixedWidth(22);
            lead->setStyleSheet(mark.isEmpty() ? QStringLiteral("font-weight: bold; color: #0E6B5C;")
                                               : QStringLiteral("color: %1;").arg(colour));
            line->addWidget(lead, 0, Qt::AlignTop);
            auto *text = new QLabel(iosLimitsText(key), m_body);
            text->setObjectName(QStringLiteral("iosLimits.") + key);
            text->setWordWrap(true);
            text->setStyleSheet(QStringLiteral("color: #5F6B73; font-size: 13.5px;"));
            line->addWidget(text, 1);
            list->addLayout(line);
        }
    };
    group(QStringLiteral("setup"), 5, QString(), QString());
    group(QStringLiteral("works"), 3, QStringLiteral("✔"), QStringLiteral("#1E8C55"));
    group(QStringLiteral("no"), 4, QStringLiteral("✖"), QStringLiteral("#C0392B"));
    column->addWidget(m_body);
    m_body->hide();
    connect(heading, &TappableFrame::tapped, this, [this] { setOpen(!isOpen()); });
}

bool IosLimitsCard::isOpen() const
{
    return !m_body->isHidden();
}

void IosLimitsCard::setOpen(bool open)
{
    m_body->setVisible(open);
}
