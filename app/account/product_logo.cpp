#include "app/account/product_logo.h"

#include "app/kit/app_theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

ProductLogo::ProductLogo(int size, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("productLogo"));
    setFixedSize(size, size);
}

void ProductLogo::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = width();
    painter.setPen(Qt::NoPen);
    painter.setBrush(currentTheme().brand);
    painter.drawRoundedRect(QRectF(0, 0, s, s), s * 0.24, s * 0.24);
    // A shield with a rising sun inside.
    QPainterPath shield;
    shield.moveTo(s * 0.5, s * 0.18);
    shield.lineTo(s * 0.78, s * 0.28);
    shield.cubicTo(s * 0.78, s * 0.58, s * 0.66, s * 0.74, s * 0.5, s * 0.84);
    shield.cubicTo(s * 0.34, s * 0.74, s * 0.22, s * 0.58, s * 0.22, s * 0.28);
    shield.closeSubpath();
    painter.setBrush(currentTheme().onTint);
    painter.drawPath(shield);
    painter.setBrush(currentTheme().brand);
    painter.drawEllipse(QPointF(s * 0.5, s * 0.5), s * 0.11, s * 0.11);
}

QWidget *createLoadingPage(QWidget *parent)
{
    auto *page = new QWidget(parent);
    page->setObjectName(QStringLiteral("signInLoading"));
    auto *layout = new QVBoxLayout(page);
    layout->addStretch(1);
    layout->addWidget(new ProductLogo(72, page), 0, Qt::AlignCenter);
    layout->addStretch(1);
    return page;
}
