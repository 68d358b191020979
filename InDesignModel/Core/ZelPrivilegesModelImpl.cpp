/*
 * Copies the server's privilege answer into two lists of owned sets and answers lookups from them.
 * LoadPrivileges passes each group row through ReadSet and ReadEntry, so nothing kept here depends
 * on the response once the call ends. Both queries go through DecidingEntry, which settles on a
 * single entry, and they differ in whether denied entries are passed over. Until a load has
 * brought in sets, both queries answer false.
 */
#include "InDesignModel/Core/ZelPrivilegesModelImpl.h"

#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Interfaces/IZelLoginData.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "session/ZelServerCall.h"
#include "soap/Commands/SCGetUserPrivileges.h"
#include "soap/Commands/SDPermisoEtapa.h"
#include "soap/Commands/SDPrivilege.h"
#include "soap/Commands/SDPrivilegeGroup.h"

#include <cassert>

HS_REGISTER_IMPLEMENTATION(ZelPrivilegesModelImpl, kZelPrivilegesModelImpl);

namespace
{

// Serves both the state of an entry and the state of a stage row; any other value counts as not
// granted.
constexpr hs::int32 kGranted = 1;

std::unique_ptr<ZelPrivilegeEntry> ReadEntry(const SDPrivilege& row)
{
    auto entry = std::make_unique<ZelPrivilegeEntry>();
    entry->privilegeId = row.GetPrivilegeId();
    entry->state = row.GetState();
    entry->perStage = row.IsPerStage() ? 1 : 0;
    for (int i = 0; i < row.GetStageStateCount(); ++i) {
        SDPermisoEtapa stageRow;
        if (!row.GetStageState(i, stageRow))
            continue;
        auto stage = std::make_unique<Etapa>();
        stage->stageId = stageRow.GetStageId();
        stage->state = stageRow.GetState();
        const hs::int32 stageId = stage->stageId;
        // Assignment through the subscript replaces an earlier row: stage 5 with state 1, then
        // stage 5 with state 0, leaves 0.
        entry->stages[stageId] = std::move(stage);
    }
    return entry;
}

std::unique_ptr<ZelPrivilegeSet> ReadSet(const SDPrivilegeGroup& row)
{
    auto set = std::make_unique<ZelPrivilegeSet>();
    set->id = row.GetGroupId();
    for (int i = 0; i < row.GetPrivilegeCount(); ++i) {
        SDPrivilege privilegeRow;
        if (row.GetPrivilege(i, privilegeRow))
            set->entries.push_back(ReadEntry(privilegeRow));
    }
    return set;
}

// Searches from the front, so the oldest set with the id wins. The pointer stays owned by the
// list, and null means the id is not there.
const ZelPrivilegeSet* FindSet(const std::vector<std::unique_ptr<ZelPrivilegeSet>>& sets, hs::int32 id)
{
    for (const auto& set : sets)
        if (set->id == id)
            return set.get();
    return nullptr;
}

// The set's first entry of the privilege, or with grantedOnly its first granted one; null when
// the set has none.
const ZelPrivilegeEntry* FirstEntry(const ZelPrivilegeSet* set, hs::int32 privilegeId, bool grantedOnly)
{
    // An unknown id arrives here as null and counts as a set without entries, which lets
    // DecidingEntry pass on FindSet's result unchecked.
    if (set == nullptr)
        return nullptr;
    for (const auto& entry : set->entries)
        if (entry->privilegeId == privilegeId && (!grantedOnly || entry->state == kGranted))
            return entry.get();
    return nullptr;
}

// The entry that decides: the privilege group's when it is given and has one, else the
// configuration unit's; null when neither has one.
const ZelPrivilegeEntry* DecidingEntry(const std::vector<std::unique_ptr<ZelPrivilegeSet>>& groupSets,
                                       const std::vector<std::unique_ptr<ZelPrivilegeSet>>& unitSets,
                                       hs::int32 privilegeId, hs::int32 configUnitId, hs::int32 privilegeGroupId,
                                       bool grantedOnly)
{
    const ZelPrivilegeEntry* entry = nullptr;
    // Id 0 means no privilege group was given, so only the configuration unit is asked.
    if (privilegeGroupId != 0)
        entry = FirstEntry(FindSet(groupSets, privilegeGroupId), privilegeId, grantedOnly);
    // Also reached when the group's set exists but yields no entry. If the group lists the
    // privilege with state 0 and the unit with state 1, grantedOnly leads here and finds the
    // unit's; without it the group's denied entry stands.
    if (entry == nullptr)
        entry = FirstEntry(FindSet(unitSets, configUnitId), privilegeId, grantedOnly);
    return entry;
}

// Whether a granted entry holds at the stage: always without the per-stage flag, else only
// where the stage has a row with state 1.
bool GrantsAtStage(const ZelPrivilegeEntry& entry, hs::int32 stageId)
{
    // The entry's own state is not looked at here, so callers must pass a granted one.
    if (entry.perStage == 0)
        return true;
    const auto stage = entry.stages.find(stageId);
    // A stage without a row is refused just like one whose state is not 1.
    return stage != entry.stages.end() && stage->second->state == kGranted;
}

} // namespace

ZelPrivilegesModelImpl::ZelPrivilegesModelImpl(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

ZelPrivilegesModelImpl::~ZelPrivilegesModelImpl() = default;

void ZelPrivilegesModelImpl::LoadPrivileges()
{
    const hs::InterfacePtr<IZelLoginData> loginData(fBoss, IZelLoginData::kDefaultIID);
    assert(loginData && "the session workspace carries the login data beside the privileges");

    // The call outlives the command: the command's response lives in the call's connection.
    ZelServerCall call;
    SCGetUserPrivileges command;
    // Where the assert is compiled out, missing login data sends user id 0.
    command.SetIntParam0(loginData ? loginData->GetUserId() : 0);
    // A failed call leaves both lists as they were.
    if (!call.Execute(command, nullptr, true))
        return;

    for (int i = 0; i < command.GetConfigUnitGroupCount(); ++i) {
        SDPrivilegeGroup row;
        if (command.GetConfigUnitGroup(i, row))
            configUnitSets_.push_back(ReadSet(row));
    }
    for (int i = 0; i < command.GetPrivilegeGroupCount(); ++i) {
        SDPrivilegeGroup row;
        if (command.GetPrivilegeGroup(i, row))
            privilegeGroupSets_.push_back(ReadSet(row));
    }
}

bool ZelPrivilegesModelImpl::HasObjectPrivilege(hs::int32 privilegeId, hs::int32 stageId, hs::int32 configUnitId,
                                                hs::int32 privilegeGroupId) const
{
    const ZelPrivilegeEntry* entry =
        DecidingEntry(privilegeGroupSets_, configUnitSets_, privilegeId, configUnitId, privilegeGroupId, true);
    // Only the chosen entry is tested for the stage. If the group's first granted entry is per
    // stage and has no row for stage 3, the answer for stage 3 is false, even when a later entry
    // or the unit's set grants the privilege at every stage.
    return entry != nullptr && GrantsAtStage(*entry, stageId);
}

bool ZelPrivilegesModelImpl::HasPrivilege(hs::int32 privilegeId, hs::int32 configUnitId,
                                          hs::int32 privilegeGroupId) const
{
    const ZelPrivilegeEntry* entry =
        DecidingEntry(privilegeGroupSets_, configUnitSets_, privilegeId, configUnitId, privilegeGroupId, false);
    // Stage rows play no part: a per-stage grant answers true even if it holds at no stage.
    return entry != nullptr && entry->state == kGranted;
}
