/*
 * Reads a publication instance from its server row into data_ and the inherited fields. Fill takes
 * elements by fixed position, so each index must agree with the layout the server sends. The stage
 * is kept as an id, and GetStageName looks its name up when called.
 */
#include "ui/browser/ZelItemPubInstance.h"

#include "session/ZelCEManager.h"
#include "soapH.h"
#include "ui/browser/detail/ItemParentLink.h"
#include "ui/browser/detail/ItemRowReading.h"

ZelItemPubInstance::ZelItemPubInstance(const SOBase& object) : ZelItem(3)
{
    UpdateFromServerObject(object);
}

ZelItemPubInstance::~ZelItemPubInstance() = default;

void ZelItemPubInstance::Fill(const vys__array& row)
{
    ZelItem::Fill(row);
    data_.stageId = row.GetInt(5);
    data_.privilegeGroupId = row.GetInt(8);
    data_.identityCode = row.GetString(10);
    data_.schemaId = row.GetInt(13);
    data_.flatPlanType = row.GetInt(17);
    data_.docNameGenerator = row.GetInt(18);
    data_.pdfNameGenerator = row.GetInt(19);
    data_.pageInfoGenerator = row.GetInt(20);
    data_.docStylesName = row.GetString(22);
    data_.closedDate = item_rows::DateText(row, 24);
    data_.closedBy = row.GetInt(25);
    data_.trackChanges = row.GetBool(26);
    data_.notifyPublicity = row.GetBool(29);
    data_.price = row.GetDouble(30);
    // Keeps the low byte and drops the higher bits: 258 (0x102) is stored as 2.
    data_.folioSource = static_cast<std::uint8_t>(row.GetInt(31) & 0xFF);
    data_.lastPageBeforeFirst = row.GetBool(33);
    data_.dummyLayoutId = row.GetInt(34);
    // Stages are appended below, so a second fill would double the list without this.
    data_.pageStages.clear();
    item_rows::ForEachRow(row, 23, [this](const vys__array& element) {
        data_.pageStages.emplace_back(element);
    });
    name_ = row.GetString(4);
    observations_ = row.GetString(2);
    ceId_ = row.GetInt(9);
    SetAuxData(row.GetArray(16));
    SetChannels(row.GetArray(27));
    // Releases the old parent before the new one is read, not after.
    parent_.Reset();
    parent_ = item_rows::ReadParent(row, 28);
}

std::wstring ZelItemPubInstance::GetStageName() const
{
    // Needs both ids from the row, since the stage is looked up within its configuration unit.
    return ZelCEManager::GetInstance().GetIPStageName(ceId_, data_.stageId);
}
