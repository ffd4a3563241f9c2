/*
 * Draws a ring gauge with two centred texts. The constructor and setValue only store the fraction
 * and the texts; paintEvent works out arc, colours and fonts from them and the current theme each
 * time. A missing fraction counts as 1, for the arc and its colour alike.
 */
#include "app/kit/time_ring.h"

#include "app/kit/app_theme.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr double kLowShare = 0.15;
constexpr int kInset = 8;
constexpr int kStroke = 10;

} // namespace

TimeRing::TimeRing(std::optional<double> fraction, QString centre, QString caption, QWidget *parent)
    : QWidget(parent), m_fraction(fraction), m_centre(std::move(centre)), m_caption(std::move(caption))
{
    setObjectName(QStringLiteral("timeRing"));
    setFixedSize(kBox, kBox);
}

void TimeRing::setValue(std::optional<double> fraction, const QString &centre, const QString &caption)
{
    if (m_fraction == fraction && m_centre == centre && m_caption == caption)
        return;
    m_fraction = fraction;
    m_centre = centre;
    m_caption = caption;
    update();
}

double TimeRing::shownFraction() const
{
    return std::clamp(m_fraction.value_or(1.0), 0.0, 1.0);
}

QColor TimeRing::timeRingArcColour(std::optional<double> fraction)
{
    // The comparison is strict: exactly 0.15 still gets the normal colour.
    return fraction.value_or(1.0) < kLowShare ? currentTheme().timeLow : currentTheme().onTint;
}

void TimeRing::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on this rectangle, so its 10 units reach 5 outwards and stay 3 inside the
    // box.
    const QRectF r = QRectF(rect()).adjusted(kInset, kInset, -kInset, -kInset);
    const QColor onTint = currentTheme().onTint;
    QColor track = onTint;
    track.setAlphaF(0.2);
    p.setPen(QPen(track, kStroke));
    p.drawEllipse(r);
    const double share = shownFraction();
    if (share > 0) {
        p.setPen(QPen(arcColour(), kStroke, Qt::SolidLine, share >= 1.0 ? Qt::FlatCap : Qt::RoundCap));
        // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock. 90 * 16 is
        // therefore the top and a negative span runs clockwise: a share of 0.25 gives -1440, a
        // quarter turn.
        p.drawArc(r, 90 * 16, -int(share * 360 * 16));
    }
    p.setPen(onTint);
    p.setFont(appFont(TextStyle::gaugeValue, font()));
    p.drawText(QRectF(r.left(), r.top() + 18, r.width(), 36), Qt::AlignCenter, m_centre);
    p.setFont(appFont(TextStyle::cardDetail, font()));
    p.drawText(QRectF(r.left(), r.top() + 54, r.width(), 20), Qt::AlignCenter, m_caption);
}

TimeRing *timeRing(std::optional<double> fraction, const QString &centre, const QString &caption, QWidget *parent)
{
    return new TimeRing(fraction, centre, caption, parent);
}
