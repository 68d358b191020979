#pragma once
// One function-object stage of a configuration unit.

#include "session/ZelStageData.h"

/**
    A function-object stage of a configuration unit: id, name, elements 2 and 3 of its row, the flag
    of element 4, the function-object type the stage belongs to (element 6) and the flag of element
    5. The property sheets offer an object only the stages of its own type.
*/
class ZelObjFuncStageData : public ZelStageData
{
public:
    ZelObjFuncStageData() = default;
    ZelObjFuncStageData(int id, std::wstring name, int value2, int value3, bool flag4, int objFuncType,
                        bool flag5)
        : ZelStageData(id, std::move(name), value2, value3), flag4_(flag4), objFuncType_(objFuncType),
          flag5_(flag5)
    {}

    bool GetFlag4() const { return flag4_; }
    int GetObjFuncType() const { return objFuncType_; }
    bool GetFlag5() const { return flag5_; }

private:
    bool flag4_ = false;
    int objFuncType_ = 0;
    bool flag5_ = false;
};
