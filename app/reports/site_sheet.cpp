#include "app/reports/site_sheet.h"

#include "app/l10n/list_text.h"
#include "app/kit/app_theme.h"
#include "app/kit/formatting.h"
#include "app/l10n/current_catalogue.h"
#include "app/reports/site_blocking.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

SiteSheet::SiteSheet(SiteUsage site, bool offerBlock, std::function<void(const QString &)> onBlock, QWidget *parent)
    : Screen(parent), m_site(std::move(site)), m_offerBlock(offerBlock), m_onBlock(std::move(onBlock))
{
    setObjectName(QStringLiteral("siteSheet"));
    setPresentation(Presentation::sheet);
}

void SiteSheet::setupContent()
{
    const auto &s = currentCatalogue();
    auto *column = new QVBoxLayout(body());
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(8);
    auto *title = new QLabel(m_site.name, body());
    title->setObjectName(QStringLiteral("siteSheet.title"));
    setStyleRole(title, QStringLiteral("sheetTitleLarge"));
    column->addWidget(title);
    const QList<VisitSession> sessions = visitSessions(m_site);
    for (int i = 0; i < sessions.size(); ++i) {
        const auto [start, end] = sessions.at(i);
        auto *line = new QHBoxLayout;
        line->addWidget(new QLabel(QStringLiteral("🕒"), body()));
        auto *when = new QLabel(start == end ? formatTimeOfDay(start)
                                             : formatTimeOfDay(start) + QStringLiteral(" – ") + formatTimeOfDay(end + 5),
                                body());
        when->setObjectName(QStringLiteral("siteSheet.session%1").arg(i));
        line->addWidget(when, 1);
        if (start != end) {
            auto *length = new QLabel(formatShortDuration(end + 5 - start), body());
            length->setObjectName(QStringLiteral("siteSheet.session%1.duration").arg(i));
            setStyleRole(length, QStringLiteral("muted"));
            line->addWidget(length);
        }
        column->addLayout(line);
    }
    if (m_site.times.isEmpty()) {
        auto *count = new QLabel(s.reportVisitCount(m_site.total), body());
        count->setObjectName(QStringLiteral("siteSheet.count"));
        column->addWidget(count);
    }
    if (m_site.members.size() > 1) {
        auto *members = new QLabel(joinedList(m_site.members), body());
        members->setObjectName(QStringLiteral("siteSheet.members"));
        setStyleRole(members, QStringLiteral("muted caption"));
        members->setWordWrap(true);
        column->addWidget(members);
    }
    if (m_offerBlock) {
        auto *block = new QPushButton(QStringLiteral("⛔  ") + s.reportBlockSite(m_site.name), body());
        block->setObjectName(QStringLiteral("siteSheet.block"));
        setStyleRole(block, QStringLiteral("danger"));
        connect(block, &QPushButton::clicked, this, [this] {
            const QString site = m_site.name;
            auto onBlock = m_onBlock;
            close();
            if (onBlock)
                onBlock(site);
        });
        column->addWidget(block);
    }
    column->addStretch(1);
}
