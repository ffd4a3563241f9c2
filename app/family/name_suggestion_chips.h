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

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};
