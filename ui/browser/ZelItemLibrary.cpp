/*
 * Fills a kind 8 item from its server row.
 */
#include "ui/browser/ZelItemLibrary.h"

#include "session/ZelGlobalData.h"
#include "soapH.h"
#include "ui/browser/detail/ItemRowReading.h"

ZelItemLibrary::ZelItemLibrary(const SOBase& object) : ZelItem(8)
{
    UpdateFromServerObject(object);
}

ZelItemLibrary::~ZelItemLibrary() = default;

void ZelItemLibrary::Fill(const vys__array& row)
{
    ZelItem::Fill(row);
    data_.version = row.GetInt(6);
    data_.checkedOutBy = row.GetInt(7);
    name_ = row.GetString(5);
    SetAuxData(row.GetArray(8));
}

std::wstring ZelItemLibrary::GetCheckedOutByName() const
{
    // The item stores only the user id, so the name is looked up on each call and follows the
    // session's user data without a refill.
    return ZelGlobalData::GetInstance().GetUserName(data_.checkedOutBy);
}
