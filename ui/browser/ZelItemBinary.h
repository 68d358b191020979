#pragma once
// The item of kind 16: a file of the image and binary store.

#include <string>

#include "ui/browser/ZelItem.h"

/**
    Filled from a server row of kind 16 (element 1 the id, 3 the name, 7 the auxiliary data); the
    element of every other field is given beside it.
*/
class ZelItemBinary final : public ZelItem
{
public:
    struct Data
    {
        std::wstring checkedOutBy;                          // 8
        std::wstring fileName;                              // 5
        std::wstring thumbnailFileName;                     // 9: in Binaries/Thumbnails
        std::wstring previewFileName;                       // 10: in Binaries/Thumbnails
        int stageId = 0;                                    // 14
        int fileTypeId = 0;                                 // 15
    };

    explicit ZelItemBinary(const SOBase& object);

    const Data& GetData() const { return data_; }
    const std::wstring& GetCheckedOutBy() const { return data_.checkedOutBy; }
    const std::wstring& GetFileName() const { return data_.fileName; }
    // The text after the last dot of the file name's last component (cut at its first ':');
    // empty without a dot, for a leading dot alone, "." and "..".
    std::wstring GetFileExtension() const;

private:
    ~ZelItemBinary() override;
    void Fill(const vys__array& row) override;

    Data data_;
};
