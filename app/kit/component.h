#pragma once

#include <QWidget>

// A widget that builds its whole layout in setupContent() and builds it
// again on rebuild(): after a change of language (every text is read anew
// from the catalogue) and whenever its own state changes. State lives in
// members; the widgets are rebuilt from it.
class Component : public QWidget
{
    Q_OBJECT
public:
    explicit Component(QWidget *parent = nullptr);

    // Builds now if never built (also done when first shown).
    void ensureBuilt();
    // Replaces the content with a fresh build. Safe to call from a handler
    // of a widget that the rebuild replaces: the old content is detached at
    // once and deleted later.
    void rebuild();
    // Rebuilds once, after the current event.
    void scheduleRebuild();

protected:
    // Fills body() (a fresh, empty widget) with the layout.
    virtual void setupContent() = 0;
    QWidget *body() const { return m_body; }

    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QWidget *m_body = nullptr;
    bool m_built = false;
    bool m_rebuildScheduled = false;
};
