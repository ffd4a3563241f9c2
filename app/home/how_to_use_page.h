#pragma once

#include "app/kit/screen.h"

#include <QList>
#include <QString>
#include <QStringList>

// One card of the how-to-use page.
struct HelpSection {
    QString icon;
    QString title;
    QStringList steps;
};

// The page's sections: Vietnamese for "vi", English for every other language.
const QList<HelpSection> &helpSections(const QString &languageCode);

// A short guide to the first steps, in Vietnamese or English; "Close"
// closes it however it was opened.
class HowToUsePage : public Screen
{
    Q_OBJECT
public:
    explicit HowToUsePage(QWidget *parent = nullptr);

protected:
    void setupContent() override;
};
