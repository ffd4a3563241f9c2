#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

// The suggested names of the catalogue's comma-separated list: pieces
// trimmed, empty ones dropped, in order.
QStringList nameSuggestions(const QString &commaSeparated);

// One compact chip per suggested name, wrapping; a press hands its text
// to onPick.
class NameSuggestionChips : public QWidget
{
    Q_OBJECT
public:
    explicit NameSuggestionChips(std::function<void(const QString &)> onPick, QWidget *parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Places the chips in rows of the width; yields the height used.
    int arrange(int width, bool move) const;
};
