#pragma once

#include <QWidget>

// A thin usage bar: the theme's muted track, filled from the leading edge
// to value / maximum in teal (red for a blocked entry), both with round
// ends. It paints two rounded rectangles, where a styled progress bar
// goes through the style for its groove and chunk on every paint; the
// usage lists hold one per row.
class UsageBar : public QWidget {
    Q_OBJECT
public:
    enum class Tone { usage, blocked };

    explicit UsageBar(QWidget *parent = nullptr);

    int value() const { return m_value; }
    int maximum() const { return m_maximum; }
    Tone tone() const { return m_tone; }
    // The maximum is at least 1; the value is kept within 0 and it.
    void setRange(int maximum);
    void setValue(int value);
    void setTone(Tone tone);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_value = 0;
    int m_maximum = 100;
    Tone m_tone = Tone::usage;
};
