#pragma once

#include "app/service/family_group.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;
class SignedInSession;

// How a group chat starts or joins a group call: the calls feature
// registers its screen here. Until one is registered the chat offers no
// call actions and no join banner.
struct GroupCallRequest {
    SignedInSession &session;
    QWidget *context;
    FamilyGroup group;
    bool video = true;
    std::optional<QString> callId; // none: start a new call
};
using GroupCallOpener = std::function<void(const GroupCallRequest &)>;

void setGroupCallOpener(GroupCallOpener opener);
const GroupCallOpener &groupCallOpener();
