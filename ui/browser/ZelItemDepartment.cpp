/*
 * Construction and later updates both go through UpdateFromServerObject into Fill, which takes
 * just the id and the name.
 */
#include "ui/browser/ZelItemDepartment.h"

#include "soapH.h"
#include "ui/browser/detail/ItemRowReading.h"

ZelItemDepartment::ZelItemDepartment(const SOBase& object) : ZelItem(14)
{
    UpdateFromServerObject(object);
}

ZelItemDepartment::~ZelItemDepartment() = default;

void ZelItemDepartment::Fill(const vys__array& row)
{
    ZelItem::Fill(row);
    name_ = row.GetString(3);
}
