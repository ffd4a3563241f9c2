#include "app/account/product_logo.h"

#include "app/kit/app_logo.h"

#include <QVBoxLayout>

QWidget *createLoadingPage(QWidget *parent)
{
    auto *page = new QWidget(parent);
    page->setObjectName(QStringLiteral("signInLoading"));
    auto *layout = new QVBoxLayout(page);
    layout->addStretch(1);
    layout->addWidget(appLogo(72, page), 0, Qt::AlignCenter);
    layout->addStretch(1);
    return page;
}
