#pragma once
// The item of kind 8: a library.

#include <string>

#include "ui/browser/ZelItem.h"

/**
    Filled from a server row of kind 8 (element 1 the id, 5 the name, 8 the auxiliary data); the
    element of every other field is given beside it.
*/
class ZelItemLibrary final : public ZelItem
{
public:
    struct Data
    {
        int version = 0;                                    // 6
        int checkedOutBy = 0;                               // 7: user id
    };

    explicit ZelItemLibrary(const SOBase& object);

    const Data& GetData() const { return data_; }
    std::wstring GetCheckedOutByName() const;

private:
    ~ZelItemLibrary() override;
    void Fill(const vys__array& row) override;

    Data data_;
};
