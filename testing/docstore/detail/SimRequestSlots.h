#pragma once
// Reading a request's parameter slots, for the document store's command handlers.

#include "testing/SimRequest.h"

#include <cstddef>
#include <set>

namespace sim_request_slots {

// The parameter in the slot; null when the request has no parameters or fewer slots.
inline const SimValue* Slot(const SimRequest& request, std::size_t slot)
{
    if (!request.params || slot >= request.params->items.size())
        return nullptr;
    return &request.params->items[slot];
}

// The integers of the list in the slot; empty when the slot holds no list.
inline std::set<int> IntList(const SimRequest& request, std::size_t slot)
{
    std::set<int> values;
    if (const SimValue* list = Slot(request, slot); list != nullptr && list->kind == SimValue::Kind::Array)
        for (const SimValue& item : list->items)
            if (item.kind == SimValue::Kind::Int)
                values.insert(static_cast<int>(item.number));
    return values;
}

} // namespace sim_request_slots
