#pragma once
// The parent link of the item kinds that have one.

#include <memory>

#include "soap/Commands/SOBase.h"
#include "soapH.h"
#include "ui/browser/ZelItemRef.h"

namespace item_rows {

// The item of the server object nested at index, taken from the factory without refreshing a
// cached one; none when the element is no row or its kind has no item class.
inline ZelItemRef ReadParent(const vys__array& row, int index)
{
    const std::unique_ptr<SOBase> nested = SOBase::CreateFromRow(row.GetArray(index));
    if (nested == nullptr)
        return {};
    return ZelItemRef::Adopt(ZelItem::CreateFromServerObject(*nested, true));
}

} // namespace item_rows
