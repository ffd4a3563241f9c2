#include "app/account/google_sign_in_button.h"

#include "app/kit/app_theme.h"

#include <QConicalGradient>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

GoogleMark::GoogleMark(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("googleMark"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(sizeHint());
}

QSize GoogleMark::sizeHint() const
{
    return {24, 28};
}

void GoogleMark::paintEvent(QPaintEvent *)
{
    const QFont font = appFont(TextStyle::googleGlyph, currentTheme().body);
    QPainterPath glyph;
    const QFontMetricsF metrics(font);
    const QRectF box = metrics.boundingRect(QStringLiteral("G"));
    glyph.addText((width() - box.width()) / 2 - box.left(), (height() - box.height()) / 2 - box.top(), font,
                  QStringLiteral("G"));
    // The gradient is the glyph's only colour: red, yellow, green, blue, red.
    QConicalGradient sweep(glyph.boundingRect().center(), 0);
    const QList<QColor> &colours = currentTheme().googleMarkColours;
    for (int i = 0; i < colours.size(); ++i)
        sweep.setColorAt(qreal(i) / (colours.size() - 1), colours.at(i));
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(glyph, sweep);
}

GoogleSignInButton::GoogleSignInButton(std::function<void()> onPressed, const QString &label, QWidget *parent)
    : QPushButton(parent)
{
    setObjectName(QStringLiteral("googleSignInButton"));
    setFixedHeight(52);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setEnabled(bool(onPressed));
    setAccessibleName(label);
    setStyleRole(this, QStringLiteral("google"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(10);
    row->addStretch(1);
    row->addWidget(new GoogleMark(this));
    auto *text = new QLabel(label, this);
    text->setObjectName(QStringLiteral("googleSignInLabel"));
    text->setFont(appFont(TextStyle::semibold, currentTheme().body));
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(text);
    row->addStretch(1);
    if (onPressed)
        connect(this, &QPushButton::clicked, this, [onPressed] { onPressed(); });
}
