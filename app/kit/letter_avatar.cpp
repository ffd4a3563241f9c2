#include "app/kit/letter_avatar.h"

#include "app/kit/app_theme.h"
#include <QPainter>
#include <QTextBoundaryFinder>

LetterAvatar::LetterAvatar(const QString &name, int size, QWidget *parent)
    : LetterAvatar(name, size, Shape::roundedSquare, parent)
{
}

LetterAvatar::LetterAvatar(const QString &name, int size, Shape shape, QWidget *parent)
    : QWidget(parent)
    , m_name(name)
    , m_size(size)
    , m_shape(shape)
{
    setObjectName(QStringLiteral("letterAvatar"));
    setFixedSize(size, size);
    setAccessibleName(name);
}

void LetterAvatar::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    setAccessibleName(name);
    update();
}

QString LetterAvatar::letterOf(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("?");
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    const qsizetype end = graphemes.toNextBoundary();
    return name.left(end > 0 ? end : 1).toUpper();
}

int LetterAvatar::colorIndexOf(const QString &name)
{
    return name.isEmpty() ? 0 : name.at(0).unicode() % 5;
}

QColor LetterAvatar::paletteColor(int index)
{
    const QList<QColor> &palette = currentTheme().avatarPalette;
    return palette.at(index % palette.size());
}

void LetterAvatar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(paletteColor(colorIndexOf(m_name)));
    const qreal radius = m_shape == Shape::circle ? 0.5 * m_size : 0.36 * m_size;
    painter.drawRoundedRect(QRectF(0, 0, m_size, m_size), radius, radius);
    QFont font = appFont(TextStyle::strong, currentTheme().body);
    font.setPixelSize(std::max(1, int(0.45 * m_size)));
    painter.setFont(font);
    painter.setPen(currentTheme().onTint);
    painter.drawText(QRectF(0, 0, m_size, m_size), Qt::AlignCenter, letterOf(m_name));
}
