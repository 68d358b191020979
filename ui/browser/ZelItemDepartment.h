#pragma once
// The item of kind 14: a department.

#include <string>

#include "ui/browser/ZelItem.h"

/**
    Filled from a server row of kind 14 (element 1 the id, 3 the name); the element of every other
    field is given beside it.
*/
class ZelItemDepartment final : public ZelItem
{
public:
    explicit ZelItemDepartment(const SOBase& object);


private:
    ~ZelItemDepartment() override;
    void Fill(const vys__array& row) override;
};
