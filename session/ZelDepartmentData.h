#pragma once
// One department of the server.

#include <set>

#include "session/ZelIdNameData.h"

/**
    A department of the server: id, name (what the query choices show) and the two id lists of the
    department's row, stored as read: first the ints of the list at element 5, then those of the list
    at element 4.
*/
class ZelDepartmentData : public ZelIdNameData
{
public:
    ZelDepartmentData() = default;
    ZelDepartmentData(int id, std::wstring name, std::set<int> idsOfList5, std::set<int> idsOfList4)
        : ZelIdNameData(id, std::move(name)), idsOfList5_(std::move(idsOfList5)),
          idsOfList4_(std::move(idsOfList4))
    {}

    const std::set<int>& GetIdsOfList5() const { return idsOfList5_; }
    const std::set<int>& GetIdsOfList4() const { return idsOfList4_; }

private:
    std::set<int> idsOfList5_;
    std::set<int> idsOfList4_;
};
