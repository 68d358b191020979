#pragma once
// The item of kind 3: a publication instance.

#include <cstdint>
#include <string>
#include <vector>

#include "ui/browser/ZelItem.h"
#include "ui/browser/ZelItemRef.h"

/**
    Filled from a server row of kind 3 (element 1 the id, 4 the name, 2 the observations, 16 the
    auxiliary data, 27 the channels, 9 the configuration unit, 28 the nested parent object); the
    element of every other field is given beside it.
    The parent link holds one reference, rebuilt on every fill without refreshing a cached
    parent.
*/
class ZelItemPubInstance final : public ZelItem
{
public:
    struct Data
    {
        int stageId = 0;                                    // 5
        int privilegeGroupId = 0;                           // 8
        std::wstring identityCode;                          // 10
        int schemaId = 0;                                   // 13
        int flatPlanType = 0;                               // 17: 0 variable, 1 fixed
        int docNameGenerator = 0;                           // 18
        int pdfNameGenerator = 0;                           // 19
        int pageInfoGenerator = 0;                          // 20
        std::wstring docStylesName;                         // 22
        std::string closedDate;                             // 24
        int closedBy = 0;                                   // 25: user id
        bool trackChanges = false;                          // 26
        bool notifyPublicity = false;                       // 29
        double price = 0.0;                                 // 30
        std::uint8_t folioSource = 0;                       // 31: low byte: 0 manual, 1 host, 2 order
        bool lastPageBeforeFirst = false;                   // 33
        int dummyLayoutId = 0;                              // 34
        std::vector<ZelItem::PageStageInfo> pageStages;     // 23
    };

    explicit ZelItemPubInstance(const SOBase& object);

    int GetCEId() const override { return ceId_; }
    ZelItem* GetParent() const override { return parent_.Share(); }
    const Data& GetData() const { return data_; }
    // The name of the stage among the publication-instance stages of the configuration unit;
    // empty when unknown.
    std::wstring GetStageName() const;

private:
    ~ZelItemPubInstance() override;
    void Fill(const vys__array& row) override;

    Data data_;
    int ceId_ = 0;
    ZelItemRef parent_;
};
