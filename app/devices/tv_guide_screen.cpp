/*
 * Shows a scrolling guide for locking apps and setting DNS on a TV, with texts for one of two
 * makers. The chosen maker lives in m_maker and is appended to the text keys, so one layout serves
 * both. Picking the other maker changes that field and schedules a rebuild, which runs
 * setupContent again with the new keys. The DNS addresses come from tvGuideDnsAddresses and do not
 * depend on the maker.
 */
#include "app/devices/tv_guide_screen.h"

#include "app/devices/tv_screen_text.h"
#include "app/kit/app_theme.h"
#include "app/kit/copy_value_chip.h"
#include "app/kit/dialog_layout.h"
#include "app/kit/vertical_scroll_area.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

QStringList tvGuideDnsAddresses()
{
    return {QStringLiteral("185.228.168.168"), QStringLiteral("185.228.169.168")};
}

TvGuideScreen::TvGuideScreen(QString maker, QWidget *parent)
    : Screen(parent)
    , m_maker(maker == u"lg" ? QStringLiteral("lg") : QStringLiteral("samsung"))
{
    setObjectName(QStringLiteral("tvGuideScreen"));
}

void TvGuideScreen::setupContent()
{
    const AppTheme &theme = currentTheme();
    auto *page = new QVBoxLayout(body());
    page->setContentsMargins(0, 16, 0, 0);
    auto *title = new QLabel(tvScreenText(QStringLiteral("guideTitle")), body());
    title->setObjectName(QStringLiteral("screenTitle"));
    title->setFont(theme.heading2);
    title->setContentsMargins(16, 0, 16, 0);
    page->addWidget(title);
    // The title stays outside this widget, so it remains in view while the cards scroll.
    auto *content = new QWidget;
    page->addWidget(verticalScrollArea(content, body()), 1);
    auto *outer = new QVBoxLayout(content);
    outer->setContentsMargins(16, 8, 16, 16);

    auto *segments = new QHBoxLayout;
    segments->setSpacing(0);
    // A button group is exclusive by default, so checking one maker unchecks the other.
    auto *group = new QButtonGroup(content);
    for (const QString &m : {QStringLiteral("samsung"), QStringLiteral("lg")}) {
        const QString label = (m == m_maker ? QStringLiteral("✓  ") : QString()) + tvScreenText(m);
        QPushButton *segment = m == m_maker ? filledButton(label, QStringLiteral("maker:") + m, content)
                                            : textButton(label, QStringLiteral("maker:") + m, content);
        segment->setCheckable(true);
        segment->setChecked(m == m_maker);
        group->addButton(segment);
        // The maker is captured by value, since the loop variable is gone by the time of the
        // click. The tick, the button style and the maker's texts are chosen during the build, so
        // the new choice needs a rebuild to show.
        connect(segment, &QPushButton::clicked, this, [this, m] {
            m_maker = m;
            scheduleRebuild();
        });
        segments->addWidget(segment);
    }
    outer->addLayout(segments);

    // Adds a wrapped label and returns it for further styling. The object name defaults to the
    // text key; maker-dependent texts pass a fixed name, so "guidePin" finds the label whichever
    // maker is chosen.
    auto text = [&](QWidget *parent, QVBoxLayout *column, const QString &key, const QString &name = {}) {
        auto *label = new QLabel(tvScreenText(key), parent);
        label->setObjectName(name.isEmpty() ? key : name);
        label->setWordWrap(true);
        column->addWidget(label);
        return label;
    };
    // Creates a titled frame and appends it to the page at once, so the order of the calls below
    // is the order on screen. The caller fills the returned column and uses the frame as parent
    // for what goes into it.
    auto card = [&](const QString &titleKey) {
        auto *frame = new QFrame(content);
        frame->setFrameShape(QFrame::StyledPanel);
        auto *column = new QVBoxLayout(frame);
        column->setContentsMargins(16, 16, 16, 16);
        text(frame, column, titleKey)->setFont(theme.heading3);
        column->addSpacing(8);
        outer->addSpacing(12);
        outer->addWidget(frame);
        return std::make_pair(frame, column);
    };
    outer->addSpacing(12);
    text(content, outer, QStringLiteral("g.intro"));
    {
        auto [frame, column] = card(QStringLiteral("g.pin"));
        // With "lg" chosen the key becomes "g.pin.lg".
        text(frame, column, QStringLiteral("g.pin.") + m_maker, QStringLiteral("guidePin"));
    }
    {
        auto [frame, column] = card(QStringLiteral("g.lock"));
        text(frame, column, QStringLiteral("g.lock.") + m_maker, QStringLiteral("guideLock"));
    }
    {
        auto [frame, column] = card(QStringLiteral("g.dns"));
        text(frame, column, QStringLiteral("g.dns.body"));
        column->addSpacing(8);
        auto *chips = new QHBoxLayout;
        chips->setSpacing(8);
        // The chips follow the order of the list, and the address is part of the object name, so
        // the entries must differ for the names to stay unique.
        for (const QString &address : tvGuideDnsAddresses()) {
            QToolButton *chip = copyValueChip(address, tvScreenText(QStringLiteral("copied")), frame);
            chip->setObjectName(QStringLiteral("dns:") + address);
            chips->addWidget(chip);
        }
        chips->addStretch();
        column->addLayout(chips);
        column->addSpacing(8);
        text(frame, column, QStringLiteral("g.dns.") + m_maker, QStringLiteral("guideDns"));
        column->addSpacing(8);
        text(frame, column, QStringLiteral("g.router"))->setFont(appFont(TextStyle::semibold, theme.body));
    }
    outer->addSpacing(4);
    setStyleRole(text(content, outer, QStringLiteral("g.note")), QStringLiteral("secondary"));
    // Takes up spare height, so on a tall window the cards stay together at the top.
    outer->addStretch();
}
