#pragma once
// Builds server-object rows and nested record rows for scripts and item tests.

#include <memory>
#include <string>
#include <vector>

#include "testing/SimValue.h"

class vys__array;

/**
    One protocol row under construction: `size` empty slots, then typed values put at given indices.
    ServerObject starts the row of an item (kind at 0, id at 1). The finished row is either a
    SimValue array (for a scripted answer of the simulated server) or a heap `vys__array` (for the
    server-object views read directly by a test). Nested rows and lists are values themselves.
*/
class SimServerRow
{
public:
    explicit SimServerRow(int size);
    static SimServerRow ServerObject(int kind, int id, int size = 45);

    SimServerRow& Int(int index, int value);
    SimServerRow& Bool(int index, bool value);
    SimServerRow& Text(int index, std::wstring value);
    SimServerRow& Date(int index, std::string value);
    SimServerRow& DateTime(int index, std::string value);
    SimServerRow& Double(int index, double value);
    // Any value at index, a nested row among them.
    SimServerRow& Value(int index, SimValue value);
    SimServerRow& Row(int index, const SimServerRow& nested);
    // A list of rows at index.
    SimServerRow& Rows(int index, const std::vector<SimServerRow>& rows);
    // A list of ints at index.
    SimServerRow& Ints(int index, const std::vector<int>& values);

    SimValue ToValue() const;
    std::unique_ptr<vys__array> ToArray() const;

private:
    std::vector<SimValue> items_;
};

// A heap copy of an array value as the protocol layer holds it (every scalar kind, nested arrays;
// Unknown becomes an empty slot and File a named attached file without data).
std::unique_ptr<vys__array> MakeHeapArray(const SimValue& array);
