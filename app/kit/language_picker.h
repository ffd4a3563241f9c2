#pragma once

#include "app/kit/component.h"

#include <functional>

// The list of interface languages: follow-the-system first, a divider,
// then vi, en and the others by native name. The selection mark follows
// LanguageSetting. Rows are named "languageRow_system" and
// "languageRow_<code>".
class LanguagePicker : public Component
{
    Q_OBJECT
public:
    explicit LanguagePicker(std::function<void()> onChosen = {}, QWidget *parent = nullptr);

protected:
    void setupContent() override;

private:
    void choose(const QString &code);
    std::function<void()> m_onChosen;
};
