#pragma once
// The item of kind 2: an instance group.

#include <string>

#include "ui/browser/ZelItem.h"
#include "ui/browser/ZelItemRef.h"

/**
    Filled from a server row of kind 2 (element 1 the id, 5 the name, 4 the configuration unit, 14
    the nested parent object); the element of every other field is given beside it.
    The parent link holds one reference, rebuilt on every fill without refreshing a cached
    parent.
*/
class ZelItemInstanceGroup final : public ZelItem
{
public:
    struct Data
    {
        bool isTemplate = false;                            // 9
        int stageId = 0;                                    // 6
        std::string wantedInitialDate;                      // 8
        std::string wantedFinalDate;                        // 11
        int privilegeGroupId = 0;                           // 3
        int copyNumber = 0;                                 // 15
        bool manualNumeration = false;                      // 16
        std::wstring docStylesName;                         // 18
    };

    explicit ZelItemInstanceGroup(const SOBase& object);

    int GetCEId() const override { return ceId_; }
    ZelItem* GetParent() const override { return parent_.Share(); }
    const Data& GetData() const { return data_; }
    int GetStageId() const { return data_.stageId; }
    bool IsManualNumeration() const { return data_.manualNumeration; }

private:
    ~ZelItemInstanceGroup() override;
    void Fill(const vys__array& row) override;

    Data data_;
    int ceId_ = 0;
    ZelItemRef parent_;
};
