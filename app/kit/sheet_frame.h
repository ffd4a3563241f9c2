#pragma once

#include <QWidget>

// Sheet content, with the language button at the top end when asked.
class SheetFrame : public QWidget
{
    Q_OBJECT
public:
    SheetFrame(QWidget *content, bool showLanguageButton, QWidget *parent = nullptr);
};
