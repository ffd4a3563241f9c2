#pragma once

#include <QString>

class QHBoxLayout;
class QLabel;
class QToolButton;
class QWidget;
class Screen;

// The pieces the family pages share.

// A glyph button of a page's bar.
QToolButton *pageBarButton(const QString &glyph, const QString &tooltip, const QString &name, QWidget *parent);

// The bar on top of a family page: the back arrow (closes the screen) and
// the title; the row takes further actions at its end.
struct PageBar {
    QWidget *bar = nullptr;
    QHBoxLayout *row = nullptr;
    QLabel *title = nullptr;
};
PageBar pageBar(Screen *screen, const QString &title, QWidget *parent);

// A centred progress mark of that object name, on a page of its own.
QWidget *progressPage(const QString &name, QWidget *parent);
