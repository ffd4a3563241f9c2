#pragma once

#include "app/kit/screen.h"

// Moving a child to a new device failed: the service's message and one
// button that closes (no result).
class ReplaceFailedDialog : public Screen
{
    Q_OBJECT
public:
    explicit ReplaceFailedDialog(QString message, QWidget *parent = nullptr);

protected:
    void setupContent() override;

private:
    QString m_message;
};
