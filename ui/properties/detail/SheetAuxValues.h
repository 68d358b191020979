#pragma once
// The visible auxiliary-data values of an item, for the sheets that build their own properties.

#include "soap/Commands/SOAuxData.h"
#include "soapH.h"
#include "ui/browser/ZelItem.h"

namespace sheet_aux_values
{
// Calls `each` with every auxiliary value of the item whose visible flag is set, in record order.
template <class Each>
void ForEachVisibleAuxValue(const ZelItem& item, Each each)
{
    const vys__array* values = item.GetAuxData();
    if (values == nullptr)
        return;
    for (int i = 0; i < values->__sizeitem; ++i) {
        vys__array* row = values->GetArray(i);
        if (row == nullptr)
            continue;
        const SOAuxData value(row);
        if (value.GetBoolField4())
            each(value);
    }
}
} // namespace sheet_aux_values
