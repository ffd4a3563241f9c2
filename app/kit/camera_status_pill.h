#pragma once

#include <QColor>
#include <QWidget>

class QLabel;

// A short status over the camera picture: a white glyph and white text on
// a rounded fill, only as wide as its content and never wider than the
// limit given (the text wraps instead).
class CameraStatusPill : public QWidget {
    Q_OBJECT
public:
    CameraStatusPill(const QString &icon, const QString &text, const QColor &colour, QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;
    void setColour(const QColor &colour);
    // Bold text (the child-microphone badge of the talk panel).
    void setStrong(bool on);
    // The widest the pill may be (the screen's width less 24).
    void setWidthLimit(int width);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void fitText();

    QLabel *m_icon;
    QLabel *m_text;
    QColor m_colour;
};
