/*
 * Fetches a unit's stage lists, paths and transition tables from the server, each on first
 * request, and keeps them in the object. A getter calls its loader, which takes the unit's one
 * mutex, checks that list's flag and, if needed, sends a command carrying the unit's id. The rows
 * are then copied into a member, and the getter returns a reference to it or looks something up in
 * it. Because the mutex is shared, loading one list holds up callers asking for another list of
 * the same unit.
 */
#include "session/ZelCEData.h"

#include "session/detail/ConfigListRequest.h"
#include "soap/Commands/SCGetCEPageStages.h"
#include "soap/Commands/SCGetDefAuxDataPublicity.h"
#include "soap/Commands/SCGetEiStages.h"
#include "soap/Commands/SCGetGroupInstStages.h"
#include "soap/Commands/SCGetInstPubStages.h"
#include "soap/Commands/SCGetObjFuncStages.h"
#include "soap/Commands/SCGetValidNextEIStages.h"
#include "soap/Commands/SCGetValidNextPageStages.h"
#include "soap/Commands/SCGetVirtualPath.h"
#include "soap/Commands/SDDefAuxData.h"

using zel_config_detail::ForEachRow;
using zel_config_detail::RunListRequest;

namespace {

// A list that keeps more of the answer than its rows: under the unit's lock, once, send the command
// with the unit's id in slot 0 and let `readRows` store what a successful answer holds.
template <typename Command, typename ReadRows>
void LoadOnce(std::mutex& lock, bool& loaded, int ceId, ReadRows&& readRows)
{
    // Held during the server call as well: a second thread asking for the same list waits, then
    // finds the flag set and sends nothing. The mutex is not recursive, so readRows must not call
    // a getter of the same unit.
    std::lock_guard<std::mutex> guard(lock);
    if (loaded)
        return;
    RunListRequest<Command>([ceId](Command& command) { command.SetIntParam0(ceId); }, readRows);
    // Set last, so an exception from the request or from readRows leaves the flag false and the
    // next call asks the server again.
    loaded = true;
}

// A list whose rows are all the answer gives: under the unit's lock, once, with the unit's id in
// slot 0; every readable row goes to `store`.
template <typename Command, typename Owner, typename View, typename Store>
void LoadUnitList(std::mutex& lock, bool& loaded, int ceId, bool (Owner::*reader)(int, View&) const,
                  Store&& store)
{
    std::lock_guard<std::mutex> guard(lock);
    // The flag is passed by reference and tested inside the helper, which is why the lock has to
    // be taken before this call.
    zel_config_detail::LoadListOnce<Command>(loaded, reader, zel_config_detail::Rows::InSlot0, store,
                                             [ceId](Command& command) { command.SetIntParam0(ceId); });
}

// A transition table: the (from, to) pairs of all rows, appended as one table after a successful
// answer only.
template <typename Command>
void LoadTransitions(std::mutex& lock, bool& loaded, int ceId, std::vector<ZelValidNextStageData>& tables)
{
    LoadOnce<Command>(lock, loaded, ceId, [&](const Command& command) {
        // Collected in a local vector first, so an exception while reading rows leaves no
        // half-filled table behind.
        std::vector<ZelValidNextStageData::NextStage> moves;
        ForEachRow(command, &Command::GetValidNextStage, command.GetResultCount0(),
                   [&](const SDValidNextStage& row) {
                       moves.push_back({row.GetIntField1(), row.GetIntField2()});
                   });
        // Rows with the pairs (1,2), (1,3) and (2,4) give one table with three moves, not three
        // tables. An answer without rows still adds a table, with no moves in it.
        tables.emplace_back(ceId, std::move(moves));
    });
}

template <typename Stage>
std::wstring FirstStageName(const std::vector<Stage>& stages, int stageId)
{
    for (const Stage& stage : stages) {
        // The first match wins when an id occurs twice. An unknown id gives an empty string, which
        // a caller cannot tell from a stage whose name is empty.
        if (stage.GetId() == stageId)
            return stage.GetName();
    }
    return {};
}

} // namespace

// Only stores the values; no request goes out until a list is asked for.
ZelCEData::ZelCEData(int id, std::wstring name, int value2, int type)
    : id_(id), name_(std::move(name)), value2_(value2), type_(type)
{}

ZelCEData::~ZelCEData() = default;

const std::map<int, ZelPageStageData>& ZelCEData::GetPageStages()
{
    LoadPageStages();
    // The caller uses this reference after the lock is released, which works because the map is
    // not written again once its flag is set.
    return pageStages_;
}

const ZelPageStageData* ZelCEData::GetPageStage(int stageId)
{
    const std::map<int, ZelPageStageData>& stages = GetPageStages();
    const auto found = stages.find(stageId);
    // Points into the map, so it must not be used after the unit is destroyed; null means that the
    // unit has no such stage.
    return found != stages.end() ? &found->second : nullptr;
}

int ZelCEData::GetFinalPageStage()
{
    // The final stage arrives in the same answer as the page stages, so asking for it loads them
    // too, and asking for both costs one request.
    LoadPageStages();
    return finalPageStage_;
}

const std::vector<ZelEiStageData>& ZelCEData::GetEiStages()
{
    LoadEiStages();
    return eiStages_;
}

std::wstring ZelCEData::GetEiStageName(int stageId)
{
    // The first lookup may contact the server; later ones search the stored list from the start.
    return FirstStageName(GetEiStages(), stageId);
}

const std::vector<ZelIPStageData>& ZelCEData::GetIPStages()
{
    LoadIPStages();
    return ipStages_;
}

std::wstring ZelCEData::GetIPStageName(int stageId)
{
    return FirstStageName(GetIPStages(), stageId);
}

const std::vector<ZelGIStageData>& ZelCEData::GetGIStages()
{
    LoadGIStages();
    return giStages_;
}

const std::vector<ZelObjFuncStageData>& ZelCEData::GetObjFuncStages()
{
    LoadObjFuncStages();
    return objFuncStages_;
}

const std::vector<ZelDefAuxData>& ZelCEData::GetDefAuxDataPublicity()
{
    LoadDefAuxDataPublicity();
    return defAuxDataPublicity_;
}

const std::vector<ZelVirtualPathData>& ZelCEData::GetVirtualPaths()
{
    LoadVirtualPaths();
    return virtualPaths_;
}

const std::vector<ZelValidNextStageData>& ZelCEData::GetValidNextPageStages()
{
    LoadValidNextPageStages();
    return validNextPageStages_;
}

const std::vector<ZelValidNextStageData>& ZelCEData::GetValidNextEIStages()
{
    LoadValidNextEIStages();
    return validNextEIStages_;
}

void ZelCEData::LoadPageStages()
{
    // Uses LoadOnce and not LoadUnitList because the answer holds a value besides its rows, and
    // LoadUnitList passes on rows only.
    LoadOnce<SCGetCEPageStages>(lock_, pageStagesLoaded_, id_, [this](const SCGetCEPageStages& command) {
        ForEachRow(command, &SCGetCEPageStages::GetCEPageStage, command.GetResultCount0(),
                   [this](const SDCEPageStage& row) {
                       // Keyed by stage id: if two rows carry id 5, the later one replaces the
                       // earlier. The lists kept as vectors would hold both, and a name lookup
                       // there would find the first. Replacing also means that a load repeated
                       // after an exception leaves no duplicates.
                       pageStages_.insert_or_assign(
                           row.GetIntField0(), ZelPageStageData(row.GetIntField0(), row.GetStringField1(),
                                                                row.GetIntField2(), row.GetIntField3()));
                   });
        // Belongs to the answer as a whole and not to a row, so it is read once, after the loop.
        finalPageStage_ = command.GetResultInt1();
    });
}

void ZelCEData::LoadEiStages()
{
    LoadUnitList<SCGetEiStages>(lock_, eiStagesLoaded_, id_, &SCGetEiStages::GetEiStage,
                                [this](const SDEiStage& row) {
                                    eiStages_.emplace_back(row.GetIntField0(), row.GetStringField1(),
                                                           row.GetIntField2(), row.GetIntField3());
                                });
}

void ZelCEData::LoadIPStages()
{
    LoadUnitList<SCGetInstPubStages>(lock_, ipStagesLoaded_, id_, &SCGetInstPubStages::GetInstPubStage,
                                     [this](const SDInstPubStage& row) {
                                         ipStages_.emplace_back(row.GetIntField0(), row.GetStringField1(),
                                                                row.GetIntField2(), row.GetIntField3());
                                     });
}

void ZelCEData::LoadGIStages()
{
    LoadUnitList<SCGetGroupInstStages>(lock_, giStagesLoaded_, id_, &SCGetGroupInstStages::GetGroupInstStage,
                                       [this](const SDGroupInstStage& row) {
                                           // Takes one field more than the two stage lists above:
                                           // the flag in field 4.
                                           giStages_.emplace_back(row.GetIntField0(), row.GetStringField1(),
                                                                  row.GetIntField2(), row.GetIntField3(),
                                                                  row.GetBoolField4());
                                       });
}

void ZelCEData::LoadObjFuncStages()
{
    LoadUnitList<SCGetObjFuncStages>(lock_, objFuncStagesLoaded_, id_, &SCGetObjFuncStages::GetObjFuncStage,
                                     [this](const SDObjFuncStage& row) {
                                         // Field 6 goes in before field 5, so the arguments do not
                                         // follow the row's numbering. Int and bool convert to
                                         // each other without an error: if the two were swapped, a
                                         // value of 3 would silently become true.
                                         objFuncStages_.emplace_back(
                                             row.GetIntField0(), row.GetStringField1(), row.GetIntField2(),
                                             row.GetIntField3(), row.GetBoolField4(), row.GetIntField6(),
                                             row.GetBoolField5());
                                     });
}

void ZelCEData::LoadDefAuxDataPublicity()
{
    // The reader is a member of SoapCommand and not of the command class itself, which is why
    // LoadUnitList deduces the reader's class separately from the command type.
    LoadUnitList<SCGetDefAuxDataPublicity>(
        lock_, defAuxDataPublicityLoaded_, id_, &SoapCommand::GetDefAuxData, [this](const SDDefAuxData& row) {
            // The string in field 2 comes first, followed by fields 0, 1, 3 and 4; the three ints
            // would compile in any order, so check the order against the constructor.
            defAuxDataPublicity_.emplace_back(row.GetStringField2(), row.GetIntField0(), row.GetIntField1(),
                                              row.GetIntField3(), row.GetBoolField4());
        });
}

void ZelCEData::LoadVirtualPaths()
{
    LoadUnitList<SCGetVirtualPath>(
        lock_, virtualPathsLoaded_, id_, &SCGetVirtualPath::GetVirtualPath, [this](const SDVirtualPath& row) {
            // Both ints, fields 0 and 2, go before the strings, so field 1 is passed third.
            virtualPaths_.emplace_back(row.GetIntField0(), row.GetIntField2(), row.GetStringField1(),
                                       row.GetStringField3(), row.GetStringField4(), row.GetIntField5());
        });
}

void ZelCEData::LoadValidNextPageStages()
{
    // Page and EI transitions differ only in command type, flag and target vector; a change to how
    // rows are read belongs in LoadTransitions and affects both.
    LoadTransitions<SCGetValidNextPageStages>(lock_, validNextPageStagesLoaded_, id_, validNextPageStages_);
}

void ZelCEData::LoadValidNextEIStages()
{
    LoadTransitions<SCGetValidNextEIStages>(lock_, validNextEIStagesLoaded_, id_, validNextEIStages_);
}
