/*
 * Fills a kind 2 item from its server row and links it to its parent item, which is shared with
 * other holders by reference count.
 */
#include "ui/browser/ZelItemInstanceGroup.h"

#include "soapH.h"
#include "ui/browser/detail/ItemParentLink.h"
#include "ui/browser/detail/ItemRowReading.h"

ZelItemInstanceGroup::ZelItemInstanceGroup(const SOBase& object) : ZelItem(2)
{
    UpdateFromServerObject(object);
}

ZelItemInstanceGroup::~ZelItemInstanceGroup() = default;

void ZelItemInstanceGroup::Fill(const vys__array& row)
{
    ZelItem::Fill(row);
    data_.isTemplate = row.GetBool(9);
    data_.stageId = row.GetInt(6);
    data_.wantedInitialDate = item_rows::DateText(row, 8);
    data_.wantedFinalDate = item_rows::DateText(row, 11);
    data_.privilegeGroupId = row.GetInt(3);
    data_.copyNumber = row.GetInt(15);
    data_.manualNumeration = row.GetBool(16);
    data_.docStylesName = row.GetString(18);
    name_ = row.GetString(5);
    ceId_ = row.GetInt(4);
    // Dropping the old reference before reading the new one matters: a parent held by nobody else
    // leaves the cache here and is then built from the nested row, instead of being found with its
    // older data.
    parent_.Reset();
    parent_ = item_rows::ReadParent(row, 14);
}
