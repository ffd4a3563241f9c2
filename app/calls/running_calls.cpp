#include "app/calls/running_calls.h"

#include "app/calls/call_screen.h"
#include "app/calls/group_call_screen.h"

#include <QPointer>

namespace {
template<typename Page>
void endAll(QWidget *window)
{
    for (Page *page : window->findChildren<Page *>()) {
        if (page->isFinished())
            continue;
        QPointer<Page> alive(page);
        // The back step sends the hang-up (or the leave) and closes the page.
        page->goBack();
        if (alive && alive->isFinished())
            delete alive.data();
    }
}
} // namespace

void endRunningCalls(QWidget *context)
{
    if (!context)
        return;
    QWidget *window = context->window();
    endAll<CallScreen>(window);
    endAll<GroupCallScreen>(window);
}
