#include "app/family/family_page_parts.h"

#include "app/kit/app_theme.h"
#include "app/kit/screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

QToolButton *pageBarButton(const QString &glyph, const QString &tooltip, const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(glyph);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setAutoRaise(true);
    button->setMinimumSize(40, 40);
    button->setFont(appFont(TextStyle::headline, button->font()));
    return button;
}

PageBar pageBar(Screen *screen, const QString &title, QWidget *parent)
{
    PageBar b;
    b.bar = new QWidget(parent);
    b.bar->setObjectName(QStringLiteral("topBar"));
    b.row = new QHBoxLayout(b.bar);
    b.row->setContentsMargins(8, 8, 8, 8);
    QToolButton *back = pageBarButton(QStringLiteral("←"), QString(), QStringLiteral("backButton"), b.bar);
    QObject::connect(back, &QToolButton::clicked, screen, [screen] { screen->close(); });
    b.row->addWidget(back);
    b.title = new QLabel(title, b.bar);
    b.title->setObjectName(QStringLiteral("topBarTitle"));
    b.title->setFont(currentTheme().topBarTitle);
    b.title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    b.row->addWidget(b.title, 1);
    return b;
}

QWidget *progressPage(const QString &name, QWidget *parent)
{
    auto *page = new QWidget(parent);
    auto *column = new QVBoxLayout(page);
    auto *progress = new QProgressBar(page);
    progress->setObjectName(name);
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setMaximumWidth(160);
    column->addWidget(progress, 0, Qt::AlignCenter);
    return page;
}
