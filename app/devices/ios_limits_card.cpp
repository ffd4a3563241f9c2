/*
 * Builds a heading and a body of three text groups once, in the constructor, and starts with the
 * body hidden. A tap on the heading flips it through isOpen() and setOpen(). The body's own hidden
 * flag is the only record of that state, so there is no second value to keep in step.
 */
#include "app/devices/ios_limits_card.h"
#include "app/kit/text_label.h"

#include "app/devices/device_widgets.h"
#include "app/l10n/current_catalogue.h"
#include "app/kit/app_theme.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QVBoxLayout>

IosLimitsCard::IosLimitsCard(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("iosLimitsCard"));
    setStyleRole(this, QStringLiteral("panel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *heading = new TappableFrame(this);
    heading->setObjectName(QStringLiteral("iosLimits.heading"));
    auto *row = new QHBoxLayout(heading);
    row->setContentsMargins(14, 12, 14, 12);
    row->addWidget(new TextLabel(QStringLiteral("ⓘ"), heading), 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    auto *title = new TextLabel(iosLimitsText(QStringLiteral("title")), heading);
    setStyleRole(title, QStringLiteral("semibold"));
    titles->addWidget(title);
    auto *sub = new TextLabel(iosLimitsText(QStringLiteral("sub")), heading);
    setStyleRole(sub, QStringLiteral("muted"));
    titles->addWidget(sub);
    row->addLayout(titles, 1);
    column->addWidget(heading);

    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("iosLimits.body"));
    auto *list = new QVBoxLayout(m_body);
    list->setContentsMargins(16, 0, 16, 14);
    // Adds a group title and its rows, with text keys made from the word and a number from 1:
    // "works" with 3 reads "works", then "works1" to "works3". An empty mark numbers the rows
    // "1.", "2." and so on in the brand style, and the colour is then not used.
    auto group = [&](const QString &word, int count, const QString &mark, const QString &colour) {
        auto *label = new TextLabel(iosLimitsText(word), m_body);
        setStyleRole(label, QStringLiteral("bold spaced"));
        list->addWidget(label);
        for (int i = 1; i <= count; ++i) {
            const QString key = word + QString::number(i);
            auto *line = new QHBoxLayout;
            auto *lead = new TextLabel(mark.isEmpty() ? QString::number(i) + QLatin1Char('.') : mark, m_body);
            // One fixed width for numbers and marks keeps the row texts aligned with each other.
            lead->setFixedWidth(22);
            setStyleRole(lead, mark.isEmpty() ? QStringLiteral("bold brand") : colour);
            line->addWidget(lead, 0, Qt::AlignTop);
            auto *text = new TextLabel(iosLimitsText(key), m_body);
            text->setObjectName(QStringLiteral("iosLimits.") + key);
            text->setWordWrap(true);
            setStyleRole(text, QStringLiteral("muted detail"));
            line->addWidget(text, 1);
            list->addLayout(line);
        }
    };
    // The counts decide which keys are asked for, so a text added to a group shows up only once
    // its count is raised.
    group(QStringLiteral("setup"), 5, QString(), QString());
    group(QStringLiteral("works"), 3, QStringLiteral("✔"), QStringLiteral("green"));
    group(QStringLiteral("no"), 4, QStringLiteral("✖"), QStringLiteral("red"));
    column->addWidget(m_body);
    m_body->hide();
    connect(heading, &TappableFrame::tapped, this, [this] { setOpen(!isOpen()); });
}

bool IosLimitsCard::isOpen() const
{
    // Asks for the hidden flag and not isVisible(), which is false for an open body too while the
    // card itself is not on screen.
    return !m_body->isHidden();
}

void IosLimitsCard::setOpen(bool open)
{
    m_body->setVisible(open);
}
