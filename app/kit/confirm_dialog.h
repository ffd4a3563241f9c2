#pragma once

#include "app/kit/screen.h"

#include <QCoro/QCoroTask>

// A yes/no question: the cancel label closes with false, the confirm label
// with true.
class ConfirmDialogContent : public Screen
{
    Q_OBJECT
public:
    ConfirmDialogContent(QString title, QString body, QWidget *parent = nullptr);
    // With its own label on the confirm button.
    ConfirmDialogContent(QString title, QString body, QString confirmLabel, QWidget *parent = nullptr);

protected:
    void setupContent() override;

private:
    QString m_title;
    QString m_body;
    QString m_confirmLabel;
};

// Opens the question as a dialog; true only when confirmed.
QCoro::Task<bool> showConfirmDialog(QWidget *context, const QString &title, const QString &body);
