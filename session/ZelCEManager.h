#pragma once
// The process-wide cache of the server's configuration units.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "session/ZelCEData.h"

/**
    The configuration units (CEs) of the server and their workflow lists. The CE list is read with
    the first operation that needs it, once per process; each list of a unit is read by the unit
    (ZelCEData) on its first use. A request that fails is not repeated: the server call has shown
    the failure, and the CE map (or the list) stays empty for the life of the process.

    A CE id that is not among the units answers with the default unit: id 0, empty name, type 0,
    whose lists are read like any other unit's, with 0 as the unit id in the requests.

    The manager's own map takes no lock: the first operation (the one that reads the CE list) must
    not race with another; the host's main thread makes it. The per-unit lists may then be asked for
    from any thread (see ZelCEData). Returned references live until process exit. Not copyable.
*/
class ZelCEManager
{
public:
    /// Built on first use (thread-safe), destroyed at process exit.
    static ZelCEManager& GetInstance();
    virtual ~ZelCEManager();

    ZelCEManager(const ZelCEManager&) = delete;
    ZelCEManager& operator=(const ZelCEManager&) = delete;

    /// Units by id; a later row with an id already read replaced the earlier unit.
    const std::map<int, std::unique_ptr<ZelCEData>>& GetCEs();
    /// The unit with the id, else the default unit.
    ZelCEData& GetCE(int ceId);
    /// True when the unit's type is 1; false for the default unit.
    bool IsCETypeOne(int ceId);

    const std::map<int, ZelPageStageData>& GetPageStages(int ceId);
    /// Empty when the unit has no page stage with the id.
    std::wstring GetPageStageName(int ceId, int stageId);
    /// 0xRRGGBB; 0 when the unit has no page stage with the id.
    int GetPageStageColour(int ceId, int stageId);
    /// 0 when the unit's page stages could not be read.
    int GetFinalPageStage(int ceId);
    /// The stage to show for a page in `stageId`: the unit's final stage once the page has reached
    /// it (order at or past the final stage's), else `stageId`. `stageId` itself when the unit has
    /// no final stage or either stage is not among its page stages.
    int ClampPageStage(int ceId, int stageId);

    const std::vector<ZelEiStageData>& GetEiStages(int ceId);
    /// Name of the first editorial-item stage with the id; empty when there is none.
    std::wstring GetEiStageName(int ceId, int stageId);
    const std::vector<ZelIPStageData>& GetIPStages(int ceId);
    /// Name of the first publication-instance stage with the id; empty when there is none.
    std::wstring GetIPStageName(int ceId, int stageId);
    const std::vector<ZelGIStageData>& GetGIStages(int ceId);
    const std::vector<ZelObjFuncStageData>& GetObjFuncStages(int ceId);
    const std::vector<ZelDefAuxData>& GetDefAuxDataPublicity(int ceId);
    const std::vector<ZelVirtualPathData>& GetVirtualPaths(int ceId);
    /// The path value (element 5) of the first virtual path with the id; 0 when there is none.
    int GetVirtualPathValue(int ceId, int pathId);
    /// None or one table.
    const std::vector<ZelValidNextStageData>& GetValidNextPageStages(int ceId);
    const std::vector<ZelValidNextStageData>& GetValidNextEIStages(int ceId);

private:
    ZelCEManager();
    void LoadCEs();

    std::map<int, std::unique_ptr<ZelCEData>> ces_;
    bool loaded_ = false;
    ZelCEData defaultCE_;
};
