#pragma once

#include "app/kit/screen.h"
#include "app/service/usage_sites.h"

#include <functional>

// A site of the web history in a sheet: its name, one line per visit
// session, its hosts, and a button that blocks it unless the block list
// already holds exactly its name. Names: "siteSheet.title",
// "siteSheet.session<i>", "siteSheet.count", "siteSheet.members",
// "siteSheet.block".
class SiteSheet : public Screen {
    Q_OBJECT
public:
    SiteSheet(SiteUsage site, bool offerBlock, std::function<void(const QString &)> onBlock, QWidget *parent = nullptr);

protected:
    void setupContent() override;

private:
    SiteUsage m_site;
    bool m_offerBlock;
    std::function<void(const QString &)> m_onBlock;
};
