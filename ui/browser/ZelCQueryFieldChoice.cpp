/*
 * Fills a value-to-text map for a choice field by switching on its list kind. Most kinds walk a
 * list held by the global data or by the CEs; kinds 16 and 18 use fixed, translated texts. Stage
 * lists go through helpers that put the owner's name before the stage name. Entries are added to
 * the caller's map, which is not cleared first.
 */
#include "ui/browser/ZelCQueryFieldChoice.h"

#include "common/VyTranslations.h"
#include "session/ZelCEManager.h"
#include "session/ZelGlobalData.h"

#include <utility>

namespace
{
using Choices = std::map<int, std::wstring>;

/// Adds id → name for every row of a list whose rows answer GetId and GetName.
template <typename List> void AddNamedChoices(const List& list, Choices& choices)
{
    for (const auto& row : list)
    {
        // Rows of a map are pairs with the object in row.second, other lists give the object
        // itself. The choice is made at compile time, so only the branch that fits List is
        // instantiated.
        if constexpr (requires { row.second.GetName(); })
            choices[row.second.GetId()] = row.second.GetName();
        else
            choices[row.GetId()] = row.GetName();
    }
}

/// Adds stage id → "<prefix>-<stage name>" for every stage of a list.
template <typename List> void AddPrefixedChoices(const std::wstring& prefix, const List& stages, Choices& choices)
{
    for (const auto& row : stages)
    {
        // The key is the stage id alone; the prefix only tells equal stage names apart. With
        // prefix "North", stage 12 named "Ready" gives choices[12] = "North-Ready".
        if constexpr (requires { row.second.GetName(); })
            choices[row.second.GetId()] = prefix + L"-" + row.second.GetName();
        else
            choices[row.GetId()] = prefix + L"-" + row.GetName();
    }
}

/// Adds the stages that `stagesOf` returns for every CE, by ascending CE id.
template <typename StagesOf> void AddCEStageChoices(StagesOf stagesOf, Choices& choices)
{
    // If two CEs list the same stage id, the text of the later CE replaces the earlier one.
    for (const auto& [ceId, ce] : ZelCEManager::GetInstance().GetCEs())
        AddPrefixedChoices(ce->GetName(), stagesOf(*ce), choices);
}
} // namespace

ZelCQueryFieldChoice::ZelCQueryFieldChoice(int id, std::wstring label, int listKind, int listId)
    : ZelCQueryField(id, 2, std::move(label)), listId_(listId), listKind_(listKind)
{
}

ZelCQueryFieldChoice::~ZelCQueryFieldChoice() = default;

int ZelCQueryFieldChoice::GetListKind() const
{
    return listKind_;
}

int ZelCQueryFieldChoice::GetListId() const
{
    return listId_;
}

void ZelCQueryFieldChoice::GetChoices(Choices& choices) const
{
    ZelGlobalData& global = ZelGlobalData::GetInstance();
    switch (listKind_)
    {
    case 0:
        // The declared const auto& return type passes the stage list on by reference; without it
        // the lambda would return a copy.
        AddCEStageChoices([](ZelCEData& ce) -> const auto& { return ce.GetGIStages(); }, choices);
        break;
    case 1:
        AddCEStageChoices([](ZelCEData& ce) -> const auto& { return ce.GetIPStages(); }, choices);
        break;
    case 3:
        AddNamedChoices(global.GetSchemas(false), choices);
        break;
    case 5:
        AddNamedChoices(global.GetObjFuncClasses(), choices);
        break;
    case 7:
        AddCEStageChoices([](ZelCEData& ce) -> const auto& { return ce.GetPageStages(); }, choices);
        break;
    case 8:
        AddCEStageChoices([](ZelCEData& ce) -> const auto& { return ce.GetEiStages(); }, choices);
        break;
    case 9:
        AddNamedChoices(global.GetUsers(), choices);
        break;
    case 10:
        AddNamedChoices(global.GetEITypes(false), choices);
        break;
    case 11:
        for (const ZelGlobalData::ActionData& action : global.GetActions(false))
            choices[action.id] = action.name;
        break;
    case 12:
        AddNamedChoices(global.GetDepartments(), choices);
        break;
    case 13:
        AddNamedChoices(global.GetBinaryFileTypes(), choices);
        break;
    case 14:
    case 15:
        // The key of the list entry itself is not used: the stored value is entry.second.first and
        // the text shown is entry.second.second. listId_ matters only for these two kinds.
        for (const auto& entry : global.GetDefAuxDataList(listId_))
            choices[entry.second.first] = entry.second.second;
        break;
    case 16:
        // The map sorts by key, so a caller that walks it meets pending (-1), rejected (0),
        // accepted (1), not the order written here.
        choices[1] = Translate(L"accepted");
        choices[-1] = Translate(L"pending");
        choices[0] = Translate(L"rejected");
        break;
    case 17:
        // Stages are fetched for each file type in turn and prefixed with its name; a stage id
        // found under two file types keeps the text of the later one.
        for (const auto& [fileTypeId, fileType] : global.GetBinaryFileTypes())
            AddPrefixedChoices(fileType.GetName(), global.GetBinaryStages(fileTypeId), choices);
        break;
    case 18:
        choices[1] = Translate(L"B/N");
        choices[4] = Translate(L"Color");
        break;
    // Kinds 2, 4 and 6, which some fixed field tables use, end here and leave the map as it was
    // passed.
    default:
        break;
    }
}
