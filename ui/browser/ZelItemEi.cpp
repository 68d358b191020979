/*
 * Copies a kind 6 server row into typed fields, so the getters answer without reading the row
 * again. The type name is the exception: the row gives only a type id, which is looked up in the
 * session's data on request.
 */
#include "ui/browser/ZelItemEi.h"

#include "session/ZelGlobalData.h"
#include "soapH.h"
#include "ui/browser/detail/ItemRowReading.h"

ZelItemEi::ZelItemEi(const SOBase& object) : ZelItem(6)
{
    // This has to run in the body of this constructor: while the base constructor runs, a virtual
    // call does not reach this class's Fill, and data_ does not exist yet.
    UpdateFromServerObject(object);
}

ZelItemEi::~ZelItemEi() = default;

void ZelItemEi::Fill(const vys__array& row)
{
    ZelItem::Fill(row);
    data_.typeId = row.GetInt(3);
    data_.stageId = row.GetInt(4);
    data_.listPrivilegeGroupId = row.GetInt(7);
    data_.sheetPrivilegeGroupId = row.GetInt(10);
    data_.contentFlag = row.GetInt(12);
    data_.lastCheckinDate = item_rows::DateText(row, 18);
    data_.creationDate = item_rows::DateText(row, 19);
    data_.pubInstanceName = row.GetString(14);
    data_.layoutCheckedOutBy = row.GetString(16);
    data_.createdBy = row.GetString(17);
    data_.schemaId = row.GetInt(22);
    data_.contentsSequence = row.GetInt(24);
    data_.isTemplate = row.GetBool(26);
    data_.stageColour = row.GetInt(5);
    // A refill reuses the same set, so ids missing from the new row would stay without this.
    // Repeated ids collapse: rows 4, 9, 4 leave 4 and 9.
    data_.objFuncIds.clear();
    item_rows::ForEachRow(row, 25, [this](const vys__array& element) {
        data_.objFuncIds.insert(element.GetInt(0));
    });
    data_.contentCheckedOutBy = row.GetString(35);
    data_.hostPageNumber = row.GetInt(37);
    name_ = row.GetString(8);
    observations_ = row.GetString(2);
    ceId_ = row.GetInt(11);
    SetAuxData(row.GetArray(27));
    SetChannels(row.GetArray(28));
}

std::wstring ZelItemEi::GetTypeName() const
{
    const auto& types = ZelGlobalData::GetInstance().GetEITypes(false);
    const auto found = types.find(data_.typeId);
    return found != types.end() ? found->second.GetName() : std::wstring();
}
