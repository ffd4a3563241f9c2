#pragma once

#include "app/kit/screen.h"

// The language page of the main menu: a top bar and the picker; it stays
// open after a choice.
class LanguageScreen : public Screen
{
    Q_OBJECT
public:
    explicit LanguageScreen(QWidget *parent = nullptr);

protected:
    void setupContent() override;
};
