#pragma once
// The item of kind 6: an editorial item.

#include <set>
#include <string>

#include "ui/browser/ZelItem.h"

/**
    Filled from a server row of kind 6 (element 1 the id, 8 the name, 2 the observations, 27 the
    auxiliary data, 28 the channels, 11 the configuration unit); the element of every other field is
    given beside it.
*/
class ZelItemEi final : public ZelItem
{
public:
    struct Data
    {
        int typeId = 0;                                     // 3
        int stageId = 0;                                    // 4
        int listPrivilegeGroupId = 0;                       // 7
        int sheetPrivilegeGroupId = 0;                      // 10
        int contentFlag = 0;                                // 12
        std::string lastCheckinDate;                        // 18
        std::string creationDate;                           // 19
        std::wstring pubInstanceName;                       // 14
        std::wstring layoutCheckedOutBy;                    // 16
        std::wstring createdBy;                             // 17
        int schemaId = 0;                                   // 22
        int contentsSequence = 0;                           // 24
        bool isTemplate = false;                            // 26
        int stageColour = 0;                                // 5: 0xRRGGBB
        std::set<int> objFuncIds;                           // 25
        std::wstring contentCheckedOutBy;                   // 35
        int hostPageNumber = 0;                             // 37
    };

    explicit ZelItemEi(const SOBase& object);

    int GetCEId() const override { return ceId_; }
    const Data& GetData() const { return data_; }
    // The name of the editorial-item type of the item; empty when the type is not listed.
    std::wstring GetTypeName() const;
    int GetContentFlag() const { return data_.contentFlag; }
    int GetContentsSequence() const { return data_.contentsSequence; }

private:
    ~ZelItemEi() override;
    void Fill(const vys__array& row) override;

    Data data_;
    int ceId_ = 0;
};
