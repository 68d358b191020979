/*
 * Fills a kind 4 item from its server row, including its page stages, channels and parent link.
 * The row also carries the display name of the item's kind, which replaces the fixed name that
 * other kinds use.
 */
#include "ui/browser/ZelItemObjFunc.h"

#include "soapH.h"
#include "ui/browser/detail/ItemParentLink.h"
#include "ui/browser/detail/ItemRowReading.h"

ZelItemObjFunc::ZelItemObjFunc(const SOBase& object) : ZelItem(4)
{
    UpdateFromServerObject(object);
}

ZelItemObjFunc::~ZelItemObjFunc() = default;

void ZelItemObjFunc::Fill(const vys__array& row)
{
    ZelItem::Fill(row);
    data_.typeId = row.GetInt(3);
    data_.colour = row.GetInt(10);
    data_.listPrivilegeGroupId = row.GetInt(9);
    data_.stageId = row.GetInt(5);
    data_.sheetPrivilegeGroupId = row.GetInt(11);
    data_.classId = row.GetInt(17);
    data_.schemaId = row.GetInt(18);
    data_.contentsSequence = row.GetInt(20);
    data_.trackChanges = row.GetBool(29);
    data_.iconFlag = row.GetInt(33);
    data_.pubInstanceName = row.GetString(21);
    data_.typeName = row.GetString(31);
    data_.docStylesName = row.GetString(27);
    // The rows are appended, so without clearing, an item filled twice from three stage rows would
    // list six stages.
    data_.pageStages.clear();
    item_rows::ForEachRow(row, 28, [this](const vys__array& element) {
        data_.pageStages.emplace_back(element);
    });
    name_ = row.GetString(8);
    observations_ = row.GetString(2);
    ceId_ = row.GetInt(12);
    SetAuxData(row.GetArray(25));
    SetChannels(row.GetArray(30));
    // Released first, so that a parent kept alive only by this link is created again from the
    // nested row rather than taken from the cache.
    parent_.Reset();
    parent_ = item_rows::ReadParent(row, 24);
}

std::wstring ZelItemObjFunc::GetKindName() const
{
    // The base lookup by kind gives an empty name for function objects, hence this override.
    return data_.typeName;
}
