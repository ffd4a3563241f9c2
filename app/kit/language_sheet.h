#pragma once

#include "app/kit/screen.h"

#include <QCoro/QCoroTask>

// The language sheet: the title and the picker; a choice closes it.
class LanguageSheet : public Screen
{
    Q_OBJECT
public:
    explicit LanguageSheet(QWidget *parent = nullptr);

protected:
    void setupContent() override;
};

// Takes the keyboard focus away, then shows the language sheet (at most
// 0.85 of the window's height); yields when it closes.
QCoro::Task<void> openLanguagePicker(QWidget *context);
