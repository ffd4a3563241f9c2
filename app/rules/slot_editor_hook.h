#pragma once

#include "app/service/device_policy.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The editor of a daily limit with allowed time slots, as the rules pages
// open it for one app or site. The editor itself registers here.
struct SlotEditorRequest {
    QString name;
    QString note;
    std::optional<int> limit;
    QList<ScheduleSlot> slots;
};
struct SlotEditorResult {
    std::optional<int> limit;
    QList<ScheduleSlot> slots;
};
using SlotEditorOpener =
    std::function<QCoro::Task<std::optional<SlotEditorResult>>(QWidget *context, const SlotEditorRequest &request)>;

void setSlotEditorOpener(SlotEditorOpener opener);
// Opens the registered editor over `context`; none when it was closed
// without a result, or when no editor is registered.
QCoro::Task<std::optional<SlotEditorResult>> openSlotEditor(QWidget *context, SlotEditorRequest request);
