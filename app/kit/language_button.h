#pragma once

#include <QToolButton>

// The language icon and the name of the language in force; opens the
// language sheet. Named "languageButton".
class LanguageButton : public QToolButton
{
    Q_OBJECT
public:
    explicit LanguageButton(QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;

private:
    void updateLabel();
};
