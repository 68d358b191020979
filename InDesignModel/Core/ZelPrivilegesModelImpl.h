#pragma once
// The model plug-in's implementation of IZelPrivileges on the session workspace.

#include "InDesignModel/Core/ZelPrivilegeSet.h"
#include "InDesignModel/Interfaces/IZelPrivileges.h"
#include "host/framework/CPMUnknown.h"

#include <memory>
#include <vector>

/**
    Keeps the signed-in user's privileges as the server lists them: the sets of the configuration
    units and the sets of the privilege groups, each in the server's order. A lookup takes the first
    set with the id, so sets appended by a later load never hide earlier ones.

    HasPrivilege lets the privilege group's first entry of the privilege decide either way.
    HasObjectPrivilege passes over denied entries: only a granted entry decides, so a privilege the
    group denies may still be granted by the configuration unit's set.

    The privileges are loaded once on the main thread before anything reads them, so they take no
    lock. Created by the host on the session workspace and kept until the session ends.
*/
class ZelPrivilegesModelImpl final : public hs::CPMUnknown<IZelPrivileges>
{
public:
    explicit ZelPrivilegesModelImpl(hs::IPMUnknown* boss);
    ~ZelPrivilegesModelImpl() override;

    // Asks the server for the privileges of the login data's user, reporting a failure to the
    // error manager, and appends the sets it answers. Set, privilege and stage rows that are not
    // rows are skipped; of two stage rows with one stage id the later one holds.
    void LoadPrivileges() override;
    bool HasObjectPrivilege(hs::int32 privilegeId, hs::int32 stageId, hs::int32 configUnitId,
                            hs::int32 privilegeGroupId) const override;
    bool HasPrivilege(hs::int32 privilegeId, hs::int32 configUnitId, hs::int32 privilegeGroupId) const override;

private:
    using SetList = std::vector<std::unique_ptr<ZelPrivilegeSet>>;

    SetList configUnitSets_;
    SetList privilegeGroupSets_;
};
