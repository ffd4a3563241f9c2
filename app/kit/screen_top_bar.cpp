#include "app/kit/screen_top_bar.h"

#include "app/kit/app_icon.h"
#include "app/kit/app_theme.h"
#include "app/kit/screen.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

ScreenTopBar::ScreenTopBar(Screen *screen, const QString &title, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("topBar"));
    const AppTheme &theme = currentTheme();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 16, 8);
    layout->setSpacing(8);

    auto *back = new QToolButton(this);
    back->setObjectName(QStringLiteral("backButton"));
    const bool dialog = screen->presentation() != Screen::Presentation::page;
    QIcon icon = appIcon(dialog ? AppIconName::close : AppIconName::back, theme.text);
    if (!dialog && QApplication::layoutDirection() == Qt::RightToLeft)
        icon = QIcon(icon.pixmap(QSize(24, 24), devicePixelRatioF()).transformed(QTransform().scale(-1, 1)));
    back->setIcon(icon);
    back->setIconSize(QSize(24, 24));
    back->setFixedSize(44, 44);
    back->setAccessibleName(dialog ? QApplication::translate("QPlatformTheme", "Close")
                                   : QApplication::translate("QShortcut", "Back"));
    connect(back, &QToolButton::clicked, screen, [screen] { screen->goBack(); });
    layout->addWidget(back);

    auto *label = new QLabel(title, this);
    label->setObjectName(QStringLiteral("topBarTitle"));
    label->setFont(theme.topBarTitle);
    label->setAlignment(leadingTextAlignment());
    layout->addWidget(label, 1);
}
