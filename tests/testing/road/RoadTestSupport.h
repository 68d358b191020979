#pragma once
// Helpers the road tests share: reading files, stand-in documents, answer rows and request lists.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "testing/SimValue.h"

namespace road_test
{

inline std::string ReadBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A stand-in document of `pages` pages written to the file (a test host of its own); its bytes.
inline std::string WriteDocument(const std::filesystem::path& file, int pages = 1)
{
    std::filesystem::create_directories(file.parent_path());
    {
        hs::TestHost host;
        hs::DocBuilder builder;
        builder.AddSpread(pages);
        EXPECT_TRUE(builder.WriteFile(hs::IDFile(file)));
    }
    return ReadBytes(file);
}

// A row of `count` empty fields with the given ones set.
inline SimValue Fields(std::size_t count, const std::vector<std::pair<std::size_t, SimValue>>& set)
{
    std::vector<SimValue> fields(count, SimValue::Empty());
    for (const auto& field : set)
        fields.at(field.first) = field.second;
    return SimValue::Array(fields);
}

// An int list on the C heap, where a request releases its lists.
inline int* IntList(std::initializer_list<int> values)
{
    int* list = static_cast<int*>(std::malloc(values.size() * sizeof(int)));
    std::copy(values.begin(), values.end(), list);
    return list;
}

} // namespace road_test
