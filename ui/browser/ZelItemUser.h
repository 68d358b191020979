#pragma once
// The item of kind 13: a user.

#include <string>

#include "ui/browser/ZelItem.h"

/**
    Filled from a server row of kind 13 (element 1 the id, 4 the name); the element of every other
    field is given beside it.
*/
class ZelItemUser final : public ZelItem
{
public:
    struct Data
    {
        std::wstring login;                                 // 3
    };

    explicit ZelItemUser(const SOBase& object);

    const Data& GetData() const { return data_; }

private:
    ~ZelItemUser() override;
    void Fill(const vys__array& row) override;

    Data data_;
};
