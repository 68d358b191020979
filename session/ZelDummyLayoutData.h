#pragma once
// One dummy layout of the server.

#include <array>

#include "session/ZelIdNameData.h"

/** A dummy layout: id, name and the three ints of elements 2 to 4 of its row, kept as read. */
class ZelDummyLayoutData : public ZelIdNameData
{
public:
    ZelDummyLayoutData() = default;
    ZelDummyLayoutData(int id, std::wstring name, std::array<int, 3> values2To4)
        : ZelIdNameData(id, std::move(name)), values2To4_(values2To4)
    {}

    const std::array<int, 3>& GetValues2To4() const { return values2To4_; }

private:
    std::array<int, 3> values2To4_{};
};
