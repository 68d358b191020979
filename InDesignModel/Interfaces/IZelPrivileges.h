#pragma once
// The signed-in user's privileges, answered by the model plug-in on the session workspace.

#include "host/objects/IPMUnknown.h"

/**
    The privileges the server grants the signed-in user, loaded once per session and then read by
    both plug-ins. Privilege, stage, configuration-unit and privilege-group ids are the server's;
    configuration unit 0 holds the general privileges, privilege group 0 means none. The checks
    look at the privilege group's set first (when the group id is not 0), then at the
    configuration unit's set, and answer false when neither decides. No operation fails.
*/
class IZelPrivileges : public hs::IPMUnknown
{
public:
    static constexpr hs::PMIID kDefaultIID{0xC1A37};

    // Reads the user's privileges from the server and appends them to the sets; a failed request
    // leaves the sets as they were (and is reported by the server call path).
    virtual void LoadPrivileges() = 0;
    // Only a granted entry decides (denied ones are passed over); a granted per-stage entry needs
    // the stage listed with state 1.
    virtual bool HasObjectPrivilege(hs::int32 privilegeId, hs::int32 stageId, hs::int32 configUnitId,
                                    hs::int32 privilegeGroupId) const = 0;
    // The first entry of the privilege in a set decides: granted when its state is 1.
    virtual bool HasPrivilege(hs::int32 privilegeId, hs::int32 configUnitId, hs::int32 privilegeGroupId) const = 0;
};
