/*
 * Keeps the one process-wide call opener in a function-local static, which is created empty on
 * first use.
 */
#include "app/family/group_call_opener.h"

namespace {

GroupCallOpener &registered()
{
    static GroupCallOpener opener;
    return opener;
}

} // namespace

void setGroupCallOpener(GroupCallOpener opener)
{
    registered() = std::move(opener);
}

const GroupCallOpener &groupCallOpener()
{
    return registered();
}
