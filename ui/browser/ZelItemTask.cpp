/*
 * Reads a task from its server row and picks the names to show for the people on it. Fill stores
 * ids and names separately, and the two name getters let the ids decide whether a name counts.
 */
#include "ui/browser/ZelItemTask.h"

#include "soapH.h"
#include "ui/browser/detail/ItemRowReading.h"

ZelItemTask::ZelItemTask(const SOBase& object) : ZelItem(12)
{
    UpdateFromServerObject(object);
}

ZelItemTask::~ZelItemTask() = default;

void ZelItemTask::Fill(const vys__array& row)
{
    ZelItem::Fill(row);
    data_.receptorId = row.GetInt(4);
    data_.altReceptorId = row.GetInt(5);
    data_.assignerId = row.GetInt(6);
    // Dates are stored as the text DateText returns, not as time values.
    data_.wantedInitialDate = item_rows::DateText(row, 9);
    data_.wantedFinalDate = item_rows::DateText(row, 10);
    data_.initialDate = item_rows::DateText(row, 11);
    data_.finalDate = item_rows::DateText(row, 12);
    data_.assignationDate = item_rows::DateText(row, 19);
    data_.receptionDate = item_rows::DateText(row, 20);
    data_.receptionConfirmationDate = item_rows::DateText(row, 21);
    data_.acceptanceDate = item_rows::DateText(row, 22);
    // The names come in another order than their ids: 16 belongs to the id in 5, 17 to the one in
    // 6 and 18 to the one in 4.
    data_.altReceptorName = row.GetString(16);
    data_.assignerName = row.GetString(17);
    data_.receptorName = row.GetString(18);
    data_.realizationPercent = row.GetInt(13);
    data_.sortKey1 = row.GetInt(14);
    data_.sortKey2 = row.GetInt(15);
    data_.nameExtension = row.GetString(23);
    data_.generatorId = row.GetInt(24);
    data_.obsolete = row.GetBool(25) ? 1 : 0;
    data_.acceptance = row.GetInt(26);
    data_.orderValue = row.GetInt(28);
    data_.identityCode = row.GetString(29);
    name_ = row.GetString(7);
    observations_ = row.GetString(2);
}

std::wstring ZelItemTask::GetAssignerName() const
{
    // A name sent along with id 0 is ignored.
    return data_.assignerId != 0 ? data_.assignerName : std::wstring();
}

std::wstring ZelItemTask::GetReceptorName() const
{
    // The id decides, not the text: a receptor with a nonzero id and an empty name gives an empty
    // result, without trying the alternative.
    if (data_.receptorId != 0)
        return data_.receptorName;
    return data_.altReceptorId != 0 ? data_.altReceptorName : std::wstring();
}
