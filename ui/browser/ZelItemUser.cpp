/*
 * Fills a user item from its server row: the base class reads first, then the login and name are
 * taken.
 */
#include "ui/browser/ZelItemUser.h"

#include "soapH.h"
#include "ui/browser/detail/ItemRowReading.h"

ZelItemUser::ZelItemUser(const SOBase& object) : ZelItem(13)
{
    UpdateFromServerObject(object);
}

ZelItemUser::~ZelItemUser() = default;

void ZelItemUser::Fill(const vys__array& row)
{
    ZelItem::Fill(row);
    data_.login = row.GetString(3);
    name_ = row.GetString(4);
}
