#pragma once

#include <QAbstractButton>
#include <QColor>

#include <functional>
#include <optional>

// A round control under the camera picture: a glyph in a filled circle
// with its label below, 88 wide; the whole area takes the click. Without
// an action it is disabled: the label dims and clicks do nothing.
class CameraControlButton : public QAbstractButton {
    Q_OBJECT
public:
    CameraControlButton(const QString &icon, const QString &label, QWidget *parent = nullptr);

    // None disables the button.
    void setAction(std::function<void()> onPressed);
    // None: white at 20 %.
    void setFill(std::optional<QColor> colour);
    void setIcon(const QString &icon);
    void setLabel(const QString &label);
    QString label() const { return text(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect labelRect() const;

    QString m_icon;
    std::optional<QColor> m_fill;
    std::function<void()> m_action;
};
