/*
 * Keeps one process-wide pointer to the registered asset operations and answers the three
 * permission questions through the session's privileges, whether or not an implementation is
 * registered.
 */
#include "ui/browser/ZelBinaryActions.h"

#include "session/ZelPrivileges.h"

namespace {

// Null until Register is called. It is a plain pointer without a lock, so Register and Get must
// stay on one thread.
ZelBinaryActions* gRegisteredBinaryActions = nullptr;

bool HasBinaryPrivilege(int privilege)
{
    return ZelPrivileges::GetInstance().HasPrivilege(privilege, 0, 0);
}

} // namespace

ZelBinaryActions::~ZelBinaryActions() = default;

bool ZelBinaryActions::CanCheckInBinaries()
{
    return HasBinaryPrivilege(1051);
}

bool ZelBinaryActions::CanDeleteBinaries()
{
    return HasBinaryPrivilege(1052);
}

bool ZelBinaryActions::CanUndoOthersCheckOut()
{
    return HasBinaryPrivilege(1055);
}

ZelBinaryActions* ZelBinaryActions::Get()
{
    return gRegisteredBinaryActions;
}

void ZelBinaryActions::Register(ZelBinaryActions* actions)
{
    gRegisteredBinaryActions = actions;
}
