#pragma once
// The item of kind 1: a publication.

#include <string>

#include "ui/browser/ZelItem.h"

/**
    Filled from a server row of kind 1 (element 1 the id, 4 the name, 3 the configuration unit); the
    element of every other field is given beside it.
*/
class ZelItemPublication final : public ZelItem
{
public:
    struct Data
    {
        std::wstring docStylesName;                         // 6: document-styles name
        std::wstring shortName;                             // 7
    };

    explicit ZelItemPublication(const SOBase& object);

    int GetCEId() const override { return ceId_; }
    const Data& GetData() const { return data_; }

private:
    ~ZelItemPublication() override;
    void Fill(const vys__array& row) override;

    Data data_;
    int ceId_ = 0;
};
