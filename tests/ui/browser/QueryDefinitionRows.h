#pragma once
// Answers of the simulated server for query definitions (command 154).

#include <string>
#include <vector>

#include "session/ConfigCacheTestSupport.h"

namespace query_definition_rows
{

using config_cache_test::I;
using config_cache_test::S;

constexpr int kGetQueryDef = 154;

/// One condition line: object kind, subkey, field id and the two values; the carried fields are
/// distinct numbers and texts.
struct Line
{
    int objectKind = 0;
    int subkey = 0;
    int fieldId = 0;
    std::wstring value1;
    std::wstring value2;
};

/// One direct parameter record.
struct Direct
{
    std::wstring name;
    int type = 0;
    int objectKind = 0;
    int fieldId = 0;
};

inline SimAnswer LinesAnswer(const std::vector<Line>& lines)
{
    std::vector<SimValue> rows;
    for (const Line& line : lines)
        rows.push_back(SimValue::Array({I(70), I(71), S(L"f2"), I(line.objectKind), I(line.subkey), I(line.fieldId),
                                        I(76), S(line.value1), S(line.value2), S(L"f9")}));
    return SimAnswer::Data({I(0), SimValue::Array(std::move(rows)), SimValue::Array({}), I(0), I(0), S(L"text")});
}

inline SimAnswer DirectAnswer(const std::vector<Direct>& records, int objectKind, int subkey)
{
    std::vector<SimValue> rows;
    int number = 1;
    for (const Direct& record : records)
        rows.push_back(SimValue::Array({I(number++), S(record.name), I(record.type), I(record.objectKind),
                                        I(record.fieldId)}));
    return SimAnswer::Data(
        {I(1), SimValue::Array({}), SimValue::Array(std::move(rows)), I(objectKind), I(subkey), S(L"direct")});
}

} // namespace query_definition_rows
