/*
 * Fills a publication item from its server row: the base class reads first, then Fill takes the
 * names and the configuration unit by position.
 */
#include "ui/browser/ZelItemPublication.h"

#include "soapH.h"
#include "ui/browser/detail/ItemRowReading.h"

ZelItemPublication::ZelItemPublication(const SOBase& object) : ZelItem(1)
{
    UpdateFromServerObject(object);
}

ZelItemPublication::~ZelItemPublication() = default;

void ZelItemPublication::Fill(const vys__array& row)
{
    ZelItem::Fill(row);
    data_.docStylesName = row.GetString(6);
    data_.shortName = row.GetString(7);
    name_ = row.GetString(4);
    ceId_ = row.GetInt(3);
}
