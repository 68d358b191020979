/*
 * Turns a unit id into an answer about that unit. Each per-unit method goes through GetCE, which
 * fills the map on the first call and then picks the unit or the default one; the unit itself
 * reads and keeps the list asked for. The manager adds lookups of its own on top: a stage's name
 * or colour, a path's value and the clamping of a stage to the final one.
 */
#include "session/ZelCEManager.h"

#include "common/VyModuleState.h"

#include "session/detail/ConfigListRequest.h"
#include "soap/Commands/SCGetCE.h"

ZelCEManager& ZelCEManager::GetInstance()
{
    // The constructor is private, so the object is created in a lambda written inside this member
    // function, which has access to it.
    static VyModuleInstance<ZelCEManager> instance([] { return new ZelCEManager(); });
    return instance.Get();
}

ZelCEManager::ZelCEManager() : defaultCE_(0, std::wstring(), 0, 0) {}

ZelCEManager::~ZelCEManager() = default;

const std::map<int, std::unique_ptr<ZelCEData>>& ZelCEManager::GetCEs()
{
    LoadCEs();
    return ces_;
}

ZelCEData& ZelCEManager::GetCE(int ceId)
{
    LoadCEs();
    const auto found = ces_.find(ceId);
    // Both branches name existing objects, so the result is a reference to one of them and no unit
    // is copied.
    return found != ces_.end() ? *found->second : defaultCE_;
}

bool ZelCEManager::IsCETypeOne(int ceId)
{
    return GetCE(ceId).GetCEType() == 1;
}

const std::map<int, ZelPageStageData>& ZelCEManager::GetPageStages(int ceId)
{
    return GetCE(ceId).GetPageStages();
}

std::wstring ZelCEManager::GetPageStageName(int ceId, int stageId)
{
    const ZelPageStageData* stage = GetCE(ceId).GetPageStage(stageId);
    return stage != nullptr ? stage->GetName() : std::wstring();
}

int ZelCEManager::GetPageStageColour(int ceId, int stageId)
{
    const ZelPageStageData* stage = GetCE(ceId).GetPageStage(stageId);
    return stage != nullptr ? stage->GetColour() : 0;
}

int ZelCEManager::GetFinalPageStage(int ceId)
{
    return GetCE(ceId).GetFinalPageStage();
}

int ZelCEManager::ClampPageStage(int ceId, int stageId)
{
    ZelCEData& ce = GetCE(ceId);
    const int finalStageId = ce.GetFinalPageStage();
    // 0 means that no final stage is known, so there is nothing to clamp to.
    if (finalStageId == 0)
        return stageId;
    const ZelPageStageData* stage = ce.GetPageStage(stageId);
    const ZelPageStageData* finalStage = ce.GetPageStage(finalStageId);
    if (stage == nullptr || finalStage == nullptr)
        return stageId;
    // Position is compared by order, not by id. With final stage 7 at order 30, stage 9 at order
    // 40 gives 7, while stage 4 at order 20 stays 4.
    return stage->GetOrder() >= finalStage->GetOrder() ? finalStageId : stageId;
}

const std::vector<ZelEiStageData>& ZelCEManager::GetEiStages(int ceId)
{
    return GetCE(ceId).GetEiStages();
}

std::wstring ZelCEManager::GetEiStageName(int ceId, int stageId)
{
    return GetCE(ceId).GetEiStageName(stageId);
}

const std::vector<ZelIPStageData>& ZelCEManager::GetIPStages(int ceId)
{
    return GetCE(ceId).GetIPStages();
}

std::wstring ZelCEManager::GetIPStageName(int ceId, int stageId)
{
    return GetCE(ceId).GetIPStageName(stageId);
}

const std::vector<ZelGIStageData>& ZelCEManager::GetGIStages(int ceId)
{
    return GetCE(ceId).GetGIStages();
}

const std::vector<ZelObjFuncStageData>& ZelCEManager::GetObjFuncStages(int ceId)
{
    return GetCE(ceId).GetObjFuncStages();
}

const std::vector<ZelDefAuxData>& ZelCEManager::GetDefAuxDataPublicity(int ceId)
{
    return GetCE(ceId).GetDefAuxDataPublicity();
}

const std::vector<ZelVirtualPathData>& ZelCEManager::GetVirtualPaths(int ceId)
{
    return GetCE(ceId).GetVirtualPaths();
}

int ZelCEManager::GetVirtualPathValue(int ceId, int pathId)
{
    for (const ZelVirtualPathData& path : GetVirtualPaths(ceId)) {
        if (path.GetId() == pathId)
            return path.GetPathValue();
    }
    // A caller can't tell a missing path from one whose value is 0.
    return 0;
}

const std::vector<ZelValidNextStageData>& ZelCEManager::GetValidNextPageStages(int ceId)
{
    return GetCE(ceId).GetValidNextPageStages();
}

const std::vector<ZelValidNextStageData>& ZelCEManager::GetValidNextEIStages(int ceId)
{
    return GetCE(ceId).GetValidNextEIStages();
}

void ZelCEManager::LoadCEs()
{
    if (loaded_)
        return;
    zel_config_detail::RunListRequest<SCGetCE>(
        zel_config_detail::NoParameters(), [this](const SCGetCE& answer) {
            zel_config_detail::ForEachRow(
                answer, &SCGetCE::GetCE, answer.GetResultCount0(), [this](const SDCE& row) {
                    auto ce = std::make_unique<ZelCEData>(row.GetIntField0(), row.GetStringField1(),
                                                          row.GetIntField2(), row.GetIntField3());
                    ZelCEData::ExtraValues extra;
                    // Shifted by four: element 4 lands at index 0 and element 10 at index 6.
                    extra.values4To10 = {row.GetIntField4(), row.GetIntField5(), row.GetIntField6(),
                                         row.GetIntField7(), row.GetIntField8(), row.GetIntField9(),
                                         row.GetIntField10()};
                    extra.flag11 = row.GetIntField11() != 0;
                    extra.real12 = static_cast<double>(row.GetIntField12());
                    extra.real13 = static_cast<double>(row.GetIntField13());
                    extra.value14 = row.GetIntField14();
                    extra.value15 = row.GetIntField15();
                    ce->SetExtraValues(extra);
                    // std::move only casts here; the pointer is taken over inside the call, so
                    // GetId still has its unit whichever argument is evaluated first. A unit
                    // replaced by a later row is destroyed.
                    ces_.insert_or_assign(ce->GetId(), std::move(ce));
                });
        });
    // Set even when no unit arrived, so an empty map doesn't cause another request.
    loaded_ = true;
}
