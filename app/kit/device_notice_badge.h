#pragma once

#include <QWidget>

// A dark badge with a white lock and the given text, as wide as the text
// needs: laid over a device's picture when its screen is off or locked.
class DeviceNoticeBadge : public QWidget {
    Q_OBJECT
public:
    explicit DeviceNoticeBadge(const QString &text, QWidget *parent = nullptr);
    QString text() const { return m_text; }
    void setText(const QString &text);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont textFont() const;
    QString m_text;
};
