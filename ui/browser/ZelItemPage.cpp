/*
 * Keeps a page item in step with its server row. Fill lets the base class read the row first, then
 * copies elements by fixed position into data_ and the inherited fields, and replaces the parent
 * reference. The text getters work from what the last fill left.
 */
#include "ui/browser/ZelItemPage.h"

#include "common/VyTextUtils.h"
#include "soapH.h"
#include "ui/browser/detail/ItemParentLink.h"
#include "ui/browser/detail/ItemRowReading.h"

ZelItemPage::ZelItemPage(const SOBase& object) : ZelItem(5)
{
    // This runs here and not in the ZelItem constructor because a virtual call made there would
    // not yet reach this class's Fill.
    UpdateFromServerObject(object);
}

ZelItemPage::~ZelItemPage() = default;

void ZelItemPage::Fill(const vys__array& row)
{
    ZelItem::Fill(row);
    data_.systemPageNumber = row.GetInt(16);
    data_.inkCount = row.GetInt(17);
    data_.documentId = row.GetInt(7);
    data_.documentVersion = row.GetInt(8);
    data_.documentPageNumber = row.GetInt(19);
    data_.columns = row.GetInt(22);
    data_.rows = row.GetInt(23);
    data_.templateId = row.GetInt(20);
    data_.horizontalGutter = row.GetInt(24) / 1000.0;
    data_.verticalGutter = row.GetInt(25) / 1000.0;
    data_.stageId = row.GetInt(3);
    // A colour of 0 is replaced by white, so a stage sent as pure black also ends up as 0xFFFFFF.
    data_.stageColour = row.GetInt(31) != 0 ? row.GetInt(31) : 0xFFFFFF;
    data_.lastCheckinDate = item_rows::DateText(row, 13);
    data_.listPrivilegeGroupId = row.GetInt(5);
    data_.sheetPrivilegeGroupId = row.GetInt(11);
    data_.pubInstanceName = row.GetString(26);
    data_.listedDocumentName = row.GetString(27);
    data_.layoutCheckedOutBy = row.GetString(28);
    data_.contentCheckedOutBy = row.GetString(34);
    data_.folio = row.GetString(29);
    data_.templateName = row.GetString(21);
    data_.sheetDocumentName = row.GetString(44);
    data_.hostPageNumber = row.GetInt(35);
    data_.pdfValid = row.GetBool(36) ? 1 : 0;
    // The loop below only inserts, so without this ids from an earlier fill would remain.
    data_.objFuncIds.clear();
    item_rows::ForEachRow(row, 30, [this](const vys__array& element) {
        data_.objFuncIds.insert(element.GetInt(0));
    });
    data_.columnCode = row.GetInt(42);
    // The name the server sends at 18 gives way to the system page number.
    name_ = FormatNumberForLocale(data_.systemPageNumber, "C");
    observations_ = row.GetString(2);
    ceId_ = row.GetInt(12);
    SetAuxData(row.GetArray(37));
    SetChannels(row.GetArray(38));
    // Move assignment alone would release the old parent only after ReadParent had returned; this
    // lets it go before the new one is read.
    parent_.Reset();
    parent_ = item_rows::ReadParent(row, 32);
}

std::wstring ZelItemPage::GetParentName() const
{
    // Uses the held reference directly, because GetParent would add one that the caller must
    // release.
    return parent_ ? parent_->GetName() : std::wstring();
}

std::wstring ZelItemPage::GetDocumentVersionText() const
{
    return FormatNumberForLocale(data_.documentVersion, "C");
}
