#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

// The ring around the remaining-time figure: a 112 by 112 box with the
// figure and its caption centred; a white track at 20 % and, from the top
// clockwise, an arc for the share of the day's time that is left: white
// from 0.15 on, amber below; a full arc when no share is given. Named
// "timeRing" unless the caller names it.
class TimeRing : public QWidget {
    Q_OBJECT
public:
    TimeRing(std::optional<double> fraction, QString centre, QString caption, QWidget *parent = nullptr);
    QSize sizeHint() const override { return {kBox, kBox}; }
    // Repaints only when something differs.
    void setValue(std::optional<double> fraction, const QString &centre, const QString &caption);

    // The share the arc covers (1 when none is given), and its colour.
    double shownFraction() const;
    QColor arcColour() const { return timeRingArcColour(m_fraction); }
    static QColor timeRingArcColour(std::optional<double> fraction);

    static constexpr int kBox = 112;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<double> m_fraction;
    QString m_centre;
    QString m_caption;
};

TimeRing *timeRing(std::optional<double> fraction, const QString &centre, const QString &caption, QWidget *parent = nullptr);
