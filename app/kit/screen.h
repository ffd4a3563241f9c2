#pragma once

#include "app/kit/component.h"

#include <QVariant>

// A screen: a full page, a dialog-style window, a dialog or a sheet. It
// closes itself with close(result); the route that shows it (navigation_kit)
// removes it, and whoever opened it receives the result. A screen that goes
// away without a result (dismissed, or destroyed with its window) yields an
// invalid QVariant: "none".
class Screen : public Component
{
    Q_OBJECT
public:
    explicit Screen(QWidget *parent = nullptr);
    ~Screen() override;

    void close(const QVariant &result = {});
    bool isFinished() const { return m_finished; }

    // The parent asks to leave (Escape, the top bar's back arrow): runs
    // onBack(), which closes the screen unless the screen says otherwise.
    void goBack();

    // How the route shows the screen (set before it is first shown).
    enum class Presentation { page, dialog, sheet };
    Presentation presentation() const { return m_presentation; }
    void setPresentation(Presentation presentation) { m_presentation = presentation; }

protected:
    // What leaving does; by default the screen closes without a result.
    virtual void onBack() { close(); }
    void keyPressEvent(QKeyEvent *event) override;

Q_SIGNALS:
    // Emitted once, with the result (also on destruction without one).
    void finished(const QVariant &result);

private:
    bool m_finished = false;
    Presentation m_presentation = Presentation::page;
};
