/*
 * Keeps one opener for the whole process, so pages can ask for the slot editor without knowing its
 * class.
 */
#include "app/rules/slot_editor_hook.h"

namespace {

SlotEditorOpener &registered()
{
    static SlotEditorOpener opener;
    return opener;
}

} // namespace

void setSlotEditorOpener(SlotEditorOpener opener)
{
    registered() = std::move(opener);
}

QCoro::Task<std::optional<SlotEditorResult>> openSlotEditor(QWidget *context, SlotEditorRequest request)
{
    // The copy keeps the running opener alive if another is registered during the wait; `request`
    // likewise lives in this coroutine until the editor is done.
    const SlotEditorOpener opener = registered();
    if (!opener)
        co_return std::nullopt;
    QCoro::Task<std::optional<SlotEditorResult>> editing = opener(context, request);
    std::optional<SlotEditorResult> result = co_await std::move(editing);
    co_return result;
}
