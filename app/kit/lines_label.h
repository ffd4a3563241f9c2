#pragma once

#include <QFont>
#include <QLabel>
#include <QList>
#include <QMargins>
#include <QString>

#include <memory>

// The text as wrapped at `width` in `font`, cut after `maxLines` lines,
// the last ending in an ellipsis when something was left out.
QString textInLines(const QString &text, const QFont &font, int width, int maxLines);

// Plain word-wrapped text kept to at most `maxLines` lines at its width
// (none: no limit), the last cut with an ellipsis; the whole text stays
// fullText() and is the tool tip while it is cut.
class LinesLabel : public QLabel {
    Q_OBJECT
public:
    LinesLabel(const QString &text, int maxLines, QWidget *parent = nullptr);

    void setFullText(const QString &text);
    const QString &fullText() const { return m_full; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString shownAt(int width) const;
    void fit();

    QString m_full;
    int m_maxLines;
    // Heights worked out for a few widths, kept while the text, font and
    // margins stay (layouts ask the same widths again and again); the
    // label they are measured with, made once.
    struct Measured {
        int width;
        int height;
    };
    mutable QList<Measured> m_heights;
    mutable QString m_heightsText;
    mutable QFont m_heightsFont;
    mutable QMargins m_heightsMargins;
    mutable std::unique_ptr<QLabel> m_probe;
};
