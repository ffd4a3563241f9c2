#pragma once

#include "app/kit/screen.h"

// The switch code shown large ("ABCD EFGH"); the copy button copies it
// without the blank.
class ReplaceCodeDialog : public Screen
{
    Q_OBJECT
public:
    ReplaceCodeDialog(QString code, QString shownCode, QWidget *parent = nullptr);

protected:
    void setupContent() override;

private:
    QString m_code;
    QString m_shownCode;
};

// The first four characters, a blank and the rest.
QString shownSwitchCode(const QString &code);
