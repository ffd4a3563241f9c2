#pragma once

#include "app/kit/screen.h"

#include <QCoro/QCoroTask>

#include <optional>

class QLineEdit;

// The add-app dialog: a name and a program (a program file on computers,
// with a note under it, a package id on other devices). Add closes with
// the two texts as typed; cancel closes with false.
// Names: "customAppDialog", "customApp.name", "customApp.program",
// "customApp.hint", "customApp.cancel", "customApp.add".
class CustomAppDialog : public Screen {
    Q_OBJECT
public:
    explicit CustomAppDialog(bool desktop, QWidget *parent = nullptr);

protected:
    void setupContent() override;

private:
    bool m_desktop;
};

struct TypedApp {
    QString name;
    QString program;
};
// Shows the add-app dialog; none when it was cancelled or dismissed.
QCoro::Task<std::optional<TypedApp>> promptCustomApp(QWidget *context, bool desktop);

// Asks whether to leave a page whose changes could not be saved: true to
// discard them, false (also when dismissed) to keep editing.
// Names: "discardChangesDialog", "discard.keep", "discard.leave".
QCoro::Task<bool> askDiscardChanges(QWidget *context);
