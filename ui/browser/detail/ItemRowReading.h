#pragma once
// Readers shared by the item kinds over the kept copy of a server row.

#include <string>

#include "soapH.h"

namespace item_rows {

// The date or date-time text at index exactly as the server sent it; empty for anything else.
inline std::string DateText(const vys__array& row, int index)
{
    std::string text = row.GetDateTime(index);
    return text.empty() ? row.GetDate(index) : text;
}

// Calls `each` with every element of the list at index that is itself a row, in order.
template <class Each>
void ForEachRow(const vys__array& row, int index, Each each)
{
    const vys__array* list = row.GetArray(index);
    if (list == nullptr)
        return;
    for (int i = 0; i < list->__sizeitem; ++i)
        if (const vys__array* element = list->GetArray(i))
            each(*element);
}

} // namespace item_rows
