#pragma once
// The item of kind 7: a document.

#include <string>

#include "ui/browser/ZelItem.h"

/**
    Filled from a server row of kind 7 (element 1 the id, 5 the name, 8 the auxiliary data); the
    element of every other field is given beside it.
*/
class ZelItemDocument final : public ZelItem
{
public:
    struct Data
    {
        int version = 0;                                    // 6
        bool checkedOut = false;                            // 7
        std::wstring fileName;                              // 9: its preview file in the repository's "Preview" folder
    };

    explicit ZelItemDocument(const SOBase& object);

    const Data& GetData() const { return data_; }

private:
    // Deletes the preview file named by the file name from the repository's "Preview" folder when the
    // name is one plain component and a regular file is there; never fails.
    ~ZelItemDocument() override;
    void Fill(const vys__array& row) override;

    Data data_;
};
