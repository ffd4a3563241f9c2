#pragma once

#include <QWidget>

// A widget that builds its layout once in setupContent() and brings it up
// to date in place in apply(): a change of the state it shows touches only
// the widgets that depend on it, so scroll positions, focus, caret and open
// menus survive. rebuild() replaces the whole content with a fresh build;
// it runs after a change of language (every text is read anew from the
// catalogue) and for components whose content is cheaper to build again.
class Component : public QWidget
{
    Q_OBJECT
public:
    explicit Component(QWidget *parent = nullptr);

    // Builds now if never built (also done when first shown).
    void ensureBuilt();
    // Replaces the content with a fresh build (setupContent(), then
    // apply()). Safe to call from a handler of a widget that the rebuild
    // replaces: the old content is detached at once and deleted later.
    void rebuild();
    // Rebuilds once, after the current event.
    void scheduleRebuild();
    // Brings the built content up to date in place (apply()); a component
    // not built yet builds when first shown.
    void refresh();
    // For a component that only hosts widgets it keeps (a page of its own
    // choosing) and shows no text of its own: a change of language leaves
    // its content in place and the hosted widgets re-text themselves, so a
    // whole page tree is not moved into a new body (which polishes every
    // widget in it again).
    void setKeepsContentOnLanguageChange(bool keeps) { m_keepsContentOnLanguageChange = keeps; }

protected:
    // Fills body() (a fresh, empty widget) with the layout.
    virtual void setupContent() = 0;
    // Updates the built widgets from the current state; runs after each
    // build and on refresh(). Nothing by default.
    virtual void apply() {}
    QWidget *body() const { return m_body; }
    bool isBuilt() const { return m_built; }

    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QWidget *m_body = nullptr;
    bool m_built = false;
    bool m_rebuildScheduled = false;
    bool m_keepsContentOnLanguageChange = false;
};
