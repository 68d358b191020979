#pragma once
// The item of kind 4: a function object.

#include <string>
#include <vector>

#include "ui/browser/ZelItem.h"
#include "ui/browser/ZelItemRef.h"

/**
    Filled from a server row of kind 4 (element 1 the id, 8 the name, 2 the observations, 25 the
    auxiliary data, 30 the channels, 12 the configuration unit, 24 the nested parent object); the
    element of every other field is given beside it.
    The parent link holds one reference, rebuilt on every fill without refreshing a cached
    parent.
*/
class ZelItemObjFunc final : public ZelItem
{
public:
    struct Data
    {
        int typeId = 0;                                     // 3
        int colour = 0;                                     // 10
        int listPrivilegeGroupId = 0;                       // 9
        int stageId = 0;                                    // 5
        int sheetPrivilegeGroupId = 0;                      // 11
        int classId = 0;                                    // 17
        int schemaId = 0;                                   // 18
        int contentsSequence = 0;                           // 20
        bool trackChanges = false;                          // 29
        int iconFlag = 0;                                   // 33: another icon when not 0
        std::wstring pubInstanceName;                       // 21
        std::wstring typeName;                              // 31: the kind name, as the server sends it
        std::wstring docStylesName;                         // 27
        std::vector<ZelItem::PageStageInfo> pageStages;     // 28
    };

    explicit ZelItemObjFunc(const SOBase& object);

    int GetCEId() const override { return ceId_; }
    ZelItem* GetParent() const override { return parent_.Share(); }
    const Data& GetData() const { return data_; }
    // The type name the server sent, untranslated.
    std::wstring GetKindName() const override;

private:
    ~ZelItemObjFunc() override;
    void Fill(const vys__array& row) override;

    Data data_;
    int ceId_ = 0;
    ZelItemRef parent_;
};
