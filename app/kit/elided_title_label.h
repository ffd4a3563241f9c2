#pragma once

#include <QLabel>

// A one-line label that shows its whole text when there is room and ends it
// with "…" when there is not, again at every width it is given. Its
// preferred width is the whole text's; it can shrink to a few letters. The
// whole text is its tool tip while it is cut.
class ElidedTitleLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedTitleLabel(QWidget *parent = nullptr);
    explicit ElidedTitleLabel(const QString &text, QWidget *parent = nullptr);

    void setFullText(const QString &text);
    const QString &fullText() const { return m_fullText; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void elide();
    QString m_fullText;
};
