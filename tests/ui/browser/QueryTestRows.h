#pragma once
// Rows the simulated server answers for the query catalogue tests.

#include <string>
#include <vector>

#include "session/ConfigCacheTestSupport.h"

namespace query_test_rows
{

/// A CE row of 16 elements: id, name, then zeros (type 2 in element 3).
inline SimValue CERow(int id, std::wstring name)
{
    using namespace config_cache_test;
    std::vector<SimValue> items{I(id), S(std::move(name)), I(0), I(2)};
    for (int element = 4; element <= 15; ++element)
        items.push_back(I(0));
    return ValueRow(std::move(items));
}

} // namespace query_test_rows
