#pragma once
// The privileges of the signed-in user in one configuration unit or privilege group.

#include "InDesignModel/Core/ZelPrivilegeEntry.h"
#include "host/base/HostTypes.h"

#include <memory>
#include <vector>

/** The entries the server lists for one configuration unit or privilege group, in its order. */
class ZelPrivilegeSet
{
public:
    // The configuration unit's or the privilege group's id.
    hs::int32 id = 0;
    std::vector<std::unique_ptr<ZelPrivilegeEntry>> entries;
};
