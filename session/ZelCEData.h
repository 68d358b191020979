#pragma once
// One configuration unit of the server with its lazily read lists.

#include <array>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "session/ZelDefAuxData.h"
#include "session/ZelEiStageData.h"
#include "session/ZelGIStageData.h"
#include "session/ZelIPStageData.h"
#include "session/ZelObjFuncStageData.h"
#include "session/ZelPageStageData.h"
#include "session/ZelValidNextStageData.h"
#include "session/ZelVirtualPathData.h"

/**
    One configuration unit (CE): the fields of its row in the server's CE list and its workflow
    lists (stages of pages, editorial items, publication instances, instance groups and function
    objects; page and editorial-item transition tables; virtual paths; advert auxiliary-data
    definitions), each read from the server the first time it is asked for.

    Every list costs one request per process: it is marked loaded after its first request even when
    that failed (the server call has shown the failure; the list stays empty for good). Loads run
    under the unit's own non-recursive lock, held for the whole request, so concurrent first uses of
    one unit reach the server one at a time while different units load independently. A loaded list
    never changes again: getters return references, valid for the unit's life, without holding the
    lock. Not copyable.
*/
class ZelCEData
{
public:
    /** Elements 4 to 15 of the unit's row: 11 is a flag (an int, not 0), 12 and 13 reals. */
    struct ExtraValues
    {
        std::array<int, 7> values4To10{};
        bool flag11 = false;
        double real12 = 0.0;
        double real13 = 0.0;
        int value14 = 0;
        int value15 = 0;
    };

    /// A unit from elements 0 (id), 1 (name), 2 and 3 (type) of its row; nothing is read yet.
    ZelCEData(int id, std::wstring name, int value2, int type);
    virtual ~ZelCEData();

    ZelCEData(const ZelCEData&) = delete;
    ZelCEData& operator=(const ZelCEData&) = delete;

    int GetId() const { return id_; }
    const std::wstring& GetName() const { return name_; }
    int GetValue2() const { return value2_; }
    int GetCEType() const { return type_; }
    void SetExtraValues(const ExtraValues& values) { extraValues_ = values; }
    const ExtraValues& GetExtraValues() const { return extraValues_; }

    /// Page stages by id; a later row with an id already read replaces the earlier one.
    const std::map<int, ZelPageStageData>& GetPageStages();
    /// Null when the unit has no page stage with that id.
    const ZelPageStageData* GetPageStage(int stageId);
    /// The unit's final page stage; 0 when the page stages could not be read.
    int GetFinalPageStage();
    const std::vector<ZelEiStageData>& GetEiStages();
    /// Name of the first stage with the id in the server's order; empty when there is none.
    std::wstring GetEiStageName(int stageId);
    const std::vector<ZelIPStageData>& GetIPStages();
    /// Name of the first stage with the id in the server's order; empty when there is none.
    std::wstring GetIPStageName(int stageId);
    const std::vector<ZelGIStageData>& GetGIStages();
    const std::vector<ZelObjFuncStageData>& GetObjFuncStages();
    const std::vector<ZelDefAuxData>& GetDefAuxDataPublicity();
    const std::vector<ZelVirtualPathData>& GetVirtualPaths();
    /// One table after a successful read (possibly without pairs), none after a failed one.
    const std::vector<ZelValidNextStageData>& GetValidNextPageStages();
    const std::vector<ZelValidNextStageData>& GetValidNextEIStages();

private:
    void LoadPageStages();
    void LoadEiStages();
    void LoadIPStages();
    void LoadGIStages();
    void LoadObjFuncStages();
    void LoadDefAuxDataPublicity();
    void LoadVirtualPaths();
    void LoadValidNextPageStages();
    void LoadValidNextEIStages();

    int id_;
    std::map<int, ZelPageStageData> pageStages_;
    bool pageStagesLoaded_ = false;
    std::mutex lock_;
    int finalPageStage_ = 0;
    std::vector<ZelObjFuncStageData> objFuncStages_;
    bool objFuncStagesLoaded_ = false;
    std::vector<ZelIPStageData> ipStages_;
    bool ipStagesLoaded_ = false;
    std::vector<ZelGIStageData> giStages_;
    bool giStagesLoaded_ = false;
    std::vector<ZelEiStageData> eiStages_;
    bool eiStagesLoaded_ = false;
    std::vector<ZelDefAuxData> defAuxDataPublicity_;
    bool defAuxDataPublicityLoaded_ = false;
    std::vector<ZelVirtualPathData> virtualPaths_;
    bool virtualPathsLoaded_ = false;
    std::vector<ZelValidNextStageData> validNextPageStages_;
    bool validNextPageStagesLoaded_ = false;
    std::vector<ZelValidNextStageData> validNextEIStages_;
    bool validNextEIStagesLoaded_ = false;
    std::wstring name_;
    int value2_;
    int type_;
    ExtraValues extraValues_;
};
