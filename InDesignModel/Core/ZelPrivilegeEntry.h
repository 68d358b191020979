#pragma once
// One privilege of the signed-in user within a privilege set.

#include "InDesignModel/Core/Etapa.h"
#include "host/base/HostTypes.h"

#include <map>
#include <memory>

/**
    A privilege as the server lists it in a set: granted or not and, when granted per stage, the
    state at each stage that has a row. A set may list one privilege more than once.
*/
class ZelPrivilegeEntry
{
public:
    hs::int32 privilegeId = 0;
    // 1 = granted.
    hs::int32 state = 0;
    // Non-zero: the grant holds only at the stages whose row has state 1.
    hs::int32 perStage = 0;
    std::map<hs::int32, std::unique_ptr<Etapa>> stages;
};
