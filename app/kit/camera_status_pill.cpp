/*
 * Shows an icon and a text label in a row over a rounded background it paints itself. Text,
 * boldness and width limit all lead to fitText(), which sets the label's minimum width from its
 * one-line width. The colour affects painting only, so a change of it needs no new fit.
 */
#include "app/kit/camera_status_pill.h"

#include "app/kit/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

CameraStatusPill::CameraStatusPill(const QString &icon, const QString &text, const QColor &colour, QWidget *parent)
    : QWidget(parent), m_icon(new QLabel(icon, this)), m_text(new QLabel(text, this)), m_colour(colour)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(6);
    setStyleRole(m_icon, QStringLiteral("onTint"));
    setStyleRole(m_text, QStringLiteral("onTint caption"));
    m_icon->setFont(appFont(TextStyle::pillGlyph, font()));
    m_text->setFont(appFont(TextStyle::caption, font()));
    m_text->setWordWrap(true);
    m_text->setObjectName(QStringLiteral("cameraPill.text"));
    row->addWidget(m_icon, 0, Qt::AlignTop);
    row->addWidget(m_text, 1);
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    // Comes after the fonts are set, because fitText() measures with them.
    setWidthLimit(600);
}

void CameraStatusPill::setText(const QString &text)
{
    if (m_text->text() != text) {
        m_text->setText(text);
        fitText();
    }
}

// The text on one line when it fits the limit, wrapped inside it otherwise.
void CameraStatusPill::fitText()
{
    // What the margins, the spacing and the icon leave for the text: with a limit of 600 and an
    // icon 20 wide, 600 - 24 - 6 - 20 = 550.
    const int room = maximumWidth() - 12 * 2 - 6 - m_icon->sizeHint().width();
    // With 550 of room, a text 100 wide gets 102 and one 700 wide gets 550 and wraps. The lower
    // bound of 0 covers an icon wider than a small limit allows.
    m_text->setMinimumWidth(qMax(0, qMin(m_text->fontMetrics().horizontalAdvance(m_text->text()) + 2, room)));
}

QString CameraStatusPill::text() const
{
    return m_text->text();
}

void CameraStatusPill::setColour(const QColor &colour)
{
    if (colour == m_colour)
        return;
    m_colour = colour;
    update();
}

void CameraStatusPill::setStrong(bool on)
{
    m_text->setFont(appFont(on ? TextStyle::captionStrong : TextStyle::caption, font()));
    // Bold glyphs have other widths, so the old minimum no longer fits.
    fitText();
}

void CameraStatusPill::setWidthLimit(int width)
{
    setMaximumWidth(qMax(60, width));
    fitText();
}

void CameraStatusPill::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 20, 20);
    p.fillPath(path, m_colour);
}
