#pragma once

#include <QWidget>

// A clock face to pick an hour (0..23: 1..12 on the outer ring, 13..23 and
// 00 on the inner one) or a minute (0..59, labelled every five). Pressing
// or dragging picks the value under the pointer; releasing after picking
// an hour reports hourPicked, so that the dialog can go on to the minutes.
class ClockDial : public QWidget
{
    Q_OBJECT
public:
    enum class Mode { hours, minutes };

    explicit ClockDial(QWidget *parent = nullptr);

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    int value() const { return m_mode == Mode::hours ? m_hour : m_minute; }
    void setTime(int hour, int minute);

    // The value a press at `point` picks in the current mode.
    int valueAt(QPointF point) const;
    // The centre of the label of `value` in the current mode.
    QPointF pointOf(int value) const;

    QSize sizeHint() const override { return {260, 260}; }

Q_SIGNALS:
    void hourChanged(int hour);
    void minuteChanged(int minute);
    void hourPicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void pick(QPointF point);
    QPointF centre() const;
    double radius() const;

    Mode m_mode = Mode::hours;
    int m_hour = 0;
    int m_minute = 0;
};
