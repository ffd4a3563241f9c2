#pragma once

#include "app/kit/screen.h"

#include <QCoroTask>
#include <optional>

class QLineEdit;

// The name the family sees for a co-managing member: a field (at most 80
// characters) with one-tap suggestions and a note. Enter or Save closes
// with the field's text; Cancel, Escape or the barrier with none.
class MemberNameDialog : public Screen
{
    Q_OBJECT
public:
    explicit MemberNameDialog(const QString &initialName, QWidget *parent = nullptr);
    QString text() const;

protected:
    void setupContent() override;

private:
    QLineEdit *m_nameInput; // kept across rebuilds
};

// The entered text, or none.
QCoro::Task<std::optional<QString>> askMemberName(QWidget *context, QString initialName);
